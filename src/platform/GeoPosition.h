#pragma once

#include <optional>
#include <string_view>

namespace ostrel {

/// A position on the earth, in degrees. One type for the device and the video library.
struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPosition&) const = default;
};
/// "40.71,-74.01"; none when either number is missing or out of range.
std::optional<GeoPosition> geoPositionFromText(std::string_view text);

} // namespace ostrel
