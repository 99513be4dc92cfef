// Ads inserted into on-demand playback.

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"

namespace ostrel::analytics {

using namespace support;

namespace {

/// The ad's identifier and break type, each only when given as text.
Properties adDetails(const Properties& playback) {
    Properties details;
    if (const auto pod = read<QString>(playback, PlayerViewProperty::AdPodID))
        details.insert(key(MixpanelProperty::AdPodID), *pod);
    // The break type is sent as the analytics name that analyticsAdBreakType maps it to, not as
    // the player's own text.
    if (const auto type = read<QString>(playback, PlayerViewProperty::AdBreakType))
        details.insert(key(MixpanelProperty::AdPodType), wire(analyticsAdBreakType(type->toStdString())));
    return details;
}

} // namespace

// Needs the video and the play mode origin. If either is missing the gap is logged and nothing is
// sent.
void AdEvents::trackVideoAdStart(const Properties& playback) {
    const auto video = read<AnalyticsVideo>(playback, PlayerViewProperty::Video);
    const auto origin = read<PlayModeOrigin>(playback, PlayerViewProperty::PlayModeOrigin);
    if (!video || !origin)
        return logMissing("trackVideoAdStartEventForProperties");

    Properties sent = adDetails(playback);
    // Placed after the check above, so a start that is not reported raises neither the counter nor
    // the charge. Each reported start adds one of both.
    m_tracker.updatePeople([](MixpanelPeople& people) {
        AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalVideoAdStarts, people);
        people.trackCharge(1);
    });
    // Inserted after the ad's own details, so the last video's attributes win where both have the
    // same key.
    sent.insert(m_tracker.lastVideoAttributes());
    m_tracker.trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::VideoAdStart)),
                                 {video->attributes(m_tracker.nowSeconds()), mixpanelAttributes(*origin),
                                  m_tracker.orientationAttributes()},
                                 sent);
}

// Needs the current time besides what a start needs, since the share watched is worked out from
// it. Nothing is added to the people record here; ads are counted at their start.
void AdEvents::trackVideoAdEnd(const Properties& playback) {
    const auto video = read<AnalyticsVideo>(playback, PlayerViewProperty::Video);
    const auto currentTime = read<double>(playback, PlayerViewProperty::CurrentTime);
    const auto origin = read<PlayModeOrigin>(playback, PlayerViewProperty::PlayModeOrigin);
    if (!video || !currentTime || !origin)
        return logMissing("trackVideoAdEndEventForProperties");

    // percentComplete may give no result; the event then goes out without the percentage rather
    // than being dropped.
    Properties sent;
    if (const auto percent = percentComplete(*video, *currentTime))
        sent.insert(key(MixpanelProperty::PercentComplete), *percent);
    sent.insert(adDetails(playback));
    // The player's AdDuration is sent under the DurationWatched key, and left out when it is not
    // given as text.
    if (const auto duration = read<QString>(playback, PlayerViewProperty::AdDuration))
        sent.insert(key(MixpanelProperty::DurationWatched), *duration);
    sent.insert(m_tracker.lastVideoAttributes());
    m_tracker.trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::VideoAdEnd)),
                                 {video->attributes(m_tracker.nowSeconds()), mixpanelAttributes(*origin),
                                  m_tracker.orientationAttributes()},
                                 sent);
}

} // namespace ostrel::analytics
