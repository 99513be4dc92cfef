#include "screens/player/WatchProgress.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

std::optional<double> watchedShare(double position, double duration) {
    if (!std::isfinite(position) || !std::isfinite(duration) || duration <= 0)
        return std::nullopt;
    return std::clamp(position / duration, 0.0, 1.0);
}

WatchReport watchReport(const VideoDTO& video, const std::string& showTitle, double position, double duration,
                        std::optional<double> share) {
    WatchReport report;
    report.guid = video.guid;
    report.title = video.title.value_or("");
    report.showTitle = showTitle;
    report.type = video.type.value_or("");
    report.free = video.entitlement.value_or("") == "free";
    // A share needs a finite position and a duration above zero: a zero duration would
    // otherwise count as fully watched.
    report.share = share ? share : watchedShare(position, duration);
    report.duration = duration;
    report.position = position;
    return report;
}

} // namespace ostrel
