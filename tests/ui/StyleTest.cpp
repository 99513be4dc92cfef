/*
 * Checks which style an item answers with through the attached Style object: the nearest named
 * ancestor's, also after a move or a rename and inside a popup, and how the size class follows the
 * window. Each test shows an inline tree, finds its items by objectName and compares style names,
 * with "common" as the answer when no named style applies.
 */
#include "QmlFixture.h"

#include "ui/style/Style.h"
#include "ui/theme/SizeClass.h"

#include <QQuickItem>

namespace ostrel {
namespace {

using StyleTest = testing::QmlFixture;

QString styleName(QObject* object) {
    // Passing true makes the attached object if the item has none, so items whose QML never
    // mentions Style can be asked too. The calls that pass false read only an object that already
    // exists.
    auto* attached = qobject_cast<StyleAttached*>(qmlAttachedPropertiesObject<Style>(object, true));
    return attached->style()->name();
}

TEST_F(StyleTest, ItemsInheritTheNearestNamedStylePassingOverInvalidNames) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item {
            Style.name: "player"
            Item {
                objectName: "unnamed"
                Item { objectName: "invalid"; Style.name: "no_such_style"
                    OstrelLabel { objectName: "deep" } }
                Item { objectName: "home"; Style.name: "home"
                    OstrelLabel { objectName: "inHome" } }
            }
        }
    )");
    EXPECT_EQ(styleName(find("unnamed")), QStringLiteral("player"));
    EXPECT_EQ(styleName(find("deep")), QStringLiteral("player"));
    auto* invalid = qobject_cast<StyleAttached*>(qmlAttachedPropertiesObject<Style>(find("invalid"), false));
    EXPECT_TRUE(invalid->name().isEmpty()); // an unknown name reads back empty
    // "home" has no style of its own in the theme, so it answers with common.
    EXPECT_EQ(styleName(find("inHome")), QStringLiteral("common"));
    EXPECT_TRUE(
        qobject_cast<StyleAttached*>(qmlAttachedPropertiesObject<Style>(find("inHome"), false))->defined());
}

TEST_F(StyleTest, StyleFollowsReparentingAndNameChanges) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item {
            Item { objectName: "a"; Style.name: "player" }
            Item { objectName: "b"; Style.name: "settings" }
            Item { objectName: "child"; OstrelLabel {} }
        }
    )");
    QQuickItem* child = find("child");
    EXPECT_EQ(styleName(child), QStringLiteral("common"));
    // "common" alone does not tell whether a name was found: here no ancestor has one, so
    // defined() is false, while "inHome" above gets the same style with defined() true.
    EXPECT_FALSE(qobject_cast<StyleAttached*>(qmlAttachedPropertiesObject<Style>(child, false))->defined());
    child->setParentItem(find("a"));
    EXPECT_EQ(styleName(child), QStringLiteral("player"));
    child->setParentItem(find("b"));
    EXPECT_EQ(styleName(child), QStringLiteral("settings"));
    // The child stays where it is and only its parent's name changes, so the new style has to
    // reach it without a reparenting.
    qobject_cast<StyleAttached*>(qmlAttachedPropertiesObject<Style>(find("b"), false))
        ->setName(QStringLiteral("player"));
    EXPECT_EQ(styleName(child), QStringLiteral("player"));
}

TEST_F(StyleTest, PopupContentTakesTheStyleOfTheItemItBelongsTo) {
    show(R"(
        import QtQuick
        import QtQuick.Templates as T
        import Ostrel.Ui
        Item {
            Item {
                Style.name: "player"
                T.Popup { objectName: "popup"; visible: true; contentItem: Item { objectName: "inPopup" } }
            }
        }
    )");
    // A popup is a QObject but not an item, so find() would miss it. Its content is shown in the
    // window's overlay, outside the item that declares the popup, so following visual parents
    // alone would not lead to "player".
    auto* popup = root->findChild<QObject*>(QStringLiteral("popup"));
    ASSERT_TRUE(popup);
    auto* content = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    EXPECT_EQ(styleName(content), QStringLiteral("player"));
}

TEST_F(StyleTest, SizeClassFollowsDeviceAndWindow) {
    QQuickItem* item = show(R"(
        import QtQuick
        import Ostrel.Ui
        Item { property int sizeClass: Style.sizeClass; property bool landscape: Style.landscape }
    )",
                            QSize(390, 844));
    EXPECT_EQ(item->property("sizeClass").toInt(), int(SizeClass::CxR));
    // A 390-point phone on its side is compact both ways; only the largest phones are regular
    // across on their side.
    window->resize(844, 390);
    processEvents();
    // Only the window was resized; the item keeps the 390 by 844 that show() gave it. Both answers
    // therefore have to come from the window and not from the item's own size.
    EXPECT_EQ(item->property("sizeClass").toInt(), int(SizeClass::CxC));
    EXPECT_TRUE(item->property("landscape").toBool());
    window->resize(932, 430);
    processEvents();
    EXPECT_EQ(item->property("sizeClass").toInt(), int(SizeClass::RxC));
}

} // namespace
} // namespace ostrel
