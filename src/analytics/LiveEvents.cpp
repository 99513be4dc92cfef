// The live stream at the local station: its start and end, and each programme seen on it.

#include "analytics/AnalyticsTracker.h"
#include "analytics/AnswersVocabulary.h"
#include "analytics/EventSupport.h"
#include "platform/Clock.h"

#include <cmath>

namespace ostrel::analytics {

using namespace support;

// Opens a live session: counts the start, sends it, and sets the programme order and start time
// that the later live methods use.
void LiveEvents::trackLinearStart(const Properties& properties) {
    const auto station = read<AnalyticsStation>(properties, PlayerViewProperty::LocalAffiliateDTO);
    const auto origin = read<PlayModeOrigin>(properties, PlayerViewProperty::PlayModeOrigin);
    const auto streaming = read<StreamingStatus>(properties, PlayerViewProperty::StreamingStatus);
    // All required values are checked before anything is counted or sent. An incomplete dictionary
    // therefore leaves totals, programme order and start time as they were.
    if (!station || !origin || !streaming)
        return logMissing("trackLinearStartEventForProperties");

    m_tracker.trackCustomEvent(wire(rawValue(AnswersProperty::LinearView)), {station->answersAttributes()});
    m_tracker.advanceTotal(MixpanelProperty::TotalLinearStarts);
    m_tracker.trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::LinearStart)),
                                 {station->attributes, mixpanelAttributes(*origin),
                                  m_tracker.orientationAttributes(), mixpanelAttributes(*streaming)},
                                 m_tracker.lastVideoAttributes());
    // Numbering restarts with each stream, so the first programme start after this is sent as
    // number 1.
    m_programOrder = 0;
    m_linearStartTime = m_tracker.clock().now();
}

void LiveEvents::trackLinearProgramStart(const Properties& properties) {
    const auto station = read<AnalyticsStation>(properties, PlayerViewProperty::LocalAffiliateDTO);
    const auto origin = read<PlayModeOrigin>(properties, PlayerViewProperty::PlayModeOrigin);
    if (!station || !origin)
        return logMissing("trackLinearProgramStartEventForProperties");

    m_tracker.updateSuperProperties(
        m_tracker.advancedSuperCounter(MixpanelProperty::TotalLinearProgramStarts));
    // Advanced only after the check above, so a call that is turned away uses up no number. The
    // second accepted programme is sent as 2.
    ++m_programOrder;
    // A copy, so adding the programme order does not alter what the tracker holds.
    Properties sent = m_tracker.lastVideoAttributes();
    sent.insert(key(MixpanelProperty::ProgramOrder), m_programOrder);
    m_tracker.trackMixpanelEvent(
        wire(rawValue(VideoTrackingEvent::LinearProgramStart)),
        {station->attributes, mixpanelAttributes(*origin), m_tracker.orientationAttributes()}, sent);
    // Set after the event has been sent: this programme becomes the last seen item for what
    // follows, not for its own start event. The id is the not-set text when the station gives
    // none.
    m_tracker.lastSeen().videoId = orNotSet(station->currentExternalAdId);
    m_tracker.lastSeen().videoType = text(MixpanelValue::Live);
}

void LiveEvents::trackLinearProgramEnd(const Properties& properties) {
    const auto station = read<AnalyticsStation>(properties, PlayerViewProperty::LocalAffiliateDTO);
    const auto origin = read<PlayModeOrigin>(properties, PlayerViewProperty::PlayModeOrigin);
    const auto streaming = read<StreamingStatus>(properties, PlayerViewProperty::StreamingStatus);
    if (!station || !origin || !streaming)
        return logMissing("trackLinearProgramEndEventForProperties");

    // AirPlay and cast plays are counted here, at the end of each programme, and not when the
    // stream starts or ends. A stream with three completed programmes over AirPlay adds three.
    countStreamingPlays(m_tracker, *streaming);
    m_tracker.trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::LinearProgramEnd)),
                                 {station->attributes, mixpanelAttributes(*origin),
                                  m_tracker.orientationAttributes(), mixpanelAttributes(*streaming)});
}

// Needs no streaming status, unlike the start, so a dictionary without one is accepted here.
void LiveEvents::trackLinearEnd(const Properties& properties) {
    const auto station = read<AnalyticsStation>(properties, PlayerViewProperty::LocalAffiliateDTO);
    const auto origin = read<PlayModeOrigin>(properties, PlayerViewProperty::PlayModeOrigin);
    if (!station || !origin)
        return logMissing("trackLinearEndEventForProperties");

    m_tracker.advanceTotal(MixpanelProperty::TotalLinearEnds);
    Properties sent;
    // Without a recorded start the duration is left out, not sent as 0. Integer division gives
    // whole minutes: 150 seconds are sent as 2, and 59 as 0.
    if (m_linearStartTime)
        sent.insert(key(MixpanelProperty::LinearDuration),
                    m_linearStartTime->secsTo(m_tracker.clock().now()) / 60);
    m_tracker.trackMixpanelEvent(
        wire(rawValue(VideoTrackingEvent::LinearEnd)),
        {station->attributes, mixpanelAttributes(*origin), m_tracker.orientationAttributes()}, sent);
}

void LiveEvents::incrementLiveVideoPlayDuration(double seconds) {
    // An infinite amount would spoil "Live Duration" for the rest of the session.
    if (!std::isfinite(seconds))
        return;
    // Calls add up over the session. A NaN let through would stay in the sum, since adding to NaN
    // gives NaN again.
    m_tracker.tally().liveVideoSeconds += seconds;
}

} // namespace ostrel::analytics
