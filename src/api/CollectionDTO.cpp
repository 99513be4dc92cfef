/*
 * Builds a collection record from one JSON:API resource object and lists the shows it relates to.
 * Decoding turns a thrown AppError into a returned one that names the record. Without a readable
 * id, name or type the decode fails, while the display texts are merely left empty.
 */
#include "api/CollectionDTO.h"

#include "api/JsonRead.h"
#include "foundation/Log.h"

#include <nlohmann/json.hpp>

namespace ostrel {

using namespace jsonread;

CollectionDTO::CollectionDTO(std::string id_, std::string name_, std::string elementType_)
    : id(std::move(id_))
    , name(std::move(name_))
    , elementType(std::move(elementType_)) {}

std::optional<std::vector<std::string>> CollectionDTO::showIds() const {
    if (!relationships)
        return std::nullopt;
    std::vector<std::string> ids;
    // Each relationship is searched, whatever its name, and an id related twice is listed twice.
    for (const auto& [name_, relationship] : *relationships)
        for (const auto& datum : relationship.data)
            if (datum.type == "shows")
                ids.push_back(datum.id);
    return ids;
}

Result<CollectionDTO> CollectionDTO::decode(const Json& json) {
    // Kept outside the try so the catch can tell how far reading got: id "7" with no name logs as
    // "id: 7 name: <unknown>".
    std::string id = "<unknown>";
    std::string name = "<unknown>";
    try {
        CollectionDTO c;
        id = c.id = text(json, {"id"});
        name = c.name = text(json, {"attributes", "name"});
        auto optionalText = [&](std::string_view key) {
            return dropped([&] { return std::optional(text(json, {"attributes", key})); });
        };
        c.displayTitle = optionalText("title");
        c.displaySubtitle = optionalText("displaySubTitle");
        c.tagline = optionalText("tagLine");
        // Success without relationships stores an empty map, so showIds() gives an empty list;
        // failure leaves the field unset, so it gives nullopt.
        if (auto relationships = decodeRelationships(json))
            c.relationships = std::move(relationships).value().value_or(Relationships{});
        auto elementType = optionalText("type");
        if (!elementType) {
            const std::string message = "Error parsing collection id: " + id + " name: " + name +
                                        ".  Collection key attributes.type is null.";
            LOG_ERROR(message);
            return parseError().makeError(message);
        }
        c.elementType = std::move(*elementType);
        return c;
    } catch (const AppError& error) {
        LOG_ERROR("Error parsing collection id: " + id + " name: " + name + ": " + error.summary());
        return error;
    }
}

} // namespace ostrel
