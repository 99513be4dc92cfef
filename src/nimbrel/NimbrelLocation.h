#pragma once

#include "platform/GeoPosition.h"

#include <optional>
#include <string>
#include <variant>

namespace ostrel {

/// Where the viewer is, as the entitlement checks take it: nothing, a device position, or a ZIP text.
using NimbrelLocation = std::variant<std::monostate, GeoPosition, std::string>;

inline bool hasLocation(const NimbrelLocation& l) {
    return !std::holds_alternative<std::monostate>(l);
}
/// The location as text for error contexts: the ZIP, or "lat,long"; empty when there is none.
std::string locationText(const NimbrelLocation& l);

/// The app user as the library's checks see it. Built whole and never changed.
struct NimbrelAppUserInfo {
    std::optional<std::string> guid;
    std::optional<std::string> serviceZip;
    NimbrelLocation location;
    std::optional<std::string> mvpd;
};

} // namespace ostrel
