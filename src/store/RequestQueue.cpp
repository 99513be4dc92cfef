/*
 * Supplies the non-template parts of the request queue: hashing of keys, deferred calls and the
 * error for an empty response.
 */
#include "store/RequestQueue.h"

#include "foundation/ErrorDefinitions.h"

#include <QMetaObject>

namespace ostrel {

size_t ModelRequestHash::operator()(const ModelRequest& request) const {
    size_t seed = std::hash<std::string>{}(request.model);
    // Each step depends on the seed so far, so parameter order affects the hash.
    auto mix = [&seed](size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(std::hash<std::string>{}(request.selector));
    for (const auto& p : request.params)
        mix(std::hash<RequestParam>{}(p));
    return seed;
}

namespace detail {

void postToGui(QObject* anchor, std::function<void()> fn) {
    // A queued connection defers the call even on the anchor's own thread; destroying the anchor
    // drops pending calls.
    QMetaObject::invokeMethod(anchor, std::move(fn), Qt::QueuedConnection);
}

AppError emptyModelResponse(std::source_location where) {
    return AllErrorDefinitions::dataModelError.makeError("Invalid DataModel response", "Empty model response",
                                                         where);
}

} // namespace detail
} // namespace ostrel
