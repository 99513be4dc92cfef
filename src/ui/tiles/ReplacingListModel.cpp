/*
 * Carries out a row replacement as removal, refresh and growth, each between the signals Qt
 * expects, with the caller's callbacks changing the data itself.
 */
#include "ui/tiles/ReplacingListModel.h"

#include "ui/tiles/RowsBeingMade.h"

#include <algorithm>

namespace ostrel {

void ReplacingListModel::replaceRows(const Replacement& r) {
    if (r.newCount < r.oldCount) {
        finishRowsBeingMade(*this);
        // With first 1, oldCount 10 and newCount 7, rows 8 to 10 go.
        beginRemoveRows({}, r.first + r.newCount, r.first + r.oldCount - 1);
        r.truncate(r.newCount);
        endRemoveRows();
    }
    int firstChanged = -1, lastChanged = -1;
    for (int i = r.unchanged; i < std::min(r.oldCount, r.newCount); ++i) {
        if (!r.replace(i))
            continue;
        if (firstChanged < 0)
            firstChanged = i;
        lastChanged = i;
    }
    // One range spans every change: entries 2 and 5 with first 1 announce rows 3 to 6, unchanged
    // ones between included.
    if (firstChanged >= 0)
        emit dataChanged(index(r.first + firstChanged), index(r.first + lastChanged));
    if (r.newCount > r.oldCount) {
        beginInsertRows({}, r.first + r.oldCount, r.first + r.newCount - 1);
        r.append();
        endInsertRows();
    }
}

} // namespace ostrel
