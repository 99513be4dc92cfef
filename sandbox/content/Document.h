#pragma once

#include "content/Query.h"
#include "content/Resources.h"

#include <functional>

namespace sandbox::content {

/// One answer's primary data and paging, before includes and sparse fields are applied.
struct Primary {
    std::vector<Json> resources;
    bool single = false;   // "data" is one object rather than a list
    std::size_t total = 0; // resources matching the request, over all pages
    bool hasNext = false;
    std::string selfPath; // path below the API base, for the "links"
};

/// Builds the JSON:API document: "data", "included" (each resource once, never one of the
/// primary ones), "links" with "self" and, only when another page follows, "next", and "meta"
/// with "count" and "version". Members that would be empty or null are left out.
Json buildDocument(Primary primary, const Query& query, const Resources& resources);

/// Finds a resource to include by type and id; none leaves the link unresolved.
using ResourceFinder = std::function<std::optional<Json>(const std::string& type, const std::string& id)>;
Json buildDocument(Primary primary, const Query& query, const ResourceFinder& find,
                   const std::string& apiBase);

/// Cuts one page out of a sorted list: page[number]/page[size], or page[offset]/page[limit].
template <typename T> std::vector<T> pageOf(const std::vector<T>& all, const Query& query, Primary& primary) {
    primary.total = all.size();
    std::size_t start, count;
    if (query.pageOffset() || query.pageLimit()) {
        start = static_cast<std::size_t>(query.pageOffset().value_or(0));
        count = static_cast<std::size_t>(query.pageLimit().value_or(query.pageSize()));
    } else {
        count = static_cast<std::size_t>(query.pageSize());
        start = (static_cast<std::size_t>(query.pageNumber()) - 1) * count;
    }
    std::vector<T> out;
    for (std::size_t i = start; i < all.size() && i < start + count; ++i)
        out.push_back(all[i]);
    primary.hasNext = start + count < all.size();
    return out;
}

} // namespace sandbox::content
