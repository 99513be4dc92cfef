#include "analytics/AnswersVocabulary.h"
#include "analytics/MixpanelVocabulary.h"
#include "analytics/PlaybackVocabulary.h"
#include "analytics/SignInVocabulary.h"

namespace ostrel::analytics {

std::string AnalyticsVideo::contentType() const {
    if (!videoType)
        return std::string(kDataNotAvailable);
    return std::string(
        rawValue(*videoType == rawValue(VideoType::FullEpisode) ? VideoType::FullEpisode : VideoType::Clip));
}

AnalyticsContent AnalyticsVideo::content() const {
    const QString notAvailable = wire(kDataNotAvailable);
    AnalyticsContent content;
    if (title)
        content.contentName = QString::fromStdString(*title);
    content.contentType = wire(contentType());
    content.contentId = guid.empty() ? notAvailable : QString::fromStdString(guid);
    content.contentAttributes = {{key(MixpanelProperty::Show),
                                  showShortTitle ? QString::fromStdString(*showShortTitle) : notAvailable}};
    return content;
}

QVariantMap AnalyticsStation::answersAttributes() const {
    return {{wire(rawValue(AnswersProperty::Station)), QString::fromStdString(callSign)},
            {wire(rawValue(AnswersProperty::ContentName)),
             currentProgramTitle ? QString::fromStdString(*currentProgramTitle) : wire(kNotSet)},
            {wire(rawValue(AnswersProperty::ContentType)), wire(rawValue(AnswersValue::Live))}};
}

std::string_view analyticsAdBreakType(std::string_view platformName) {
    if (platformName == "ZRAdBreakTypePreroll")
        return "preroll";
    if (platformName == "ZRAdBreakTypeMidroll")
        return "midroll";
    if (platformName == "ZRAdBreakTypePostroll")
        return "postroll";
    return "unknown";
}

QVariantMap mixpanelAttributes(const StreamingStatus& status) {
    return {{key(MixpanelProperty::AirplayEnabled), status.airplayWasEnabled},
            {key(MixpanelProperty::ChromecastEnabled), status.googleCastWasEnabled}};
}

QVariantMap mixpanelAttributes(const AnalyticsVideo& video) {
    auto orMissing = [](const std::optional<std::string>& value) {
        return QString::fromStdString(value.value_or(std::string(kDataNotAvailable)));
    };
    using P = MixpanelProperty;
    QVariantMap attributes{
        {key(P::EpisodeTitle), orMissing(video.title)},
        {key(P::Show), orMissing(video.showTitle)},
        {key(P::EpisodeNumber), orMissing(video.episodeNumber)},
        {key(P::Season), orMissing(video.seasonNumber)},
        {key(P::VideoID), orMissing(video.guid.empty() ? std::nullopt : std::optional(video.guid))},
        {key(P::VideoType), orMissing(video.videoType)}};
    if (video.duration)
        attributes.insert(key(P::VideoDuration), *video.duration);
    if (video.genre)
        attributes.insert(key(P::Genre), QString::fromStdString(*video.genre));
    if (video.entitlement)
        attributes.insert(key(P::Entitlement), QString::fromStdString(*video.entitlement));
    return attributes;
}

QVariantMap mixpanelAttributes(const AnalyticsShow& show) {
    const std::string missing(kDataNotAvailable);
    return {{key(MixpanelProperty::Show), QString::fromStdString(show.shortTitle.value_or(missing))},
            {key(MixpanelProperty::Genre), QString::fromStdString(show.genre.value_or(missing))}};
}

QVariantMap mixpanelAttributes(PlayModeOrigin origin) {
    return {{key(MixpanelProperty::Referrer), wire(rawValue(origin))}};
}

QVariantMap mixpanelAttributes(VideoEndType endType) {
    return {{key(MixpanelProperty::VideoEndType), wire(rawValue(endType))}};
}

QVariantMap mixpanelAttributes(ScreenOrientationType orientation) {
    return {{key(MixpanelProperty::Orientation), wire(rawValue(orientation))}};
}

QVariantMap mixpanelAttributes(Referrer referrer) {
    return {{key(MixpanelProperty::Referrer), wire(rawValue(referrer))}};
}

} // namespace ostrel::analytics
