#pragma once

#include "store/Context.h"

namespace ostrel {

/// Of a user's items (favourites, watches), the one whose snapshot was stamped last; an item
/// without a snapshot, or a snapshot without a stamp, counts as stamped at 0.
template <typename Snapshot, typename Item>
std::optional<Item> latestBySnapshot(Context& c, std::vector<Item> items,
                                     std::optional<RowId> Item::*snapshot) {
    std::optional<Item> latest;
    double latestStamp = 0;
    for (auto& item : items) {
        double stamp = 0;
        if (item.*snapshot)
            if (auto s = c.get<Snapshot>(*(item.*snapshot)))
                stamp = s->timestamp.value_or(0.0);
        if (!latest || stamp >= latestStamp) {
            latest = std::move(item);
            latestStamp = stamp;
        }
    }
    return latest;
}

} // namespace ostrel
