#pragma once

#include "nimbrel/NimbrelEvents.h"

#include <optional>
#include <string>

namespace ostrel {

/// A receiver found by cast discovery.
struct NimbrelChromecastDevice {
    std::optional<std::string> friendlyName;
    std::optional<std::string> modelName;
};

/// What the receiver of a session plays, as it last said.
struct NimbrelCastPlayback {
    ZRPlaybackStatus status = ZRPlaybackStatus::Unknown;
    double position = 0;
    std::optional<double> duration;
    bool live = false;
    std::string title;
};

} // namespace ostrel
