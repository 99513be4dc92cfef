/*
 * Sends synthesized mouse and key events to QML controls and checks what they report. A case shows
 * an inline scene through the fixture, finds an item by objectName and maps a point inside it to
 * scene coordinates, since QTest clicks at window positions. Handlers in the scene, or a C++
 * callback for the volume slider, record what happened, and the test reads those records back.
 * Events are processed between a property change and the input that depends on it, so clicks meet
 * the updated items.
 */
#include "QmlFixture.h"

#include "support/Wait.h"
#include "ui/kit/CastVolumeSlider.h"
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
    // Rows count from zero, so 2 is "Sign-in", and the row reported later must be that same 2.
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
    // The pointer travels 60 down and back in steps of 10, so press and release share one point;
    // only the travel between them tells this from a click.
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
    // The signal is raised directly, so this checks how the cell turns a hold into a peek without
    // waiting out a real hold.
    QMetaObject::invokeMethod(cell, "pressAndHold");
    EXPECT_EQ(root->property("peeks").toInt(), 2) << "after the long press";

    // A focused cell is activated by Return and Enter, as by Space.
    cell->forceActiveFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(window.get(), key);
    // One left click earlier plus three keys makes 4; the right click added nothing.
    EXPECT_EQ(root->property("clicks").toInt(), 4);
}

// Escape closes a peek opened over a focused list, as a tap beside it does.
TEST_F(InputTest, EscapeClosesAPeek) {
    show(R"(
        import QtQuick
        import QtQuick.Templates as T
        import Ostrel.Ui
        Item {
            OstrelCell { objectName: "cell"; width: 200; height: 60; text: "Harbor Nights" }
            PeekPopup {
                objectName: "peek"
                preview: Component { Item { implicitWidth: 100; implicitHeight: 100 } }
            }
        }
    )");
    find("cell")->forceActiveFocus(Qt::TabFocusReason);
    QObject* peek = root->findChild<QObject*>(QStringLiteral("peek"));
    ASSERT_TRUE(peek);
    QMetaObject::invokeMethod(peek, "open");
    processEvents();
    // A Qt popup reports opened only when its enter transition is over, so Escape never meets a
    // half-open peek.
    ASSERT_TRUE(testing::waitUntil([&] { return peek->property("opened").toBool(); }));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(testing::waitUntil([&] { return !peek->property("visible").toBool(); }));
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

TEST_F(InputTest, TheCastVolumeMovesOnlyFromItsHandleAndIsSentOnceOnRelease) {
    CastVolumeSlider volume;
    volume.setValue(0.5, false);
    std::vector<double> sent;
    volume.onMoved = [&](double value) { sent.push_back(value); };
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item {
            id: host
            property CastVolumeSlider model
            Loader {
                active: host.model !== null
                x: 40; y: 300
                sourceComponent: CastVolumeSliderView { objectName: "volume"; width: 200; model: host.model }
            }
        }
    )");
    // The Loader is active only while the model is not null, so the slider can be found only after
    // this assignment.
    root->setProperty("model", QVariant::fromValue(&volume));
    processEvents();
    QQuickItem* slider = find("volume");
    ASSERT_TRUE(slider);
    const auto at = [&](double x) { return slider->mapToScene(QPointF(x, slider->height() / 2)).toPoint(); };
    // The handle travels over 200 minus its own width. If it were 20 wide, value 0.5 would put its
    // edges at 90 and 110; a release at 118 would send 118 / 200 = 0.59, as the sent value is
    // taken over the full width.
    const double handle = 0.5 * (200 - slider->property("handleSize").toDouble()); // its left edge
    const double right = handle + slider->property("handleSize").toDouble();

    struct Drag {
        const char* what;
        double from, to;
        std::vector<double> sent;
    };
    const Drag drags[] = {
        {"a press on the track away from the handle moves nothing, even dragged over it", 5, right + 30, {}},
        {"8 points past the handle's edge still grabs it; a release there sends that point",
         right + 8,
         right + 8,
         {(right + 8) / 200}},
        {"dragged past the end it sends 1", handle + 4, 260, {1.0}},
        {"dragged left of the slider it sends 0", handle + 4, -30, {0.0}},
    };
    // Each drag starts from 0.5 again, because the handle edges above were worked out for that
    // value.
    for (const Drag& drag : drags) {
        volume.setValue(0.5, false);
        processEvents();
        sent.clear();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at(drag.from));
        // Quarter steps, the fourth landing on the release point, so the release itself adds no
        // movement.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window.get(), at(drag.from + (drag.to - drag.from) * step / 4));
        EXPECT_TRUE(sent.empty()) << drag.what << ": nothing is sent while dragging";
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at(drag.to));
        processEvents();
        // Stops the test on a mismatch, since the loop below indexes both lists by one count.
        ASSERT_EQ(sent.size(), drag.sent.size()) << drag.what;
        // A tolerance of 0.01 is 2 points on a slider 200 wide, enough for the rounding to whole
        // points.
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_NEAR(sent[i], drag.sent[i], 0.01) << drag.what;
        if (drag.sent.empty()) {
            EXPECT_DOUBLE_EQ(volume.value(), 0.5) << drag.what;
        }
    }
}

} // namespace
} // namespace ostrel
