#include "screens/player/NowPlaying.h"

#include <cmath>

namespace ostrel {

namespace {
constexpr double kWatchedCompletely = 0.95;
}

NowPlayingInfo nowPlayingInfo(const std::string& guid, std::optional<double> duration, int elapsed,
                              float rate, std::optional<std::string> userProfileId) {
    NowPlayingInfo info;
    info.userProfileId = std::move(userProfileId);
    info.contentId = guid;
    info.elapsed = elapsed;
    info.rate = rate;
    // A duration of 0 (or one that is not a number) would give an endless share.
    if (duration && std::isfinite(*duration) && *duration > 0) {
        info.duration = int(*duration);
        const double share = elapsed / *duration;
        info.progress = float(share >= kWatchedCompletely ? 1.0 : share);
    }
    return info;
}

} // namespace ostrel
