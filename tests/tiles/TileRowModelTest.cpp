/*
 * Tests the model that groups a flat list of show tiles into rows of a set number of columns. The
 * first tests change the source list or the columns and compare the resulting rows and the signals
 * sent, since views depend on rows being refreshed in place instead of reset. The last one puts
 * the model under a real ListView and takes rows away while the view is still creating one. Small
 * helpers build the tiles and boil each row down to a short string.
 */
#include "../ui/QmlFixture.h"
#include "support/HeldIncubation.h"

#include "ui/tiles/ShowTileModel.h"
#include "ui/tiles/TileRowModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

std::vector<ShowTile> tiles(std::initializer_list<const char*> names) {
    std::vector<ShowTile> list;
    for (const char* name : names) {
        ShowTile tile;
        tile.id = std::string("id-") + name;
        tile.name = name;
        tile.sortTitle = name;
        list.push_back(tile);
    }
    return list;
}

std::vector<ShowTile> numbered(int count) {
    std::vector<ShowTile> list;
    for (int i = 0; i < count; ++i) {
        ShowTile tile;
        tile.id = "id-" + std::to_string(i);
        tile.name = tile.sortTitle = "Show " + std::to_string(i);
        list.push_back(tile);
    }
    return list;
}

/// The names in each row, "-" for the live tile.
std::vector<std::string> rowNames(const TileRowModel& rows) {
    // Reads through the role a delegate would use and joins the names without a separator, so a
    // row of A and B gives "AB" and a live tile followed by A gives "-A".
    std::vector<std::string> names;
    for (int row = 0; row < rows.rowCount(); ++row) {
        std::string line;
        for (const QVariant& tile : rows.data(rows.index(row), TileRowModel::TilesRole).toList()) {
            const QVariantMap values = tile.toMap();
            line += values.value(QStringLiteral("isLive")).toBool()
                        ? "-"
                        : values.value(QStringLiteral("name")).toString().toStdString();
        }
        names.push_back(line);
    }
    return names;
}

TEST(TileRowModelTest, LaysTheTilesOutInRowsWithTheirRolesAndIndex) {
    ShowTileListModel source;
    source.setTiles(tiles({"A", "B", "C", "D", "E"}));
    TileRowModel rows;
    rows.setColumns(2);
    rows.setSource(&source);
    EXPECT_EQ(rowNames(rows), (std::vector<std::string>{"AB", "CD", "E"}));
    // The third row holds E alone. Its index is the place in the source, 2 * 2 + 0 = 4, not its
    // place within the row.
    const QVariantMap last = rows.data(rows.index(2), TileRowModel::TilesRole).toList().at(0).toMap();
    EXPECT_EQ(last.value(QStringLiteral("index")).toInt(), 4);
    EXPECT_EQ(last.value(QStringLiteral("urlAlias")),
              source.data(source.index(4), ShowTileListModel::AliasRole));

    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    // A new column count moves tiles between rows, so here a single reset is expected, unlike when
    // the list itself changes.
    rows.setColumns(3);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(rowNames(rows), (std::vector<std::string>{"ABC", "DE"}));
}

// Rows keep their place as the list changes: the rows from the first changed tile on are
// refreshed, and rows come and go only at the end.
TEST(TileRowModelTest, FollowsTheListByRowWithoutReset) {
    struct Case {
        const char* what;
        std::vector<ShowTile> next;
        bool live;
        std::vector<std::string> rows;
        int firstChanged, lastChanged; // -1: no row changed
        int inserted, removed;
    };
    // Each case starts from AB, CD, E. Seven tiles need four rows, so row 2 turns from E into EF
    // and one row is added. The live tile pushes every tile on by one, yet six cells still fit
    // three rows: all three refresh and none is added.
    const std::vector<Case> cases{
        {"the short row filled and a row added",
         tiles({"A", "B", "C", "D", "E", "F", "G"}),
         false,
         {"AB", "CD", "EF", "G"},
         2,
         2,
         1,
         0},
        {"one tile changed", tiles({"A", "B", "X", "D", "E"}), false, {"AB", "XD", "E"}, 1, 1, 0, 0},
        {"the live tile arrives first",
         tiles({"A", "B", "C", "D", "E"}),
         true,
         {"-A", "BC", "DE"},
         0,
         2,
         0,
         0},
        {"tiles gone from the end", tiles({"A", "B"}), false, {"AB"}, -1, -1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowTileListModel source;
        source.setTiles(tiles({"A", "B", "C", "D", "E"}));
        TileRowModel rows;
        rows.setColumns(2);
        rows.setSource(&source);
        // The spies are attached after the first fill, so they count only what the change under
        // test sends.
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        source.setTiles(c.next, c.live);
        EXPECT_EQ(rowNames(rows), c.rows);
        EXPECT_EQ(reset.count(), 0);
        // Folds however many dataChanged signals arrive into one span of rows; -1 remains when
        // there were none.
        int first = -1, last = -1;
        for (const auto& signal : changed) {
            const int from = signal[0].toModelIndex().row(), to = signal[1].toModelIndex().row();
            first = first < 0 ? from : std::min(first, from);
            last = std::max(last, to);
        }
        EXPECT_EQ(first, c.firstChanged);
        EXPECT_EQ(last, c.lastChanged);
        int added = 0, gone = 0;
        // Arguments 1 and 2 are the first and last row, both included, hence the added one.
        for (const auto& signal : inserted)
            added += signal[2].toInt() - signal[1].toInt() + 1;
        for (const auto& signal : removed)
            gone += signal[2].toInt() - signal[1].toInt() + 1;
        EXPECT_EQ(added, c.inserted);
        EXPECT_EQ(gone, c.removed);
    }
}

using testing::HeldIncubation;

using TileRowViewTest = testing::QmlFixture;

// A list view makes the rows past its edge one at a time, asynchronously. The row it is making
// may go as the columns change (a rotation) or the list narrows, and the view must not be left
// cancelling a row past the new end (a warning, which fails the test).
TEST_F(TileRowViewTest, RowsGoWhileTheViewIsStillMakingOne) {
    struct Case {
        const char* what;
        int columns;
        int tiles;
    };
    // Both cases shrink ten rows to seven, by different routes: 28 tiles in four columns make
    // exactly 7, and 20 tiles in three columns make 6 full rows and one of two tiles.
    for (const Case& c : {Case{"a column more", 4, 28}, Case{"fewer tiles", 3, 20}}) {
        SCOPED_TRACE(c.what);
        HeldIncubation held;
        // Takes over the engine's asynchronous creation, so that a row begun by the view stays
        // unfinished until incubateFor is called below.
        engine.setIncubationController(&held);
        ShowTileListModel source;
        source.setTiles(numbered(28));
        // Ten rows of three: nine in sight, the tenth made beyond the edge.
        QQuickItem* view = show(R"(
            import QtQuick
            import Ostrel.Tiles
            ListView {
                property alias source: rows.source
                property alias columns: rows.columns
                property alias rows: rows
                cacheBuffer: 400
                model: TileRowModel { id: rows; columns: 3 }
                delegate: Item { required property var tiles; width: 300; height: 50 }
            }
        )",
                                QSize(300, 420));
        ASSERT_TRUE(view);
        // Row ten starts at 9 * 50 = 450, past the view's height of 420 but within its cache
        // buffer of 400, so it is created asynchronously.
        view->setProperty("source", QVariant::fromValue(static_cast<QAbstractItemModel*>(&source)));
        // Without this wait the rows could go before the view had begun one, and the case would
        // pass without testing anything.
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.incubatingObjectCount() > 0; }, 3000));
        QAbstractItemModelTester tester(view->property("rows").value<QAbstractItemModel*>(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        // Three is the starting column count, so a case that keeps it changes the tiles instead.
        if (c.columns != 3)
            view->setProperty("columns", c.columns);
        else
            source.setTiles(numbered(c.tiles));
        // Creation may go on only now, after the rows have gone, so that trouble with the
        // half-made row shows up here.
        held.incubateFor(1000);
        processEvents();
        EXPECT_EQ(view->property("count").toInt(), 7);
        // The view cancels what it is still making as it goes.
        delete std::exchange(root, nullptr);
        window.reset();
    }
}

} // namespace
} // namespace ostrel
