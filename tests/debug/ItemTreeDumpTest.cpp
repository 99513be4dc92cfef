/*
 * Builds a three-level chain of bare items and checks the text dump of it: one line per item,
 * indented by one bar per level, cut off at the depth asked. No window is needed, since the items
 * are linked by `setParentItem` alone.
 */
#include "screens/debug/ItemTreeDump.h"

#include <QQuickItem>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(ItemTreeDump, OneLinePerItemDownToTheDepthAsked) {
    QQuickItem root;
    QQuickItem child(&root);
    child.setParentItem(&root);
    child.setSize(QSizeF(100, 20));
    QQuickItem grandchild;
    grandchild.setParentItem(&child);
    // Opacity 0 leaves `QQuickItem::isVisible()` true, so "visible: false" below shows that the
    // dump takes opacity into account too.
    grandchild.setOpacity(0);

    const QStringList lines = itemTreeDump(root, 3).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^<QQuickItem: 0x[0-9a-f]{16}; frame = \\{\\{0, 0\\}, \\{0, 0\\}\\}; "
                                   "visible: true interactable: false autolayout: false>$"))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("   | <QQuickItem: 0x")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("{{0, 0}, {100, 20}}")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("   |    | <QQuickItem")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("visible: false")));

    // The root alone for a depth of 0 or 1; its children too for 2.
    EXPECT_EQ(itemTreeDump(root, 0).count(QLatin1Char('\n')), 1);
    EXPECT_EQ(itemTreeDump(root, 1).count(QLatin1Char('\n')), 1);
    // Depth 2 reaches two items, and the extra text is added once to each, just before the closing
    // bracket.
    EXPECT_EQ(itemTreeDump(root, 2, [](const QQuickItem&) { return QStringLiteral("x"); })
                  .count(QStringLiteral("; x>")),
              2);
}

} // namespace
} // namespace ostrel
