#pragma once

#include <algorithm>

namespace ostrel {

/// The value held between two bounds: the larger of the value and the lower bound, then the
/// smaller of that and the upper bound. Unlike std::clamp it is defined for crossed bounds (the
/// upper one wins); a value that is not a number comes back as it is, and a bound that is not a
/// number has no effect.
template <typename T> constexpr T clamp(const T& value, const T& min, const T& max) {
    return std::min(std::max(value, min), max);
}

} // namespace ostrel
