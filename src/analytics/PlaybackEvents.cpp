#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"

#include "foundation/DateUtil.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

#include <cmath>

namespace ostrel::analytics {

namespace {

/// A video counts as watched to its end from this share on.
constexpr double kPercentageWatchedConsideredComplete = 0.95;

} // namespace

namespace support {

void logMissing(const char* entryPoint) {
    LOG_ERROR(std::string("Failed to retrieve all required properties for ") + entryPoint);
}

std::optional<qint64> roundedAway(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    return qint64(std::round(value));
}

std::optional<qint64> percentComplete(const AnalyticsVideo& video, double currentTime) {
    if (!video.duration || !std::isfinite(*video.duration) || *video.duration <= 0)
        return std::nullopt;
    return roundedAway(currentTime / *video.duration * 100);
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QString orNotSet(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : wire(kNotSet);
}

QString orNotSet(const std::optional<QString>& value) {
    return value.value_or(wire(kNotSet));
}

} // namespace support

using namespace support;

Properties AnalyticsTracker::lastVideoAttributes() const {
    const QString notSet = text(MixpanelValue::NotSet);
    Properties attributes{{key(MixpanelProperty::PreviousVideo), m_videoId.value_or(notSet)},
                          {key(MixpanelProperty::PreviousVideoType), m_videoType.value_or(notSet)}};
    QString since = notSet;
    if (m_videoFinishTime)
        since =
            DateUtil::durationString(double(std::max<qint64>(0, m_videoFinishTime->secsTo(m_clock.now()))));
    attributes.insert(key(MixpanelProperty::TimeSinceLastVideoFinish), since);
    return attributes;
}

void AnalyticsTracker::trackVideoStart(const Properties& playback) {
    const auto video = read<AnalyticsVideo>(playback, PlayerViewProperty::Video);
    const auto origin = read<PlayModeOrigin>(playback, PlayerViewProperty::PlayModeOrigin);
    const auto streaming = read<StreamingStatus>(playback, PlayerViewProperty::StreamingStatus);
    if (!video || !origin || !streaming)
        return logMissing("trackVideoStartEventForProperties");

    Properties properties = lastVideoAttributes();
    // The player passes 0 for a fresh start, so an absent resume time only comes from old callers.
    const auto resumeTime = read<double>(playback, PlayerViewProperty::ResumeTime);
    if (resumeTime)
        properties.insert(key(MixpanelProperty::ResumeTime), *resumeTime);
    properties.insert(key(MixpanelProperty::Resume), !resumeTime || *resumeTime != 0);
    properties.insert(key(MixpanelProperty::PageName), text(MixpanelValue::VideoPlayer));
    properties.insert(key(MixpanelProperty::PageType), text(MixpanelValue::VideoPlayer));

    // 0: no TV provider, 1: a provider signed in directly, 2: one signed in by single sign-on.
    int provider = 0;
    if (m_providerSignIn)
        if (const std::optional<bool> bySingleSignOn = m_providerSignIn())
            provider = *bySingleSignOn ? 2 : 1;
    MixpanelValue tokenType = MixpanelValue::OstrelCredit;
    if (video->isFree(nowSeconds()))
        tokenType = MixpanelValue::None;
    else if (provider != 0)
        tokenType = provider == 2 ? MixpanelValue::AppleSSO : MixpanelValue::MVPD;
    properties.insert(key(MixpanelProperty::TokenType), text(tokenType));
    properties.insert(key(MixpanelProperty::SSOType),
                      text(provider == 2 ? MixpanelValue::AppleSSO : MixpanelValue::None));
    properties.insert(key(MixpanelProperty::Entitlement),
                      text(video->isFree(nowSeconds()) ? MixpanelValue::Free : MixpanelValue::Entitled));
    const QVariant recommendation = playback.value(wire(rawValue(PlayerViewProperty::EndCardRecommendation)));
    if (recommendation.isValid())
        properties.insert(key(MixpanelProperty::EndCardRecommendationType), recommendation);
    if (const auto where = read<ContentOrigin>(playback, PlayerViewProperty::ContentOrigin)) {
        auto put = [&](MixpanelProperty property, const auto& value) {
            if (!value)
                return;
            if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, std::string>)
                properties.insert(key(property), text(*value));
            else
                properties.insert(key(property), *value);
        };
        put(MixpanelProperty::CarouselPosition, where->carouselPosition);
        put(MixpanelProperty::ContentPosition, where->contentPosition);
        put(MixpanelProperty::CustomShelfPosition, where->shelfPosition);
        put(MixpanelProperty::CustomShelfTitle, where->shelfName);
        put(MixpanelProperty::SmartTileTitle, where->smartTileTitle);
        put(MixpanelProperty::SmartTileScenario, where->smartTileScenario);
        put(MixpanelProperty::SmartTileVideoID, where->smartTileVideoID);
        put(MixpanelProperty::SmartTileEpisodeName, where->smartTileEpisodeName);
    }

    updateSuperProperties(advancedSuperCounter(MixpanelProperty::TotalVideoStarts));
    updatePeople([&](MixpanelPeople& people) {
        incrementPeopleCounter(MixpanelProperty::TotalVideoStarts, people);
        if (video->contentType() == rawValue(VideoType::FullEpisode)) {
            ++m_sessionVideoPlayCount;
            incrementPeopleCounter(MixpanelProperty::TotalVideoPlays, people);
        } else {
            ++m_sessionClipPlayCount;
            incrementPeopleCounter(MixpanelProperty::TotalClipPlays, people);
        }
        if (video->showShortTitle && !video->showShortTitle->empty())
            people.increment(key(MixpanelProperty::NameOfShowView, text(*video->showShortTitle)), 1);
        if (video->genre && !video->genre->empty())
            people.increment(text(*video->genre), 1);
    });
    trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::VideoStart)),
                       {video->attributes(nowSeconds()), mixpanelAttributes(*origin), orientationAttributes(),
                        mixpanelAttributes(*streaming)},
                       properties);
    trackContentView(video->content());
    m_videoId = text(video->guid);
    m_videoType = video->videoType ? std::optional(text(*video->videoType)) : std::nullopt;
}

void AnalyticsTracker::trackVideoEnd(const Properties& playback) {
    const auto video = read<AnalyticsVideo>(playback, PlayerViewProperty::Video);
    const auto currentTime = read<double>(playback, PlayerViewProperty::CurrentTime);
    const auto origin = read<PlayModeOrigin>(playback, PlayerViewProperty::PlayModeOrigin);
    const auto endType = read<VideoEndType>(playback, PlayerViewProperty::VideoEndType);
    const auto streaming = read<StreamingStatus>(playback, PlayerViewProperty::StreamingStatus);
    if (!video || !currentTime || !origin || !endType || !streaming)
        return logMissing("trackVideoEndEventForProperties");

    const QDateTime finish = m_clock.now();
    Properties properties;
    // A non-finite playhead has no whole-minute value: the figure is left out rather than made up.
    if (const auto minutes = roundedAway(*currentTime / 60))
        properties.insert(key(MixpanelProperty::DurationWatched), *minutes);
    // Durations come from content data: zero, negative or non-finite ones count as absent.
    const auto percent = percentComplete(*video, *currentTime);
    if (percent)
        properties.insert(key(MixpanelProperty::PercentComplete), *percent);
    const bool completed = percent && *percent >= qint64(kPercentageWatchedConsideredComplete * 100);

    Properties counters;
    if (completed)
        counters = advancedSuperCounter(MixpanelProperty::TotalVideoCompletes);
    counters = advancedSuperCounter(MixpanelProperty::TotalVideoEnds, counters);
    counters.insert(key(MixpanelProperty::VideoFinishTimestamp), finish);
    updateSuperProperties(counters);
    updatePeople([&](MixpanelPeople& people) {
        incrementPeopleCounter(MixpanelProperty::TotalVideoEnds, people);
        if (completed)
            incrementPeopleCounter(MixpanelProperty::TotalVideoCompletes, people);
    });
    updateStreamingPlayCounts(*streaming);
    trackMixpanelEvent(wire(rawValue(VideoTrackingEvent::VideoEnd)),
                       {video->attributes(nowSeconds()), mixpanelAttributes(*origin), orientationAttributes(),
                        mixpanelAttributes(*endType), mixpanelAttributes(*streaming)},
                       properties);
    m_videoId = text(video->guid);
    m_videoType = video->videoType ? std::optional(text(*video->videoType)) : std::nullopt;
    m_videoFinishTime = finish;
}

void AnalyticsTracker::updateStreamingPlayCounts(const StreamingStatus& status) {
    Properties counters;
    if (status.airplayWasEnabled)
        counters = advancedSuperCounter(MixpanelProperty::TotalAirplayPlays, counters);
    if (status.googleCastWasEnabled)
        counters = advancedSuperCounter(MixpanelProperty::TotalChromecastPlays, counters);
    updateSuperProperties(counters);
    updatePeople([&](MixpanelPeople& people) {
        if (status.airplayWasEnabled)
            incrementPeopleCounter(MixpanelProperty::TotalAirplayPlays, people);
        if (status.googleCastWasEnabled)
            incrementPeopleCounter(MixpanelProperty::TotalChromecastPlays, people);
    });
}

namespace {

/// A double as its default text: up to 15 significant digits, "1.0" for a whole number.
QString doubleText(double value) {
    QString text = QString::number(value, 'g', 15);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

void AnalyticsTracker::trackSessionEnded(const QDateTime& start, const QDateTime& end) {
    updatePeople([&](MixpanelPeople& people) {
        incrementPeopleCounter(MixpanelProperty::TotalSessions, people);
        people.increment(key(MixpanelProperty::TotalShowsFavorited), m_totalFavoriteUnFavoriteCount);
    });
    Properties properties{
        {key(MixpanelProperty::SessionDuration), QString::number(start.secsTo(end) / 60)},
        {key(MixpanelProperty::ShowsFavorited), QString::number(m_showToFavoriteCount.size())},
        {key(MixpanelProperty::ShowsUnFavorited), QString::number(m_showToUnFavoriteCount.size())},
        {key(MixpanelProperty::LiveDuration), doubleText(m_liveVideoDurationSeconds / 60)},
        {key(MixpanelProperty::VideoPlays), QString::number(m_sessionVideoPlayCount)},
        {key(MixpanelProperty::ClipPlays), QString::number(m_sessionClipPlayCount)},
        {key(MixpanelProperty::SchedulePageViews), QString::number(m_sessionScheduleViewCount)},
        {key(MixpanelProperty::ChromecastEnabled), m_sessionGoogleCastEnabled},
    };
    if (m_lastTrackedPageName)
        properties.insert(key(MixpanelProperty::PageName), *m_lastTrackedPageName);
    if (m_lastTrackedPageType)
        properties.insert(key(MixpanelProperty::PageType), *m_lastTrackedPageType);
    trackMixpanelEvent(wire(rawValue(AppEvent::SessionEnd)), {orientationAttributes()}, properties);
}

} // namespace ostrel::analytics
