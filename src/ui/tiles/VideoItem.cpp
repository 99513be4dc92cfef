#include "ui/tiles/VideoItem.h"

#include <cmath>

namespace ostrel {

bool WatchProgress::hasNotExpired(const QDateTime& now) const {
    return lastWatched.isValid() && lastWatched.secsTo(now) <= 90LL * 24 * 3600;
}

bool WatchProgress::isPartiallyWatched(double fraction) {
    const double hundredths = std::round(fraction * 100.0) / 100.0;
    return hundredths >= 0.01 && hundredths <= 0.95;
}

static std::string lower(const std::optional<std::string>& text) {
    std::string out = text.value_or("");
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool VideoItem::isFullEpisode() const {
    return lower(videoType) == "full episode";
}

bool VideoItem::isClip() const {
    return lower(videoType) == "clip";
}

} // namespace ostrel
