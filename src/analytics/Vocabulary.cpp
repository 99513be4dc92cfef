/*
 * Builds the wording that analytics events carry: names and text values for a video, a station, a
 * show, a streaming status and a few enumerations. The video methods derive their answers from the
 * stored fields, and two of them take the current time because entitlement is judged against time
 * windows. The remaining functions mostly put a case's raw string or a field under its property
 * key, as a map ready to be merged into an event. Nothing here keeps state or sends anything.
 */
#include "analytics/AnswersVocabulary.h"
#include "analytics/MixpanelVocabulary.h"
#include "analytics/PlaybackVocabulary.h"
#include "analytics/SignInVocabulary.h"

namespace ostrel::analytics {

std::string AnalyticsVideo::contentType() const {
    if (!videoType)
        return std::string(kDataNotAvailable);
    // A known type is reported as one of two values: a full episode stays one, and whatever else
    // the video is counts as a clip. The comparison is on the raw string, so it must match
    // exactly.
    return std::string(
        rawValue(*videoType == rawValue(VideoType::FullEpisode) ? VideoType::FullEpisode : VideoType::Clip));
}

bool AnalyticsVideo::isFree(double now) const {
    return calculatedEntitlement(videoType, entitlement, tveWindows, ostrelWindows, now) == Video::kFree;
}

QVariantMap AnalyticsVideo::attributes(double now) const {
    VideoAnalyticsFacts facts{title,
                              showShortTitle,
                              episodeNumber,
                              seasonNumber,
                              guid.empty() ? std::nullopt : std::optional(guid),
                              videoType,
                              genre,
                              std::nullopt,
                              isFree(now)};
    // The cast cuts a fraction instead of rounding it, so 61.9 would be reported as 61. Without a
    // duration the fact stays unset.
    if (duration)
        facts.durationSeconds = static_cast<std::int64_t>(*duration);
    return videoAnalyticsAttributes(facts);
}

AnalyticsContent AnalyticsVideo::content() const {
    const QString notAvailable = wire(kDataNotAvailable);
    AnalyticsContent content;
    // With no title the name stays unset, unlike the type and the id, which take the fallback
    // text; AnswersClient then sends the name as null.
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
    // A name that differs from the three above, even in letter case alone, ends here.
    return "unknown";
}

QVariantMap mixpanelAttributes(const StreamingStatus& status) {
    return {{key(MixpanelProperty::AirplayEnabled), status.airplayWasEnabled},
            {key(MixpanelProperty::ChromecastEnabled), status.googleCastWasEnabled}};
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
