#pragma once

#include "foundation/Json.h"
#include "foundation/Result.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// One named relationship of a content resource: its own link and the resources it names.
struct RelationshipDTO {
    struct Datum {
        std::string type;
        std::string id;
        bool operator==(const Datum&) const = default;
    };

    std::string link;
    std::vector<Datum> data;

    /// One relationship member; fails without "data", with null "data", without a text
    /// "type" and "id" in every identifier, or without "links"."self".
    static Result<RelationshipDTO> decode(const Json& json);
};

using Relationships = std::map<std::string, RelationshipDTO>;

/// The "relationships" of a resource by name. None when the resource has no such member;
/// a relationship that cannot be read is logged and left out. Fails only when the member
/// is present but not an object.
Result<std::optional<Relationships>> decodeRelationships(const Json& resource);

/// The id of the first datum of the relationship `name`, if any.
std::optional<std::string> firstRelatedId(const std::optional<Relationships>& relationships,
                                          const std::string& name);

/// The record among `records` that the relationship `name` points at first.
template <typename T>
const T* relatedRecord(const std::optional<Relationships>& relationships, const std::string& name,
                       const std::map<std::string, T>& records) {
    auto id = firstRelatedId(relationships, name);
    if (!id)
        return nullptr;
    auto it = records.find(*id);
    return it == records.end() ? nullptr : &it->second;
}

} // namespace ostrel
