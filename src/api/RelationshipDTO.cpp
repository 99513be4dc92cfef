/*
 * Reads the named links between content resources and answers which id a name points at first.
 * decodeRelationships walks the "relationships" object and hands each member to
 * RelationshipDTO::decode. A member that fails is logged and skipped, so the map may hold fewer
 * names than the JSON, or none at all.
 */
#include "api/RelationshipDTO.h"

#include "api/JsonRead.h"

#include <nlohmann/json.hpp>

namespace ostrel {

using namespace jsonread;

Result<RelationshipDTO> RelationshipDTO::decode(const Json& json) {
    return capture<RelationshipDTO>([&] {
        RelationshipDTO r;
        const Json* data = at(json, {"data"}, Mode::required);
        auto datum = [&](const Json& identifier) {
            r.data.push_back({text(identifier, {"type"}), text(identifier, {"id"})});
        };
        // To-many and to-one relationships end in the same vector: an array of three gives three
        // entries, a single object gives one. An empty array is valid and gives no entries.
        if (data->is_array()) {
            r.data.reserve(data->size());
            for (const auto& identifier : *data)
                datum(identifier);
        } else {
            datum(*data); // a to-one relationship
        }
        r.link = text(json, {"links", "self"});
        return r;
    });
}

Result<std::optional<Relationships>> decodeRelationships(const Json& resource) {
    // The return type is spelled out because the lambda returns both std::nullopt and a map, from
    // which no common type could be deduced.
    return capture<std::optional<Relationships>>([&]() -> std::optional<Relationships> {
        const Json* members = object(resource, {"relationships"}, Mode::missingTolerant);
        if (!members)
            return std::nullopt;
        Relationships out;
        for (const auto& [name, value] : members->items()) {
            auto relationship = RelationshipDTO::decode(value);
            if (relationship) {
                out.emplace(name, std::move(relationship).value());
            } else {
                const AppError error =
                    parseError().makeError("Unable to parse relationships", {}, relationship.error());
                logAppError(error);
            }
        }
        return out;
    });
}

std::optional<std::string> firstRelatedId(const std::optional<Relationships>& relationships,
                                          const std::string& name) {
    if (!relationships)
        return std::nullopt;
    auto it = relationships->find(name);
    // A relationship with an empty "data" array is found by name but has no first datum, so
    // front() must not be reached.
    if (it == relationships->end() || it->second.data.empty())
        return std::nullopt;
    return it->second.data.front().id;
}

} // namespace ostrel
