// The end card was left: what ended, what was recommended, and where the viewer went.

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"

namespace ostrel::analytics {

using namespace support;

// Builds one event in layers: the caller's properties, the video that ended, then what was
// recommended and where the viewer went. Each of the three content arguments may be absent, and
// its keys are then not added here.
void EndCardEvents::trackEndCardOutcome(const std::optional<AnalyticsVideo>& video,
                                        const std::optional<AnalyticsVideo>& nextVideo,
                                        const std::optional<AnalyticsShow>& nextShow,
                                        const std::optional<Properties>& properties) {
    using P = MixpanelProperty;
    // The outcome stays as the caller gave it, since no insert below touches that key; it is read
    // back further down.
    Properties sent = properties.value_or(Properties{});
    sent.insert(key(P::PageName), text(MixpanelValue::EndCard));
    sent.insert(key(P::PageType), text(MixpanelValue::VideoPlayer));
    if (video) {
        // The id is sent as it stands, whereas the other video fields fall back to the not-set
        // text when absent.
        sent.insert(key(P::VideoID), text(video->guid));
        sent.insert(key(P::EpisodeTitle), orNotSet(video->title));
        sent.insert(key(P::EpisodeNumber), orNotSet(video->episodeNumber));
        sent.insert(key(P::VideoType), orNotSet(video->videoType));
        sent.insert(key(P::Show), orNotSet(video->showShortTitle));
        sent.insert(key(P::Entitlement), orNotSet(video->entitlement));
        sent.insert(key(P::Season), orNotSet(video->seasonNumber));
        sent.insert(key(P::Genre), orNotSet(video->genre));
    }
    // This array, `destination` and `values` are matched by index: id, title, type, show,
    // entitlement. A new entry must go at the same position in all three, and the count of 5 in
    // both loops must follow.
    const P recommendation[] = {P::RecommendationVideoID, P::RecommendationEpisodeTitle,
                                P::RecommendationVideoType, P::RecommendationShow,
                                P::RecommendationEntitlement};
    const P destination[] = {P::DestinationVideoID, P::DestinationEpisodeTitle, P::DestinationVideoType,
                             P::DestinationShow, P::DestinationEntitlement};
    if (nextVideo) {
        const QString values[] = {text(nextVideo->guid), orNotSet(nextVideo->title),
                                  orNotSet(nextVideo->videoType), orNotSet(nextVideo->showShortTitle),
                                  orNotSet(nextVideo->entitlement)};
        // A missing outcome yields an invalid variant, and one of another type fails the type
        // test. Both count as not closed, so the destination is then the next video.
        const QVariant outcome = sent.value(key(P::EndCardOutcome));
        const bool closed =
            outcome.typeId() == QMetaType::QString && outcome.toString() == text(MixpanelValue::Close);
        // With a next video of show "A" and the outcome Close, the recommended show is "A" and the
        // destination show is the not-set-close text. With another outcome both are "A".
        for (int i = 0; i < 5; ++i) {
            sent.insert(key(recommendation[i]), values[i]);
            sent.insert(key(destination[i]), closed ? text(MixpanelValue::NotSetClose) : values[i]);
        }
    } else if (nextShow) {
        // A recommended show is named as destination whatever the outcome.
        for (int i = 0; i < 5; ++i) {
            // Only index 3 matches the show key and gets the short title. The other four describe
            // a video, which a show does not have, so they get the not-set-show text.
            const QString value = recommendation[i] == P::RecommendationShow
                                      ? orNotSet(nextShow->shortTitle)
                                      : text(MixpanelValue::NotSetShow);
            sent.insert(key(recommendation[i]), value);
            sent.insert(key(destination[i]), value);
        }
    }
    // Counted on each call, even when neither a video nor a recommendation was given.
    m_tracker.updatePeople([](MixpanelPeople& people) {
        AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalEndCardViews, people);
    });
    m_tracker.trackMixpanelEvent(text(MixpanelValue::EndCardOutcome), {m_tracker.orientationAttributes()},
                                 sent);
}

} // namespace ostrel::analytics
