#include "nimbrel/NimbrelSettings.h"

#include "nimbrel/EasyParsing.h"
#include "nimbrel/NimbrelEvents.h"

#include "foundation/Log.h"

namespace ostrel {

void NimbrelSettings::updateSettings(const Json* settings, NimbrelEventBus& events) {
    if (!settings)
        return;
    const Json& s = *settings;
    const Json* distribution =
        s.is_object() && s.contains("content-distribution") && !s["content-distribution"].is_null()
            ? &s["content-distribution"]
            : nullptr;
    contentDistributionPartner.reset();
    if (!distribution) {
        contentDistribution.reset();
        events.postGeneralError(nimbrel_code::kNoDistributionFlag);
    } else if (!distribution->is_string()) {
        contentDistribution.reset();
        events.postGeneralError(nimbrel_code::kDistributionFlagNotText);
    } else {
        const std::string v = distribution->get<std::string>();
        LOG_DEBUG("Nimbrel::content-distribution == " + v);
        if (v == "on-domain" || v == "off-domain") {
            contentDistribution = v;
        } else {
            contentDistribution.reset();
            events.postGeneralError(nimbrel_code::kDistributionFlagUnknown);
        }
        if (v == "off-domain") {
            auto it = s.find("content-distribution-partner");
            if (it == s.end() || it->is_null())
                events.postGeneralError(nimbrel_code::kNoDistributionPartnerFlag);
            else if (it->is_string())
                contentDistributionPartner = it->get<std::string>();
            else
                events.postGeneralError(nimbrel_code::kDistributionPartnerFlagNotText);
        }
    }

    auto apply = [&](const char* key, bool& field) {
        bool failed = false;
        const bool v = easy::boolean(s, key, false, field, &failed);
        if (!failed)
            field = v;
    };
    apply("autoPlay", autoPlay);
    apply("muteOnStart", muteOnStart);
    apply("enableControlsBar", enableControlsBar);
    apply("nativeControlsBar", nativeControlsBar);
    apply("forceGeolocation", forceGeolocation);
    apply("allowOverrideGeolocation", allowOverrideGeolocation);
    apply("forceServiceZip", forceServiceZip);
    apply("onlyPlayAuthorizedContent", onlyPlayAuthorizedContent);
    apply("requiresAuthorization", requiresAuthorization);

    if (auto cast = easy::dictionary(s, "chromecast", false)) {
        bool failed = false;
        const bool enabled = easy::boolean(*cast, "enabled", true, false, &failed);
        if (!failed)
            chromecastEnabled = enabled;
        chromecastCCLanguage = easy::string(*cast, "cc-language", false).value_or("en");
        auto text = [&](const char* key, std::string& field) {
            if (auto v = easy::string(*cast, key, false))
                field = *v;
        };
        text("app-id", chromecastAppID);
        text("app-id-name", chromecastAppIDName);
        text("live-poster-url", chromecastLivePosterUrl);
        text("live-thumbnail-url", chromecastLiveThumbnailUrl);
    }
}

void NimbrelSettings::updateChannelSettings(const Json& settings) {
    bool failed = false;
    const bool v = easy::boolean(settings, "requiresAuthorization", false, requiresAuthorization, &failed);
    if (!failed)
        requiresAuthorization = v;
}

} // namespace ostrel
