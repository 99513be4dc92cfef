#include "../ui/QmlFixture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Ostrel_TilesPlugin)

namespace ostrel {
namespace {

using VideoTileViewTest = testing::QmlFixture;

TEST_F(VideoTileViewTest, TheEditOverlayIsWholeWhenEnteredAfterAnAnimatedExit) {
    show(R"(
        import QtQuick
        import Ostrel.Tiles
        Item {
            VideoTile {
                objectName: "tile"
                width: 300
                title: "S1 E1"; subtitle: "Pilot"; optionalSubtitle: ""; showsOptionalSubtitle: false
                imageUrl: ""; badge: ""; clipBadge: ""; signInLabel: false; signInFlag: false
                progress: -1; watched: false; accessibleName: "S1 E1"
            }
        }
    )");
    QObject* tile = find("tile");
    QQuickItem* overlay = find("removeEpisodeOverlay");
    ASSERT_TRUE(tile && overlay);
    tile->setProperty("animateEdit", true);
    tile->setProperty("editMode", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->opacity() == 1.0; }, 3000));
    tile->setProperty("editMode", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay->isVisible(); }, 3000));
    EXPECT_EQ(overlay->opacity(), 0.0);
    // Entered again without an animation, the overlay shows at once and whole.
    tile->setProperty("animateEdit", false);
    tile->setProperty("editMode", true);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->opacity(), 1.0);
}

TEST_F(VideoTileViewTest, AHighlightedShowsTuneInSitsOnTheHighlightBlue) {
    show(R"(
        import QtQuick
        import Ostrel.Tiles
        Column {
            ShowTile {
                width: 200; name: "Harbour Lights"; tuneIn: "Sundays 9/8c"; imageUrl: ""; highlight: true
            }
            ShowTile {
                width: 200; name: "Night Ferry"; tuneIn: "Fridays 8/7c"; imageUrl: ""; highlight: false
            }
        }
    )");
    std::vector<QColor> colours;
    for (QObject* label : root->findChildren<QObject*>("tuneInLabel"))
        colours.push_back(label->property("color").value<QColor>());
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], QColor(0x00, 0xB2, 0xEB));
    EXPECT_EQ(colours[1].alpha(), 0);
}

} // namespace
} // namespace ostrel
