#include "screens/player/WatchProgress.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

std::optional<double> watchedShare(double position, double duration) {
    if (!std::isfinite(position) || !std::isfinite(duration) || duration <= 0)
        return std::nullopt;
    return std::clamp(position / duration, 0.0, 1.0);
}

} // namespace ostrel
