#pragma once

#include <QQuickItem>
#include <QString>

/// The web engine builds its own items (the view's picture of the page) without run-time type
/// information, and the undefined behaviour sanitizer reads every call on such an item as a call on
/// a broken object ("invalid vptr"), though it lives and is sound. A walk of the visual tree that
/// may reach a web page's items leaves that one check out; the address sanitizer still watches it.
#define OSTREL_WALKS_WEB_ITEMS __attribute__((no_sanitize("vptr")))

namespace ostrel::testing {

/// What a search of the visual tree looks at: every item, or only those drawn, where a hidden
/// item's children are passed over with it (a page left beneath the one on top, a closed sheet).
enum class ItemSearch { everything, visibleOnly };

/// The first item of that object name in the visual tree under `root` (itself included), depth
/// first; null when there is none. The visual tree is where views put what they make: a stack's
/// pages and a list's delegates, which the object tree does not hold.
QQuickItem* findItem(QQuickItem* root, const QString& objectName, ItemSearch search = ItemSearch::everything);

} // namespace ostrel::testing
