#include "../ui/QmlFixture.h"
#include "support/HeldIncubation.h"
#include "support/Wait.h"

#include "config/Brand.h"
#include "ui/style/DeviceProfile.h"
#include "ui/theme/Theme.h"
#include "ui/tiles/TileShelf.h"
#include "ui/tiles/VideoTileListModel.h"

#include <QQmlContext>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <set>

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

TEST_F(VideoTileViewTest, AHighlightedShowsTuneInSitsOnTheBrandsAccent) {
    std::set<QString> accents;
    for (Brand brand : {Brand::Ostrel, Brand::PELLAM}) {
        SCOPED_TRACE(std::string(brandRawKey(brand)));
        const auto theme = ThemeRegistry::loadPackaged(brand).value();
        ui().setTheme(brand, theme);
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
        std::vector<QString> colours;
        for (QObject* label : root->findChildren<QObject*>("tuneInLabel"))
            colours.push_back(label->property("color").value<QColor>().name(QColor::HexArgb));
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_EQ(colours[0], theme->commonStyle().tintColor()->name(QColor::HexArgb));
        EXPECT_EQ(colours[1], QStringLiteral("#00000000"));
        accents.insert(colours[0]);
        delete std::exchange(root, nullptr);
    }
    EXPECT_EQ(accents.size(), 2u) << "every brand highlights in the same colour";
}

// In the show list's strip of set height a long tune-in line takes a second line at its own size
// (the two share the 26 points), and a third is cut short, rather than the letters shrinking.
TEST_F(VideoTileViewTest, AShowTilesLongTuneInWrapsInAStripOfSetHeight) {
    struct Case {
        const char* tuneIn;
        int width, lines;
        bool truncated;
    };
    const Case cases[] = {
        {"Sundays 9/8c", 170, 1, false},
        {"New episodes Wednesdays at 9/8c", 170, 2, false},
        {"New episodes Wednesdays and Thursdays, and all seasons available now", 120, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuneIn);
        show(QStringLiteral(R"(
            import QtQuick
            import Ostrel.Tiles
            Item {
                ShowTile {
                    width: %1; stripHeight: 26; name: "Harbour Lights"; tuneIn: "%2"; imageUrl: ""; highlight: false
                }
            }
        )")
                 .arg(c.width)
                 .arg(QLatin1String(c.tuneIn))
                 .toUtf8());
        QQuickItem* strip = find("tuneInLabel");
        ASSERT_TRUE(strip && !strip->childItems().isEmpty());
        QQuickItem* text = strip->childItems().first();
        const qreal size = text->property("font").value<QFont>().pixelSize();
        EXPECT_EQ(text->property("lineCount").toInt(), c.lines);
        EXPECT_EQ(text->property("truncated").toBool(), c.truncated);
        // Drawn at the size it was given, not fitted smaller: a line stands 13 points below the
        // one above it, and the two fill the strip, their letters within it.
        const qreal painted = text->property("paintedHeight").toReal();
        EXPECT_NEAR(painted, 13.0 * (c.lines - 1) + 15, 1.0) << "at " << size << " px";
        EXPECT_LE(std::abs(text->y() + painted / 2 - strip->height() / 2), 0.5);
        EXPECT_DOUBLE_EQ(strip->height(), 26);
        delete std::exchange(root, nullptr);
    }
}

// A clip's own title stands in the tile's title line. A tablet's tile gives it a second line,
// as an episode's name has below; a phone's keeps it to one, so that its shelves stay as tall as
// they were. The room a shelf of fixed height keeps is as tall as the tile, title and all.
TEST_F(VideoTileViewTest, AClipsTitleTakesASecondLineOnATabletOnly) {
    struct Case {
        DeviceKind device;
        int width;
        const char* title;
        int lines;
        bool truncated;
    };
    const Case cases[] = {
        {DeviceKind::tablet, 288, "Harbour Lights: Sneak Peek", 1, false},
        {DeviceKind::tablet, 288, "Harbour Lights: Behind the Scenes", 2, false},
        {DeviceKind::tablet, 288, "Harbour Lights: Behind the Scenes of the Fourth Season, with the Cast", 2,
         true},
        {DeviceKind::phone, 224, "Harbour Lights: Sneak Peek", 1, true},
        {DeviceKind::phone, 224, "Harbour Lights: Behind the Scenes", 1, true},
    };
    std::optional<qreal> phoneHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ui().device().setKind(c.device);
        show(QStringLiteral(R"(
            import QtQuick
            import Ostrel.Tiles
            Item {
                VideoTile {
                    objectName: "tile"
                    width: %1
                    title: "%2"; subtitle: "12/19/2026"; optionalSubtitle: ""; showsOptionalSubtitle: false
                    imageUrl: ""; badge: ""; clipBadge: "CLIP"; signInLabel: false; signInFlag: false
                    progress: -1; watched: false; accessibleName: "%2"
                }
                VideoTileRoom {
                    objectName: "room"
                    width: %1
                    texts: ({titles: ["%2"], subtitle: "12/19/2026"})
                }
            }
        )")
                 .arg(c.width)
                 .arg(QLatin1String(c.title))
                 .toUtf8(),
             c.device == DeviceKind::tablet ? QSize(834, 1194) : QSize(390, 844));
        QQuickItem* tile = find("tile");
        QQuickItem* title = find("titleLabel");
        QQuickItem* room = find("room");
        ASSERT_TRUE(tile && title && room);
        EXPECT_EQ(title->property("lineCount").toInt(), c.lines);
        EXPECT_EQ(title->property("truncated").toBool(), c.truncated);
        EXPECT_DOUBLE_EQ(room->implicitHeight(), tile->implicitHeight());
        if (c.device == DeviceKind::phone) {
            if (!phoneHeight)
                phoneHeight = tile->implicitHeight();
            EXPECT_DOUBLE_EQ(tile->implicitHeight(), *phoneHeight);
        }
        delete std::exchange(root, nullptr);
    }
    ui().device().setKind(DeviceKind::phone);
}

/// A room handed its row's texts under `property` is as tall as the row's wider tile, whose text
/// takes a line more than the narrower one's.
void expectTheWiderTilesRoom(QQuickItem* narrowTile, QQuickItem* wideTile, QQuickItem* room,
                             const char* property, const QVariant& texts) {
    ASSERT_TRUE(narrowTile && wideTile && room);
    room->setProperty(property, texts);
    ASSERT_LT(narrowTile->implicitHeight(), wideTile->implicitHeight()) << "the wider text takes a line more";
    EXPECT_DOUBLE_EQ(room->implicitHeight(), wideTile->implicitHeight());
}

// A shelf's room keeps as many title lines as its row's widest title takes, which need not be the
// one of the most letters: on a tablet the shorter title of wide letters takes two lines where the
// longer one keeps one, and the room taken from the row's model is as tall as that tile.
TEST_F(VideoTileViewTest, AShelfsRoomTakesTheWidestTitleOfItsRow) {
    const char* narrow = "Harbour Lights: Little Still Life";
    const char* wide = "Meet the Women Who Make Waves";
    ASSERT_GT(std::strlen(narrow), std::strlen(wide));
    auto clip = [](const char* title) {
        VideoItem video;
        video.guid = title;
        video.title = title;
        video.videoType = "Clip";
        return std::make_shared<VideoViewModel>(video, VideoDisplayType::showLevel);
    };
    VideoTileListModel model;
    model.setVideos({clip(narrow), clip(wide)});
    ui().device().setKind(DeviceKind::tablet);
    show(QStringLiteral(R"(
        import QtQuick
        import Ostrel.Tiles
        Item {
            component Clip: VideoTile {
                width: 288
                subtitle: ""; optionalSubtitle: ""; showsOptionalSubtitle: false
                imageUrl: ""; badge: ""; clipBadge: "CLIP"; signInLabel: false; signInFlag: false
                progress: -1; watched: false; accessibleName: title
            }
            Clip { objectName: "tile0"; title: "%1" }
            Clip { objectName: "tile1"; title: "%2" }
            VideoTileRoom { objectName: "room"; width: 288 }
        }
    )")
             .arg(QLatin1String(narrow), QLatin1String(wide))
             .toUtf8(),
         QSize(834, 1194));
    expectTheWiderTilesRoom(find("tile0"), find("tile1"), find("room"), "texts", model.tallestTexts());
    delete std::exchange(root, nullptr);
    ui().device().setKind(DeviceKind::phone);
}

// A show shelf's room likewise takes the tune-in line that draws widest, not the one of the most
// letters: the shorter line of capitals and W's wraps where the longer one of narrow letters does
// not, and the room taken from the row's model is as tall as that tile.
TEST_F(VideoTileViewTest, AShowShelfsRoomTakesTheWidestTuneInOfItsRow) {
    const char* narrow = "Fridays till late, all still to film";
    const char* wide = "WOW WEDNESDAYS 8/7C ON WMMW";
    ASSERT_GT(std::strlen(narrow), std::strlen(wide));
    ShowTileListModel model;
    model.setTiles({{.id = "narrow", .appTuneIn = narrow, .sortTitle = "a", .name = "Harbour Lights"},
                    {.id = "wide", .appTuneIn = wide, .sortTitle = "b", .name = "Wild West Weddings"}});
    show(QStringLiteral(R"(
        import QtQuick
        import Ostrel.Tiles
        Item {
            component Show: ShowTile { width: 200; name: ""; imageUrl: ""; highlight: false }
            Show { objectName: "tile0"; tuneIn: "%1" }
            Show { objectName: "tile1"; tuneIn: "%2" }
            ShowTileRoom { objectName: "room"; width: 200 }
        }
    )")
             .arg(QLatin1String(narrow), QLatin1String(wide))
             .toUtf8());
    expectTheWiderTilesRoom(find("tile0"), find("tile1"), find("room"), "tuneIns", model.tuneIns());
    delete std::exchange(root, nullptr);
}

// A brand whose style writes video titles in capitals has every tile's title so, and the room of
// a shelf of fixed height measures them so; the smart tile keeps the lines it writes itself.
TEST_F(VideoTileViewTest, ABrandsCapitalsReachTheTitleAndTheRoomMeasuringIt) {
    struct Case {
        Brand brand;
        bool smartTile;
        const char* shown;
    };
    const Case cases[] = {
        {Brand::Trelle, false, "HARBOUR LIGHTS: SNEAK PEEK"},
        {Brand::Trelle, true, "Harbour Lights: Sneak Peek"},
        {Brand::Ostrel, false, "Harbour Lights: Sneak Peek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(brandRawKey(c.brand)) + (c.smartTile ? " smart tile" : ""));
        ui().setTheme(c.brand, ThemeRegistry::loadPackaged(c.brand).value());
        show(QStringLiteral(R"(
            import QtQuick
            import Ostrel.Tiles
            Row {
                VideoTile {
                    objectName: "tile"
                    width: 224
                    %1
                    title: "Harbour Lights: Sneak Peek"; subtitle: "12/19/2026"; optionalSubtitle: ""
                    showsOptionalSubtitle: false; imageUrl: ""; badge: ""; clipBadge: "CLIP"; signInLabel: false
                    signInFlag: false; progress: -1; watched: false; accessibleName: "Harbour Lights: Sneak Peek"
                }
                VideoTileRoom {
                    objectName: "room"
                    width: 224
                    texts: ({titles: ["Harbour Lights: Sneak Peek"], subtitle: "12/19/2026"})
                }
            }
        )")
                 .arg(QLatin1String(c.smartTile ? "uppercaseTitle: false" : ""))
                 .toUtf8());
        QQuickItem* title = find("titleLabel");
        QQuickItem* room = find("room");
        ASSERT_TRUE(title && room && !room->childItems().isEmpty());
        QQuickItem* roomTitle = room->childItems().first();
        EXPECT_EQ(title->property("text").toString(), QString::fromLatin1(c.shown));
        if (!c.smartTile) {
            EXPECT_EQ(roomTitle->property("text").toString(), QString::fromLatin1(c.shown));
        }
        delete std::exchange(root, nullptr);
    }
    ui().setTheme(Brand::Ostrel, ThemeRegistry::loadPackaged(Brand::Ostrel).value());
}

TEST_F(VideoTileViewTest, AShowTileWritesItsNameOnlyWithoutItsKeyArt) {
    show(R"(
        import QtQuick
        import Ostrel.Tiles
        ShowTile { width: 200; name: "Harbour Lights"; tuneIn: ""; imageUrl: ""; highlight: false }
    )");
    // No picture to show: the name stands in for it.
    QObject* name = find("showTileName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Harbour Lights"));
    // One on its way: the placeholder alone. One that cannot come: the name again.
    for (const char* url : {"http://127.0.0.1:9/slow.png", "ftp://img.example/a.png"}) {
        SCOPED_TRACE(url);
        root->setProperty("imageUrl", QUrl(QString::fromLatin1(url)));
        const bool fails = QByteArray(url).startsWith("ftp");
        EXPECT_TRUE(QTest::qWaitFor([&] { return (find("showTileName") != nullptr) == fails; }, 3000));
    }
}

TEST_F(VideoTileViewTest, AFocusedHoveredOrPressedTileSaysSoOverItsArtwork) {
    show(R"(
        import QtQuick
        import Ostrel.Tiles
        Item {
            ShowTile {
                objectName: "tile"
                x: 20; y: 20; width: 200
                name: "Harbour Lights"; tuneIn: "Sundays 9/8c"; imageUrl: ""; highlight: false
            }
        }
    )");
    auto* tile = find("tile");
    ASSERT_TRUE(tile);
    // On the artwork's left edge, inside the focus ring's two points, and in its middle.
    const QPoint edge(20, 60), middle(60, 60);
    const QImage plain = window->grabWindow();
    tile->forceActiveFocus(Qt::TabFocusReason);
    processEvents();
    EXPECT_EQ(window->grabWindow().pixelColor(edge).name(), ui().theme()->commonStyle().tintColor()->name())
        << "the focus ring stands behind the artwork";
    QTest::mouseMove(window.get(), middle);
    processEvents();
    const int hovered = window->grabWindow().pixelColor(middle).lightness();
    EXPECT_GT(hovered, plain.pixelColor(middle).lightness())
        << "a pointer over the tile leaves the artwork as it was";
    QTest::mousePress(window.get(), Qt::LeftButton, {}, middle);
    processEvents();
    EXPECT_GT(window->grabWindow().pixelColor(middle).lightness(), hovered)
        << "a press looks no different from a pointer resting on the tile";
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, middle);
}

TEST_F(VideoTileViewTest, AFocusedVideoTilesRingFramesItsPictureClearOfItsTexts) {
    show(R"(
        import QtQuick
        import Ostrel.Tiles
        Item {
            VideoTile {
                objectName: "tile"
                x: 20; y: 20; width: 224
                title: "Northbound"; subtitle: "S5 E6 | 12/31/2026"; optionalSubtitle: ""
                showsOptionalSubtitle: false; imageUrl: ""; badge: ""; clipBadge: ""
                signInLabel: false; signInFlag: false; progress: -1; watched: false
                accessibleName: "Northbound"
            }
        }
    )");
    auto* tile = find("tile");
    ASSERT_TRUE(tile);
    QQuickItem* title = nullptr;
    for (QQuickItem* item : tile->findChildren<QQuickItem*>())
        if (item->inherits("QQuickText") && item->property("text").toString() == QStringLiteral("Northbound"))
            title = item;
    ASSERT_TRUE(title);
    // The texts begin at the tile's edge, under the picture's.
    const QPointF titleAt = title->mapToItem(tile, {0, 0});
    EXPECT_EQ(titleAt.x(), 0);
    const int left = 20, right = 20 + 224 - 1, top = 20, artBottom = 20 + 126 - 1;
    tile->forceActiveFocus(Qt::TabFocusReason);
    processEvents();
    const QImage focused = window->grabWindow();
    const QString tint = ui().theme()->commonStyle().tintColor()->name();
    const auto isTint = [&](int x, int y) { return focused.pixelColor(x, y).name() == tint; };
    // Whole: its four sides inside the picture, where a shelf's clip leaves them.
    for (const QPoint p : {QPoint(left, 80), QPoint(right, 80), QPoint(130, top), QPoint(130, artBottom)})
        EXPECT_TRUE(isTint(p.x(), p.y())) << "no ring at " << p.x() << "," << p.y();
    // Clear of the letters: nothing of it beside or below the texts.
    const int textTop = 20 + static_cast<int>(titleAt.y());
    for (int y = textTop; y < 20 + static_cast<int>(tile->height()) + 3; ++y)
        for (int x = left - 2; x < left + 4; ++x)
            ASSERT_FALSE(isTint(x, y)) << "the ring runs by the texts at " << x << "," << y;
}

TEST_F(VideoTileViewTest, TheLiveTileSaysBelowItsPictureWhatATapDoes) {
    // As wide as a tile of a phone's two columns.
    for (const char* usable : {"true", "false"}) {
        SCOPED_TRACE(usable);
        show(QByteArray(
                 "import QtQuick\nimport Ostrel.Tiles\nItem { LiveTile { objectName: \"tile\"; width: 171; "
                 "locationUsable: ") +
             usable + " } }");
        QQuickItem* tile = find("tile");
        QQuickItem* caption = find("liveTileCaption");
        ASSERT_TRUE(tile && caption);
        EXPECT_EQ(caption->property("text").toString(), tile->property("text").toString());
        EXPECT_FALSE(caption->property("truncated").toBool());
        EXPECT_GE(caption->mapToItem(tile, QPointF(0, 0)).y(), std::round(171 * 9 / 16.0))
            << "over the picture";
        delete std::exchange(root, nullptr);
    }
}

/// Twelve shows, each with its tune-in line.
void fillShows(TileShelf& shelf) {
    std::vector<ShowTile> tiles;
    for (int i = 0; i < 12; ++i)
        tiles.push_back({.id = shelf.key() + std::to_string(i),
                         .appTuneIn = "Sundays 9/8c",
                         .sortTitle = std::to_string(i),
                         .name = shelf.key() + " " + std::to_string(i)});
    shelf.shows()->setTiles(tiles);
}

class TileShelfViewTest : public testing::QmlFixture {
protected:
    /// A shelf view of a row in a window; the row is a required property, so it is handed over
    /// as the view is made.
    bool showShelf(TileShelf& row, const QByteArray& properties = {}) {
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 400);
        QQmlComponent component(&engine);
        component.setData("import Ostrel.Tiles\nTileShelfView { width: 390; rowIndex: 0; " + properties +
                              " }",
                          QUrl(QStringLiteral("qrc:/test/Inline.qml")));
        root = component.createWithInitialProperties({{"row", QVariant::fromValue(&row)}});
        EXPECT_TRUE(root) << component.errorString().toStdString();
        if (!root)
            return false;
        qobject_cast<QQuickItem*>(root)->setParentItem(window->contentItem());
        window->show();
        processEvents();
        return true;
    }

    /// Twelve shelves of shows in a list 300 points high that reuses its shelves, with what QML
    /// makes in the background held back; the list, once it has made the shelves in sight.
    QQuickItem* showShelvesHeldBack() {
        for (int i = 0; i < 12; ++i) {
            shelves.push_back(std::make_unique<TileShelf>("row" + std::to_string(i), true));
            fillShows(*shelves.back());
            shown.push_back(shelves.back().get());
        }
        rows.setRows(shown);
        engine.setIncubationController(&held);
        if (!show(R"(
            import QtQuick
            import Ostrel.Tiles
            Item {
                property var rows
                property alias list: list
                ListView {
                    id: list
                    width: 390
                    height: 300
                    reuseItems: true
                    model: parent.rows
                    delegate: TileShelfView { required property int index; rowIndex: index; width: 390 }
                }
            }
        )"))
            return nullptr;
        root->setProperty("rows", QVariant::fromValue<QObject*>(&rows));
        processEvents();
        return root->property("list").value<QQuickItem*>();
    }
    std::vector<std::unique_ptr<TileShelf>> shelves;
    std::vector<TileShelf*> shown;
    TileShelfListModel rows;
    testing::HeldIncubation held;
};

TEST_F(TileShelfViewTest, AShelfThatFitsItsTilesEndsWhereTheyEnd) {
    TileShelf harbour("harbour", true);
    fillShows(harbour);
    ASSERT_TRUE(showShelf(harbour, "fitsTiles: true"));
    QQuickItem* list = find("shelfRow_0");
    ASSERT_TRUE(list);
    const QList<QQuickItem*> tiles = list->property("contentItem").value<QQuickItem*>()->childItems();
    ASSERT_FALSE(tiles.isEmpty());
    for (QQuickItem* tile : tiles) {
        EXPECT_GT(tile->height(), tile->width() * 9 / 16);
        EXPECT_EQ(list->height(), tile->height()) << "room left under the tiles";
    }
    delete std::exchange(root, nullptr); // before the shelf it shows
}

TEST_F(TileShelfViewTest, AShelfOfFixedHeightKeepsTheRoomOfItsRowsTallestTileBeforeItIsMade) {
    // Twelve episodes, as home lists them; in the second row the last is a clip, whose title
    // is a line of its own, far beyond the first screen.
    const auto videos = [](bool clipLast) {
        std::vector<std::shared_ptr<VideoViewModel>> list;
        for (int i = 0; i < 12; ++i) {
            VideoItem video;
            video.guid = "g" + std::to_string(i);
            video.title = "The Long Night";
            video.videoType = clipLast && i == 11 ? "Clip" : "Full Episode";
            video.seasonNumber = "2";
            video.episodeNumber = std::to_string(i + 1);
            video.showShortTitle = "Harbour Lights";
            video.aired = QDateTime(QDate(2026, 3, 4), QTime(20, 0), Qt::UTC);
            list.push_back(std::make_shared<VideoViewModel>(video));
        }
        return list;
    };
    TileShelf latest("latest", false), clips("clips", false), shows("shows", true);
    latest.videos()->setVideos(videos(false));
    clips.videos()->setVideos(videos(true));
    fillShows(shows);
    for (TileShelf* row : {&latest, &clips, &shows}) {
        SCOPED_TRACE(row->key());
        ASSERT_TRUE(showShelf(*row));
        QQuickItem* list = find("shelfRow_0");
        ASSERT_TRUE(list);
        const qreal before = list->height();
        // Along the whole row: never taller than its tallest tile, and never growing.
        qreal tallest = 0;
        for (int i = 0; i < 12; ++i) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 0));
            processEvents();
            const QString name =
                QStringLiteral("shelf%1_0_%2").arg(row->showsShows() ? "Show" : "Tile").arg(i);
            QQuickItem* tile = nullptr;
            for (QQuickItem* item : list->property("contentItem").value<QQuickItem*>()->childItems())
                if (item->objectName() == name)
                    tile = item;
            ASSERT_TRUE(tile) << name.toStdString();
            (void)window->grabWindow(); // lays the tile out
            tallest = std::max(tallest, tile->height());
            EXPECT_EQ(list->height(), before) << "the shelf grew at tile " << i;
        }
        // A tile just made may report a point more until its texts settle.
        EXPECT_NEAR(before, tallest, 1) << "room left under the tiles";
        delete std::exchange(root, nullptr); // before the shelf it shows
    }
}

TEST_F(TileShelfViewTest, ARecycledShelfComesBackWhereItsOwnRowWasLeft) {
    TileShelf harbour("harbour", true), ferry("ferry", true);
    fillShows(harbour);
    fillShows(ferry);
    ASSERT_TRUE(showShelf(harbour));
    QObject* view = root;
    QQuickItem* list = find("shelfRow_0");
    ASSERT_TRUE(list);
    const qreal start = list->property("contentX").toReal();
    list->setProperty("contentX", start + 500); // the viewer scrolls the first row sideways

    view->setProperty("row", QVariant::fromValue<QObject*>(&ferry));
    processEvents();
    EXPECT_EQ(list->property("contentX").toReal(), start) << "another row's place carried over";

    view->setProperty("row", QVariant::fromValue<QObject*>(&harbour));
    processEvents();
    EXPECT_EQ(list->property("contentX").toReal(), start + 500);
    delete std::exchange(root, nullptr); // before the shelves it shows
}

// A shelf the list keeps aside for reuse lets go of its tiles, and their pictures with them:
// it makes them again for whichever row it is reused for, its own included.
TEST_F(TileShelfViewTest, AShelfKeptForReuseHoldsNoTilesAndMakesThemAgainWhenReused) {
    QQuickItem* list = showShelvesHeldBack();
    ASSERT_TRUE(list);
    const auto shelfAt = [&](int row) {
        QQuickItem* shelf = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, shelf), Q_ARG(int, row));
        return shelf;
    };
    std::function<int(QQuickItem*)> tilesOf = [&](QQuickItem* item) {
        int count = item->objectName().startsWith(QLatin1String("shelfShow_")) ? 1 : 0;
        for (QQuickItem* child : item->childItems())
            count += tilesOf(child);
        return count;
    };
    // The tiles made, by the row their names give; each must lie in the shelf shown for that row
    // (or in the list's current shelf, which it keeps whatever the scroll).
    const auto tilesOutsideTheirShelf = [&] {
        int outside = 0;
        auto* current = list->property("currentItem").value<QQuickItem*>();
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            const QStringList name = item->objectName().split(QLatin1Char('_'));
            if (name.size() == 3 && name[0] == QLatin1String("shelfShow")) {
                QQuickItem* own = shelfAt(name[1].toInt());
                if (!(own && own->isAncestorOf(item)) && !(current && current->isAncestorOf(item)))
                    ++outside;
            }
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(list);
        return outside;
    };
    held.incubateFor(1000);
    processEvents();
    ASSERT_GT(tilesOf(list), 0);

    // Scrolled far down, the shelves first in sight are kept for reuse, and hold no tiles.
    list->setProperty("contentY", 3000);
    processEvents();
    held.incubateFor(1000);
    processEvents();
    ASSERT_EQ(shelfAt(1), nullptr) << "the second shelf is still in the list";
    EXPECT_EQ(tilesOutsideTheirShelf(), 0);

    // Back at the top, the second row has its tiles again.
    list->setProperty("contentY", 0);
    processEvents();
    held.incubateFor(1000);
    processEvents();
    ASSERT_NE(shelfAt(1), nullptr);
    EXPECT_EQ(tilesOutsideTheirShelf(), 0);
    EXPECT_GT(tilesOf(shelfAt(1)), 0) << "the second row has no tiles";
    delete std::exchange(root, nullptr);
    window.reset();
    engine.setIncubationController(nullptr);
}

/// What Qt says, at any level, of a delegate it could not finish.
std::vector<std::string>& unfinishedDelegates() {
    static std::vector<std::string> notes;
    return notes;
}
QtMessageHandler passedOn = nullptr;
void noteUnfinishedDelegates(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("during incubation")) ||
        message.contains(QLatin1String("Cannot create")))
        unfinishedDelegates().push_back(message.toStdString());
    passedOn(type, context, message);
}

// A list keeps the shelves scrolled out of it for reuse, and when it goes it lets them go to be
// deleted only later, some still making their tiles in the background. Those tiles would be made
// on inside a page that is gone, and given up half made. A shelf stops making them as it is let go.
TEST_F(TileShelfViewTest, AShelfLetGoByAListThatGoesStopsMakingItsTiles) {
    QQuickItem* list = showShelvesHeldBack();
    ASSERT_TRUE(list);
    ASSERT_GT(held.incubatingObjectCount(), 0) << "no tile made in the background";
    // Scrolled far down, the shelves first in sight wait for reuse with their tiles still to make.
    list->setProperty("contentY", 3000);
    processEvents();

    unfinishedDelegates().clear();
    passedOn = qInstallMessageHandler(noteUnfinishedDelegates);
    delete std::exchange(root, nullptr);
    held.incubateFor(1000);
    qInstallMessageHandler(passedOn);
    processEvents();
    for (const std::string& note : unfinishedDelegates())
        ADD_FAILURE() << note;
    EXPECT_EQ(held.incubatingObjectCount(), 0);
    window.reset();
    engine.setIncubationController(nullptr);
}

// Home's list makes the shelves past its edge in the background, one at a time. Its shelves may
// change as the page loads again, and the shelf under way may be one that goes: the list must not
// be left cancelling a shelf past its new end (a warning, which fails the test).
TEST_F(TileShelfViewTest, ShelvesThatGoWhileOneIsBeingMadeLeaveTheListSound) {
    QQuickItem* list = showShelvesHeldBack();
    ASSERT_TRUE(list);
    ASSERT_TRUE(testing::waitUntil([&] { return held.incubatingObjectCount() > 0; }, 3000));
    rows.setRows({shown[0]});
    held.incubateFor(1000);
    processEvents();
    EXPECT_EQ(list->property("count").toInt(), 1);
    // The list cancels what it is still making as it goes.
    delete std::exchange(root, nullptr);
    window.reset();
    engine.setIncubationController(nullptr);
}

} // namespace
} // namespace ostrel
