#pragma once

#include "nimbrel/NimbrelJson.h"

#include <optional>
#include <string>

namespace ostrel {

class NimbrelEventBus;

/// The library-wide switches from the configuration's settings dictionary, narrowed per channel at
/// playback. Copyable; a fresh instance holds the defaults.
struct NimbrelSettings {
    std::optional<std::string> contentDistribution;
    std::optional<std::string> contentDistributionPartner;
    bool autoPlay = true;
    bool muteOnStart = false;
    bool enableControlsBar = true;
    bool nativeControlsBar = true;
    bool forceGeolocation = false;
    bool allowOverrideGeolocation = false;
    bool forceServiceZip = false;
    bool onlyPlayAuthorizedContent = false;
    bool requiresAuthorization = false;
    bool chromecastEnabled = false;
    std::optional<std::string> chromecastCCLanguage;
    std::string chromecastAppID;
    std::string chromecastAppIDName;
    std::string chromecastLivePosterUrl;
    std::string chromecastLiveThumbnailUrl;

    /// Applies a settings dictionary; invalid content-distribution values clear the fields and post a
    /// general error (39 to 43) on `events`. None does nothing.
    void updateSettings(const Json* settings, NimbrelEventBus& events);
    /// Applies a channel's "requiresAuthorization" only.
    void updateChannelSettings(const Json& settings);
};

} // namespace ostrel
