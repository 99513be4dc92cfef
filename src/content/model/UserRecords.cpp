/*
 * Rounds a watched fraction to two decimals before comparing it with the tracking thresholds, and
 * tests a watch's age against a 90-day limit.
 */
#include "content/model/UserRecords.h"

#include <cmath>

namespace ostrel {

namespace {
// Two decimals, halves away from zero.
double round2(double value) {
    return std::round(value * 100.0) / 100.0;
}
constexpr double kDay = 86400.0;
} // namespace

bool Watch::isPartiallyWatched(std::optional<double> value) {
    if (!value)
        return false;
    const double r = round2(*value);
    return r >= kMinimumPercentageWatchedForTracking && r <= kPercentageWatchedConsideredComplete;
}

bool Watch::meetsMinimumForTracking(std::optional<double> value) {
    return value && round2(*value) >= kMinimumPercentageWatchedForTracking;
}

double Watch::normalizedPercentViewed(double value) {
    // 0.946 rounds to 0.95 and becomes 1.0, while 0.944 becomes 0.94.
    const double r = round2(value);
    return r >= kPercentageWatchedConsideredComplete ? 1.0 : r;
}

bool Watch::hasNotExpired(double now) const {
    // A watch without a time counts as expired.
    return dateTimeWatched && *dateTimeWatched - (now - 90 * kDay) >= 0;
}

} // namespace ostrel
