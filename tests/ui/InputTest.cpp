#include "QmlFixture.h"

#include "ui/kit/WebPages.h"

#include <QSignalSpy>
#include <QTest>

namespace ostrel {
namespace {

using InputTest = testing::QmlFixture;

TEST_F(InputTest, TapOnTheSelectedRowAwayFromTheOriginIsReported) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item {
            property var taps: []
            TapPicker {
                objectName: "picker"
                x: 40; y: 300
                model: ["Billing", "Playback", "Sign-in", "Other"]
                moveDuration: 0
                onTappedSelectedRow: (row) => taps.push(row)
            }
        }
    )");
    QQuickItem* picker = find("picker");
    picker->setProperty("currentIndex", 2);
    processEvents();
    const QPointF centre = picker->mapToScene(QPointF(picker->width() / 2, picker->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    processEvents();
    EXPECT_EQ(root->property("taps").toList(), QVariantList{2});
    // A tap on another row is no tap on the selected one.
    const QPointF above = picker->mapToScene(QPointF(picker->width() / 2, picker->height() * 0.1));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, above.toPoint());
    processEvents();
    EXPECT_EQ(root->property("taps").toList().size(), 1);
    // A drag that ends on the selected row is not a tap.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, centre.toPoint());
    for (int dy = 0; dy <= 60; dy += 10)
        QTest::mouseMove(window.get(), (centre + QPointF(0, dy)).toPoint());
    for (int dy = 60; dy >= 0; dy -= 10)
        QTest::mouseMove(window.get(), (centre + QPointF(0, dy)).toPoint());
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centre.toPoint());
    processEvents();
    EXPECT_EQ(root->property("taps").toList().size(), 1);
}

TEST_F(InputTest, LongPressAndRightClickPeek) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item {
            property int peeks: 0
            property int clicks: 0
            OstrelCell { objectName: "cell"; x: 20; y: 200; width: 200; height: 60; text: "Harbor Nights"
                         onPeek: peeks++; onClicked: clicks++ }
        }
    )");
    QQuickItem* cell = find("cell");
    const QPoint at = cell->mapToScene(QPointF(100, 30)).toPoint();
    QTest::mouseClick(window.get(), Qt::RightButton, {}, at);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
    EXPECT_EQ(root->property("peeks").toInt(), 1);
    EXPECT_EQ(root->property("clicks").toInt(), 1);
    QMetaObject::invokeMethod(cell, "pressAndHold");
    EXPECT_EQ(root->property("peeks").toInt(), 2) << "after the long press";

    // A focused cell is activated by Return and Enter, as by Space.
    cell->forceActiveFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(window.get(), key);
    EXPECT_EQ(root->property("clicks").toInt(), 4);
}

TEST_F(InputTest, WebPageLoadsNoEngineUntilAPageOpens) {
    QQuickItem* page = show(R"(
        import QtQuick
        import Ostrel.Ui
        WebPage { title: "Privacy Policy"; hideNavigationBar: true }
    )");
    EXPECT_FALSE(page->property("loading").toBool());
    for (QQuickItem* child : page->childItems()) {
        if (child->inherits("QQuickLoader")) {
            EXPECT_FALSE(child->property("active").toBool());
        }
    }
    EXPECT_TRUE(webSandboxMustBeOff(0));
    EXPECT_FALSE(webSandboxMustBeOff(1000));
}

} // namespace
} // namespace ostrel
