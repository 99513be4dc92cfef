// On-demand playback: each video's start and end, and a failed playback's "Error".

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"

#include "platform/Clock.h"

namespace ostrel::analytics {

using namespace support;

namespace {

/// A video counts as watched to its end from this share on.
constexpr double kPercentageWatchedConsideredComplete = 0.95;

/// The video is the last one seen.
void remember(LastSeen& last, const AnalyticsVideo& video) {
    // The guid and type are replaced together, so the record does not mix two videos.
    last.videoId = text(video.guid);
    // A video without a type clears the stored one; otherwise the type of an earlier video would
    // stay beside the new guid.
    last.videoType = video.videoType ? std::optional(text(*video.videoType)) : std::nullopt;
}

/// Where the tile that started the video stood, as far as the screen told.
void addContentOrigin(Properties& properties, const ContentOrigin& where) {
    // Tests whether the optional holds a value, not what the value is, so a position of 0 or an
    // empty title is still sent.
    auto put = [&](MixpanelProperty property, const auto& value) {
        if (!value)
            return;
        // QVariant has no conversion from std::string, so strings are first turned into Qt text
        // while the int positions go in directly. The branch is chosen at compile time for each
        // field type.
        if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, std::string>)
            properties.insert(key(property), text(*value));
        else
            properties.insert(key(property), *value);
    };
    put(MixpanelProperty::CarouselPosition, where.carouselPosition);
    put(MixpanelProperty::ContentPosition, where.contentPosition);
    put(MixpanelProperty::CustomShelfPosition, where.shelfPosition);
    put(MixpanelProperty::CustomShelfTitle, where.shelfName);
    put(MixpanelProperty::SmartTileTitle, where.smartTileTitle);
    put(MixpanelProperty::SmartTileScenario, where.smartTileScenario);
    put(MixpanelProperty::SmartTileVideoID, where.smartTileVideoID);
    put(MixpanelProperty::SmartTileEpisodeName, where.smartTileEpisodeName);
}

} // namespace

// Starts from the attributes of the previously seen video and adds those of this start, so it has
// to run before remember() replaces that record. An insert under a key already present overwrites
// it.
Properties PlaybackEvents::startProperties(const Properties& playback, const AnalyticsVideo& video) const {
    Properties properties = m_tracker.lastVideoAttributes();
    // The player passes 0 for a fresh start, so an absent resume time only comes from old callers.
    const auto resumeTime = read<double>(playback, PlayerViewProperty::ResumeTime);
    if (resumeTime)
        properties.insert(key(MixpanelProperty::ResumeTime), *resumeTime);
    // An absent time counts as a resume: no time gives true with no ResumeTime entry, 0 gives
    // false, and 90 gives true.
    properties.insert(key(MixpanelProperty::Resume), !resumeTime || *resumeTime != 0);
    properties.insert(key(MixpanelProperty::PageName), text(MixpanelValue::VideoPlayer));
    properties.insert(key(MixpanelProperty::PageType), text(MixpanelValue::VideoPlayer));

    // 0: no TV provider, 1: a provider signed in directly, 2: one signed in by single sign-on.
    int provider = 0;
    // The condition asks whether there is a provider at all, and the bool inside tells how it
    // signed in. An optional holding false therefore still enters the branch and gives 1.
    if (const std::optional<bool> bySingleSignOn = m_tracker.currentProviderSignIn())
        provider = *bySingleSignOn ? 2 : 1;
    const bool free = video.isFree(m_tracker.nowSeconds());
    // The credit is the fallback for a video that is not free when no provider is signed in. Being
    // free is tested first, so a free video gets None even with a provider.
    MixpanelValue tokenType = MixpanelValue::OstrelCredit;
    if (free)
        tokenType = MixpanelValue::None;
    else if (provider != 0)
        tokenType = provider == 2 ? MixpanelValue::AppleSSO : MixpanelValue::MVPD;
    properties.insert(key(MixpanelProperty::TokenType), text(tokenType));
    // Depends on the sign-in alone, so a free video watched under single sign-on reports token
    // type None but SSO type AppleSSO.
    properties.insert(key(MixpanelProperty::SSOType),
                      text(provider == 2 ? MixpanelValue::AppleSSO : MixpanelValue::None));
    properties.insert(key(MixpanelProperty::Entitlement),
                      text(free ? MixpanelValue::Free : MixpanelValue::Entitled));
    // Copied as it is found, without a type check. A missing key yields an invalid QVariant, which
    // is then left out.
    const QVariant recommendation = playback.value(wire(rawValue(PlayerViewProperty::EndCardRecommendation)));
    if (recommendation.isValid())
        properties.insert(key(MixpanelProperty::EndCardRecommendationType), recommendation);
    if (const auto where = read<ContentOrigin>(playback, PlayerViewProperty::ContentOrigin))
        addContentOrigin(properties, *where);
    return properties;
}

// Adds one start to the super properties and the people profile, then to either the full-episode
// or the clip count.
void PlaybackEvents::countStart(const AnalyticsVideo& video) {
    m_tracker.updateSuperProperties(m_tracker.advancedSuperCounter(MixpanelProperty::TotalVideoStarts));
    // The session tally is advanced inside the callback, so it moves only when updatePeople runs
    // it, in step with the profile counters.
    m_tracker.updatePeople([&](MixpanelPeople& people) {
        SessionTally& tally = m_tracker.tally();
        AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalVideoStarts, people);
        // Anything but a full episode counts as a clip, including a video that has no type.
        if (video.contentType() == rawValue(VideoType::FullEpisode)) {
            ++tally.videoPlays;
            AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalVideoPlays, people);
        } else {
            ++tally.clipPlays;
            AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalClipPlays, people);
        }
        // An empty name would produce a counter that names no show. The genre below needs the same
        // check because its text is itself the counter's key.
        if (video.showShortTitle && !video.showShortTitle->empty())
            people.increment(key(MixpanelProperty::NameOfShowView, text(*video.showShortTitle)), 1);
        if (video.genre && !video.genre->empty())
            people.increment(text(*video.genre), 1);
    });
}

// The video, origin and streaming status are all required. If one is missing, the call is logged
// and returns before any counter moves or any event is sent.
void PlaybackEvents::trackVideoStart(const Properties& playback) {
    const auto video = read<AnalyticsVideo>(playback, PlayerViewProperty::Video);
    const auto origin = read<PlayModeOrigin>(playback, PlayerViewProperty::PlayModeOrigin);
    const auto streaming = read<StreamingStatus>(playback, PlayerViewProperty::StreamingStatus);
    if (!video || !origin || !streaming)
        return logMissing("trackVideoStartEventForProperties");

    // Built before remember() below, while the tracker's last-seen record still describes the
    // earlier video.
    const Properties properties = startProperties(playback, *video);
    countStart(*video);
    m_tracker.trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::VideoStart)),
                                 {video->attributes(m_tracker.nowSeconds()), mixpanelAttributes(*origin),
                                  m_tracker.orientationAttributes(), mixpanelAttributes(*streaming)},
                                 properties);
    m_tracker.trackContentView(video->content());
    remember(m_tracker.lastSeen(), *video);
}

void PlaybackEvents::trackVideoEnd(const Properties& playback) {
    const auto video = read<AnalyticsVideo>(playback, PlayerViewProperty::Video);
    const auto currentTime = read<double>(playback, PlayerViewProperty::CurrentTime);
    const auto origin = read<PlayModeOrigin>(playback, PlayerViewProperty::PlayModeOrigin);
    const auto endType = read<VideoEndType>(playback, PlayerViewProperty::VideoEndType);
    const auto streaming = read<StreamingStatus>(playback, PlayerViewProperty::StreamingStatus);
    if (!video || !currentTime || !origin || !endType || !streaming)
        return logMissing("trackVideoEndEventForProperties");

    // Read once, so the finish timestamp in the super properties and the one in the last-seen
    // record are the same instant.
    const QDateTime finish = m_tracker.clock().now();
    Properties properties;
    // A non-finite playhead has no whole-minute value: the figure is left out rather than made up.
    if (const auto minutes = roundedAway(*currentTime / 60))
        properties.insert(key(MixpanelProperty::DurationWatched), *minutes);
    // Durations come from content data: zero, negative or non-finite ones count as absent.
    const auto percent = percentComplete(*video, *currentTime);
    if (percent)
        properties.insert(key(MixpanelProperty::PercentComplete), *percent);
    // The threshold works out to 95, so 95 percent completes and 94 does not. A video with no
    // usable duration has no percentage and does not count as completed, whatever its end type
    // says.
    const bool completed = percent && *percent >= qint64(kPercentageWatchedConsideredComplete * 100);

    Properties counters;
    if (completed)
        counters = m_tracker.advancedSuperCounter(MixpanelProperty::TotalVideoCompletes);
    // Passing in the earlier counters adds this one to them, so a single update carries completes,
    // ends and the finish time. For an unfinished video the set passed in is empty.
    counters = m_tracker.advancedSuperCounter(MixpanelProperty::TotalVideoEnds, counters);
    counters.insert(key(MixpanelProperty::VideoFinishTimestamp), finish);
    m_tracker.updateSuperProperties(counters);
    m_tracker.updatePeople([&](MixpanelPeople& people) {
        AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalVideoEnds, people);
        if (completed)
            AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalVideoCompletes, people);
    });
    countStreamingPlays(m_tracker, *streaming);
    m_tracker.trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::VideoEnd)),
                                 {video->attributes(m_tracker.nowSeconds()), mixpanelAttributes(*origin),
                                  m_tracker.orientationAttributes(), mixpanelAttributes(*endType),
                                  mixpanelAttributes(*streaming)},
                                 properties);
    remember(m_tracker.lastSeen(), *video);
    // Set only at an end. remember() leaves this field alone, so a later start keeps the previous
    // finish time.
    m_tracker.lastSeen().videoFinish = finish;
}

void PlaybackEvents::trackVideoError(const Encodables& encodables, const std::optional<Properties>& payload) {
    const auto description =
        payload ? read<QString>(*payload, PlayerViewProperty::ErrorDescription) : std::nullopt;
    // Finding a description implies that the payload is present, which the dereferences below rely
    // on. Without one, nothing is counted or sent.
    if (!description)
        return logMissing("trackVideoErrorFor");
    m_tracker.advanceTotal(MixpanelProperty::TotalVideoErrors);

    Properties sent{{key(MixpanelProperty::ErrorType), text(MixpanelValue::VideoErrorType)},
                    {key(MixpanelProperty::PageName), text(MixpanelValue::VideoPlayer)},
                    {key(MixpanelProperty::PageType), text(MixpanelValue::VideoPlayer)}};
    // Unlike at a video start, an absent time leaves out both entries, so Resume is not reported
    // as true by default.
    if (const auto resume = read<double>(*payload, PlayerViewProperty::ResumeTime)) {
        sent.insert(key(MixpanelProperty::ResumeTime), *resume);
        sent.insert(key(MixpanelProperty::Resume), *resume != 0.0);
    }
    if (const auto waited = read<double>(*payload, PlayerViewProperty::ClosedBeforeVideoPlayedDuration))
        sent.insert(key(MixpanelProperty::Duration), *waited);
    // Copies text only. A missing key or a value of another type, such as a number, is skipped,
    // while an empty string is still copied.
    auto copyText = [&](const QString& from, MixpanelProperty to) {
        const QVariant value = payload->value(from);
        if (value.typeId() == QMetaType::QString)
            sent.insert(key(to), value);
    };
    copyText(key(PlayerViewProperty::FCode), MixpanelProperty::ErrorCodeOmniture);
    copyText(key(PlayerViewProperty::ErrorCode), MixpanelProperty::ErrorCode);
    copyText(key(PlayerViewProperty::ErrorSubCode), MixpanelProperty::ErrorSubCode);
    // These lookups use the library vocabulary's exact texts, spaces and spelling included, so the
    // payload must be keyed with the same texts or the entry is silently left out.
    copyText(wire(rawValue(LibraryMessageProperty::ConnectedToInternet)),
             MixpanelProperty::ErrorMessageConnected);
    copyText(wire(rawValue(LibraryMessageProperty::ContentType)), MixpanelProperty::ErrorMessageContent);
    copyText(wire(rawValue(LibraryMessageProperty::Context)), MixpanelProperty::ErrorMessageContext);
    copyText(wire(rawValue(LibraryMessageProperty::CurrentSingalStrength)),
             MixpanelProperty::ErrorMessageSignalStrength);
    copyText(wire(rawValue(LibraryMessageProperty::MvpdID)), MixpanelProperty::ErrorMessageMVPD);
    copyText(wire(rawValue(LibraryMessageProperty::MaxRating)), MixpanelProperty::ErrorMessageMaxRating);
    copyText(wire(rawValue(LibraryMessageProperty::UserLocation)),
             MixpanelProperty::ErrorMessageUserLocation);
    copyText(wire(rawValue(LibraryMessageProperty::VideoTitle)), MixpanelProperty::ErrorMessageVideoTitle);
    m_tracker.trackError(*description, encodables, sent);
}

} // namespace ostrel::analytics
