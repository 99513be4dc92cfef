#pragma once

#include "api/RelationshipDTO.h"

#include <optional>
#include <string>

namespace ostrel {

/// A show's companion for phones and tablets ("iosProperties"): only relationships, to
/// "image", "compactImage" and "showCollection".
struct IOSPropertiesDTO {
    std::string id;
    std::optional<Relationships> relationships;
    static Result<IOSPropertiesDTO> decode(const Json& json);
};

/// A show's companion for television ("tvosProperties"): its background gradient.
struct TVOSPropertiesDTO {
    std::string id;
    std::optional<Relationships> relationships;
    std::optional<std::string> gradientStart;
    std::optional<std::string> gradientEnd;
    static Result<TVOSPropertiesDTO> decode(const Json& json);
};

} // namespace ostrel
