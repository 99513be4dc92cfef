// The look of the player's controls.
#include "../ui/QmlFixture.h"

#include <QImage>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Ostrel_PlayerPlugin)

namespace ostrel {
namespace {

using ControlLookTest = testing::QmlFixture;

// The captions button over the picture says whether captions are on: selected, its image takes the
// brand's accent rather than the white of the title colour every button gives its icon.
TEST_F(ControlLookTest, ASelectedControlsImageKeepsItsAccent) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Rectangle {
            color: "black"
            OstrelButton { objectName: "off"; x: 0; colorKey: ""; iconName: "CCIconSmall" }
            OstrelButton { objectName: "on"; x: 100; colorKey: ""; iconName: "CCIconSmallSelected"; checked: true }
        }
    )");
    const QImage frame = window->grabWindow();
    ASSERT_FALSE(frame.isNull());
    const double scale = frame.width() / double(window->width());
    const auto colouredPixels = [&](const char* name) {
        QQuickItem* button = find(name);
        const QRectF area = button ? button->mapRectToScene(button->boundingRect()) : QRectF();
        int coloured = 0;
        for (int y = int(area.top() * scale); y < int(area.bottom() * scale); ++y)
            for (int x = int(area.left() * scale); x < int(area.right() * scale); ++x) {
                const QColor c = frame.pixelColor(x, y);
                coloured +=
                    std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
            }
        return coloured;
    };
    EXPECT_EQ(colouredPixels("off"), 0) << "off, the glyph is white";
    EXPECT_GT(colouredPixels("on"), 20) << "on, the glyph takes the accent";
}

} // namespace
} // namespace ostrel
