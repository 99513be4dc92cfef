// The live stream at the local station: its start and end, and each programme seen on it.

#include "analytics/AnalyticsTracker.h"
#include "analytics/AnswersVocabulary.h"
#include "analytics/EventSupport.h"
#include "platform/Clock.h"

namespace ostrel::analytics {

using namespace support;

void AnalyticsTracker::trackLinearStart(const Properties& properties) {
    const auto station = read<AnalyticsStation>(properties, PlayerViewProperty::LocalAffiliateDTO);
    const auto origin = read<PlayModeOrigin>(properties, PlayerViewProperty::PlayModeOrigin);
    const auto streaming = read<StreamingStatus>(properties, PlayerViewProperty::StreamingStatus);
    if (!station || !origin || !streaming)
        return logMissing("trackLinearStartEventForProperties");

    trackCustomEvent(wire(rawValue(AnswersProperty::LinearView)), {station->answersAttributes()});
    advanceTotal(MixpanelProperty::TotalLinearStarts);
    trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::LinearStart)),
                       {station->attributes, mixpanelAttributes(*origin), orientationAttributes(),
                        mixpanelAttributes(*streaming)},
                       lastVideoAttributes());
    m_programOrder = 0;
    m_linearStartTime = m_clock.now();
}

void AnalyticsTracker::trackLinearProgramStart(const Properties& properties) {
    const auto station = read<AnalyticsStation>(properties, PlayerViewProperty::LocalAffiliateDTO);
    const auto origin = read<PlayModeOrigin>(properties, PlayerViewProperty::PlayModeOrigin);
    if (!station || !origin)
        return logMissing("trackLinearProgramStartEventForProperties");

    updateSuperProperties(advancedSuperCounter(MixpanelProperty::TotalLinearProgramStarts));
    ++m_programOrder;
    Properties sent = lastVideoAttributes();
    sent.insert(key(MixpanelProperty::ProgramOrder), m_programOrder);
    trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::LinearProgramStart)),
                       {station->attributes, mixpanelAttributes(*origin), orientationAttributes()}, sent);
    m_videoId = orNotSet(station->currentExternalAdId);
    m_videoType = text(MixpanelValue::Live);
}

void AnalyticsTracker::trackLinearProgramEnd(const Properties& properties) {
    const auto station = read<AnalyticsStation>(properties, PlayerViewProperty::LocalAffiliateDTO);
    const auto origin = read<PlayModeOrigin>(properties, PlayerViewProperty::PlayModeOrigin);
    const auto streaming = read<StreamingStatus>(properties, PlayerViewProperty::StreamingStatus);
    if (!station || !origin || !streaming)
        return logMissing("trackLinearProgramEndEventForProperties");

    updateStreamingPlayCounts(*streaming);
    trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::LinearProgramEnd)),
                       {station->attributes, mixpanelAttributes(*origin), orientationAttributes(),
                        mixpanelAttributes(*streaming)});
}

void AnalyticsTracker::trackLinearEnd(const Properties& properties) {
    const auto station = read<AnalyticsStation>(properties, PlayerViewProperty::LocalAffiliateDTO);
    const auto origin = read<PlayModeOrigin>(properties, PlayerViewProperty::PlayModeOrigin);
    if (!station || !origin)
        return logMissing("trackLinearEndEventForProperties");

    advanceTotal(MixpanelProperty::TotalLinearEnds);
    Properties sent;
    if (m_linearStartTime)
        sent.insert(key(MixpanelProperty::LinearDuration), m_linearStartTime->secsTo(m_clock.now()) / 60);
    trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::LinearEnd)),
                       {station->attributes, mixpanelAttributes(*origin), orientationAttributes()}, sent);
}

} // namespace ostrel::analytics
