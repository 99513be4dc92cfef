/*
 * Decodes the properties of two platforms from a JSON resource; both need a text id, and a failed
 * required read comes back through capture as the error of the Result.
 */
#include "api/PlatformPropertiesDTO.h"

#include "api/JsonRead.h"

#include <nlohmann/json.hpp>

namespace ostrel {

using namespace jsonread;

Result<IOSPropertiesDTO> IOSPropertiesDTO::decode(const Json& json) {
    return capture<IOSPropertiesDTO>([&] {
        IOSPropertiesDTO p;
        p.id = text(json, {"id"});
        // When decodeRelationships yields no value, the default relationships stay and the decode
        // still succeeds.
        if (auto relationships = decodeRelationships(json))
            p.relationships = std::move(relationships).value();
        return p;
    });
}

Result<TVOSPropertiesDTO> TVOSPropertiesDTO::decode(const Json& json) {
    return capture<TVOSPropertiesDTO>([&] {
        TVOSPropertiesDTO p;
        p.id = text(json, {"id"});
        if (auto relationships = decodeRelationships(json))
            p.relationships = std::move(relationships).value();
        // Each gradient key must be present: a null value gives none, but a missing key fails the
        // whole decode.
        p.gradientStart =
            text(json, {"attributes", "colors", "background", "gradient_1"}, Mode::nullTolerant);
        p.gradientEnd = text(json, {"attributes", "colors", "background", "gradient_2"}, Mode::nullTolerant);
        return p;
    });
}

} // namespace ostrel
