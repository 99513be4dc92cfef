/*
 * Assembles a JSON:API answer from a request's primary resources. Each include path is walked one
 * relationship at a time, and newly met resources are gathered in the order they are first
 * reached. Only after all the walks are attributes trimmed and the resources moved into the
 * document, because the walks hold pointers to them. Links and paging data are added last.
 */
#include "content/Document.h"

#include <map>
#include <set>

namespace sandbox::content {

namespace {

using Key = std::pair<std::string, std::string>; // type, id

Key keyOf(const Json& resource) {
    return {resource["type"].get<std::string>(), resource["id"].get<std::string>()};
}

// A to-one link gives one key and a to-many link gives one per item, in order. An absent
// relationship or null data gives an empty list, which simply ends that branch of the walk. A
// relationship that is present must have a "data" member.
std::vector<Key> related(const Json& resource, const std::string& name) {
    std::vector<Key> out;
    if (!resource.contains("relationships") || !resource["relationships"].contains(name))
        return out;
    const auto& data = resource["relationships"][name]["data"];
    if (data.is_object())
        out.emplace_back(data["type"].get<std::string>(), data["id"].get<std::string>());
    else if (data.is_array())
        for (const auto& item : data)
            out.emplace_back(item["type"].get<std::string>(), item["id"].get<std::string>());
    return out;
}

// A type the query doesn't list keeps all its attributes; a listed type with no matching names
// ends up with an empty object.
void applyFields(Json& resource, const Query& query) {
    const auto it = query.fields().find(resource["type"].get<std::string>());
    if (it == query.fields().end() || !resource.contains("attributes"))
        return;
    // Relationships stay whole: the clients read them whatever fields they ask for.
    Json kept = Json::object();
    for (const auto& [name, value] : resource["attributes"].items())
        if (it->second.count(name))
            kept[name] = value;
    resource["attributes"] = std::move(kept);
}

} // namespace

Json buildDocument(Primary primary, const Query& query, const Resources& resources) {
    return buildDocument(
        std::move(primary), query,
        [&](const std::string& type, const std::string& id) { return resources.find(type, id); },
        resources.apiBase());
}

Json buildDocument(Primary primary, const Query& query, const ResourceFinder& find,
                   const std::string& apiBase) {
    // Starts with the primary keys, so a primary resource that another one links to is not
    // repeated under "included".
    std::set<Key> seen;
    for (const auto& r : primary.resources)
        seen.insert(keyOf(r));
    std::vector<Json*> includedOrder; // into the cache, whose nodes stay put
    // Shared by all paths, so a resource found once is not looked up again when another path
    // reaches it.
    std::map<Key, Json> cache;
    for (const auto& path : query.includes()) {
        std::vector<const Json*> level;
        level.reserve(primary.resources.size());
        for (const auto& r : primary.resources)
            level.push_back(&r);
        for (const auto& step : path) {
            std::vector<const Json*> next;
            std::set<Key> nextKeys;
            for (const Json* r : level) {
                for (const auto& key : related(*r, step)) {
                    // Removes duplicates within this step only: two resources linking to the same
                    // third one put it in the next level once.
                    if (!nextKeys.insert(key).second)
                        continue;
                    auto found = cache.find(key);
                    if (found == cache.end()) {
                        auto made = find(key.first, key.second);
                        if (!made)
                            continue; // a dangling link is left out, never invented
                        found = cache.emplace(key, std::move(*made)).first;
                    }
                    // Goes into the next level even if already seen, because later steps must
                    // still pass through it. Only the list of included resources depends on the
                    // seen set.
                    next.push_back(&found->second);
                    if (seen.insert(key).second)
                        includedOrder.push_back(&found->second);
                }
            }
            level = std::move(next);
        }
    }
    Json doc = Json::object();
    for (auto& r : primary.resources)
        applyFields(r, query);
    auto included = Json::array();
    // Moving empties the cached copies, so nothing may read the cache after this loop.
    for (Json* r : includedOrder) {
        applyFields(*r, query);
        included.push_back(std::move(*r));
    }
    if (primary.single)
        doc["data"] = primary.resources.empty() ? Json::object() : std::move(primary.resources.front());
    else
        doc["data"] = std::move(primary.resources);
    if (!included.empty())
        doc["included"] = std::move(included);
    Json links = {{"self", apiBase + primary.selfPath + query.with({})}};
    if (primary.hasNext) {
        // Uses the same fallbacks as pageOf(), so the next page starts where this one stopped.
        // With offset 20, no limit and a page size of 10, the link asks for offset 30 and limit
        // 10.
        if (query.pageOffset() || query.pageLimit()) {
            const auto limit = query.pageLimit().value_or(query.pageSize());
            links["next"] =
                apiBase + primary.selfPath +
                query.with({{"page[offset]", std::to_string(query.pageOffset().value_or(0) + limit)},
                            {"page[limit]", std::to_string(limit)}});
        } else {
            // Page numbers start at 1: after page 2 of size 10 the link asks for page 3, which
            // pageOf() starts at index 20.
            links["next"] = apiBase + primary.selfPath +
                            query.with({{"page[number]", std::to_string(query.pageNumber() + 1)},
                                        {"page[size]", std::to_string(query.pageSize())}});
        }
    }
    doc["links"] = std::move(links);
    doc["meta"] = {{"count", primary.total}, {"version", "4.0.0"}};
    return doc;
}

} // namespace sandbox::content
