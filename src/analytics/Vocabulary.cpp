#include "analytics/MixpanelVocabulary.h"
#include "analytics/PlaybackVocabulary.h"
#include "analytics/SignInVocabulary.h"

namespace ostrel::analytics {

namespace {

QString qs(std::string_view raw) {
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

} // namespace

std::string AnalyticsVideo::contentType() const {
    if (!videoType)
        return std::string(kDataNotAvailable);
    return std::string(
        rawValue(*videoType == rawValue(VideoType::FullEpisode) ? VideoType::FullEpisode : VideoType::Clip));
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

QVariantMap mixpanelAttributes(PlayModeOrigin origin) {
    return {{key(MixpanelProperty::Referrer), qs(rawValue(origin))}};
}

QVariantMap mixpanelAttributes(VideoEndType endType) {
    return {{key(MixpanelProperty::VideoEndType), qs(rawValue(endType))}};
}

QVariantMap mixpanelAttributes(ScreenOrientationType orientation) {
    return {{key(MixpanelProperty::Orientation), qs(rawValue(orientation))}};
}

QVariantMap mixpanelAttributes(Referrer referrer) {
    return {{key(MixpanelProperty::Referrer), qs(rawValue(referrer))}};
}

} // namespace ostrel::analytics
