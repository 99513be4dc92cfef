#pragma once

#include <QString>

#include <functional>

class QQuickItem;

namespace ostrel {

/// One item's summary: "frame = {{x, y}, {width, height}}; visible: true interactable: false
/// autolayout: false" (an item is visible when shown and not transparent, interactable when enabled
/// and taking mouse buttons, and laid out when its anchors fill another item).
QString itemSummary(const QQuickItem& item);

/// A developer's aid, for a debugger: one line per item from `root` down, each indented by five
/// characters per level ("   | "), "<" + class name + ": 0x" + sixteen hexadecimal digits of its
/// address + "; " + the generator's text + ">". Children are visited while their level is below
/// `maxDepth`; the root's line is always written. Nothing in the app calls it.
QString itemTreeDump(const QQuickItem& root, int maxDepth,
                     const std::function<QString(const QQuickItem&)>& describe = itemSummary);
/// Writes the dump to standard output.
void printItemTree(const QQuickItem& root, int maxDepth);

} // namespace ostrel
