#pragma once

#include <QQuickItem>
#include <QString>

namespace ostrel::testing {

/// What a search of the visual tree looks at: every item, or only those drawn, where a hidden
/// item's children are passed over with it (a page left beneath the one on top, a closed sheet).
enum class ItemSearch { everything, visibleOnly };

/// The first item of that object name in the visual tree under `root` (itself included), depth
/// first; null when there is none. The visual tree is where views put what they make: a stack's
/// pages and a list's delegates, which the object tree does not hold.
QQuickItem* findItem(QQuickItem* root, const QString& objectName, ItemSearch search = ItemSearch::everything);

} // namespace ostrel::testing
