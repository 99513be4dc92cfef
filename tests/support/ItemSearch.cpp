/*
 * Searches by recursion, testing an item before its children and stopping at the first match.
 */
#include "support/ItemSearch.h"

namespace ostrel::testing {

OSTREL_WALKS_WEB_ITEMS QQuickItem* findItem(QQuickItem* root, const QString& objectName, ItemSearch search) {
    // `isVisible()` is also false beneath a hidden ancestor, whatever the item's own setting.
    if (!root || (search == ItemSearch::visibleOnly && !root->isVisible()))
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, objectName, search))
            return found;
    return nullptr;
}

} // namespace ostrel::testing
