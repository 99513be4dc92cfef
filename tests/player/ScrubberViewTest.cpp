// The scrubber under a finger or a mouse.
#include "../ui/QmlFixture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Presses, moves and releases a mouse over a Scrubber loaded from inline QML, and compares the
// thumb, the clock and the seeks with the pointer. The root item holds the two values both sides
// share: the test writes `playing`, which the scrubber's position is bound to, and the scrubber's
// signal handler appends to `seeks`. The bar is 300 wide for a duration of 100, so three pixels
// make one unit of time.
Q_IMPORT_QML_PLUGIN(Ostrel_PlayerPlugin)

namespace ostrel {
namespace {

using ScrubberViewTest = testing::QmlFixture;

// While a drag lasts the thumb and the clock follow the pointer, even as the picture plays on;
// the seek is asked once, where the drag ends, held within the video.
TEST_F(ScrubberViewTest, TheThumbFollowsThePointerAndEveryDragLandsOnce) {
    show(R"(
        import QtQuick
        import Ostrel.Player
        Item {
            property var seeks: []
            property real playing: 30
            Scrubber {
                objectName: "scrubber"
                x: 40; y: 300; width: 300
                position: parent.playing
                duration: 100
                onScrubbed: (share) => parent.seeks.push(share)
            }
        }
    )");
    QQuickItem* scrubber = find("scrubber");
    QQuickItem* thumb = find("scrubberThumb");
    ASSERT_TRUE(scrubber && thumb);
    // Takes x in the scrubber's own coordinates: with the bar at 40, an x of 90 becomes 130 in the
    // scene. Rounding to whole pixels is one reason the checks below allow a tolerance.
    const auto at = [&](double x) {
        return scrubber->mapToScene(QPointF(x, scrubber->height() / 2)).toPoint();
    };
    const auto thumbCentre = [&] { return thumb->x() + thumb->width() / 2; };
    // 30 of 100 played on a 300 wide bar is 90.
    EXPECT_NEAR(thumbCentre(), 90, 0.5) << "at rest it shows the playing position";

    struct Drag {
        const char* what;
        double from, to, lands;
    };
    const Drag drags[] = {
        {"from the thumb to three quarters", 90, 225, 0.75},
        {"a press on the track without moving", 150, 150, 0.5},
        {"from the start's thumb, pressed just outside the bar", -6, 60, 0.2},
        {"past the end", 200, 345, 1.0},
        {"left of the bar", 200, -40, 0.0},
    };
    for (const Drag& drag : drags) {
        root->setProperty("seeks", QVariantList{});
        QTest::mousePress(window.get(), Qt::LeftButton, {}, at(drag.from));
        for (int step = 1; step <= 4; ++step) {
            // Four equal steps: from 90 to 225 the pointer stops at 123.75, 157.5, 191.25 and 225.
            // A thumb that still followed `playing` would sit between 93 and 102 instead.
            const double x = drag.from + (drag.to - drag.from) * step / 4;
            QTest::mouseMove(window.get(), at(x));
            // The picture plays on meanwhile.
            root->setProperty("playing", 30 + step);
            processEvents(1);
            const double expected = std::clamp(x, 0.0, 300.0);
            EXPECT_NEAR(thumbCentre(), expected, 1) << drag.what;
            EXPECT_NEAR(scrubber->property("shownPosition").toDouble(), expected / 3, 0.5) << drag.what;
        }
        EXPECT_TRUE(scrubber->property("scrubbing").toBool()) << drag.what;
        EXPECT_TRUE(root->property("seeks").toList().isEmpty()) << drag.what << ": no seek while dragging";
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at(drag.to));
        processEvents();
        const QVariantList seeks = root->property("seeks").toList();
        ASSERT_EQ(seeks.size(), 1) << drag.what;
        EXPECT_NEAR(seeks[0].toDouble(), drag.lands, 0.01) << drag.what;
        EXPECT_FALSE(scrubber->property("scrubbing").toBool()) << drag.what;
    }
}

} // namespace
} // namespace ostrel
