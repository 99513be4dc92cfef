/*
 * Judges how recent and how complete a viewing is, and sorts videos by their type text, ignoring
 * ASCII case.
 */
#include "ui/tiles/VideoItem.h"

#include "foundation/Text.h"

#include <cmath>

namespace ostrel {

bool WatchProgress::hasNotExpired(const QDateTime& now) const {
    return lastWatched.isValid() && lastWatched.secsTo(now) <= 90LL * 24 * 3600;
}

bool WatchProgress::isPartiallyWatched(double fraction) {
    // 0.954 rounds to 0.95 and passes, 0.956 becomes 0.96 and fails.
    const double hundredths = std::round(fraction * 100.0) / 100.0;
    return hundredths >= 0.01 && hundredths <= 0.95;
}

bool VideoItem::isFullEpisode() const {
    return text::asciiLowercase(videoType.value_or("")) == "full episode";
}

bool VideoItem::isClip() const {
    return text::asciiLowercase(videoType.value_or("")) == "clip";
}

} // namespace ostrel
