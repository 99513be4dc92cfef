#pragma once

#include "api/CollectionDTO.h"

#include <optional>
#include <string>
#include <vector>

namespace ostrel::testing {

/// A collection as the content API lists it: its members are the records of `type` ("shows",
/// "videos", "slides", ...) with these ids.
inline CollectionDTO collectionOf(const std::string& name, const std::string& type,
                                  const std::vector<std::string>& ids, std::optional<std::string> title) {
    CollectionDTO collection(name, name, type);
    collection.displayTitle = std::move(title);
    RelationshipDTO members;
    for (const auto& id : ids)
        members.data.push_back({type, id});
    collection.relationships = Relationships{{type, members}};
    return collection;
}

} // namespace ostrel::testing
