#include "ui/tiles/ShowTileModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

ShowFields fields(const char* name) {
    ShowFields show;
    show.id = std::string("id-") + name;
    show.name = name;
    show.sortTitle = name;
    show.hasImage = true;
    show.wideImageText = "https://img.example/a.jpg";
    return show;
}

TEST(ShowTileTest, TileNeedsIdNameAndSortTitle) {
    EXPECT_TRUE(makeShowTile(fields("A")));
    auto noSort = fields("A");
    noSort.sortTitle.reset();
    EXPECT_FALSE(makeShowTile(noSort));
    auto noId = fields("A");
    noId.id.reset();
    EXPECT_FALSE(makeShowTile(noId));
}

TEST(ShowTileTest, HighlightOnlyForOneAndTuneInNeverAbsent) {
    auto show = fields("A");
    show.applyHighlight = 2;
    EXPECT_FALSE(makeShowTile(show)->applyHighlight);
    show.applyHighlight = 1;
    EXPECT_TRUE(makeShowTile(show)->applyHighlight);
    EXPECT_EQ(makeShowTile(show)->appTuneIn, "");
    show.wideImageText = "http://a b/%zz";
    EXPECT_FALSE(makeShowTile(show)->thumbnailUrl);
    show.hasImage = false;
    EXPECT_TRUE(makeShowTile(show));
}

TEST(ShowTileTest, EqualAsTheSameShowOrderedBySortTitle) {
    auto a = *makeShowTile(fields("Zed"));
    auto b = *makeShowTile(fields("apple"));
    EXPECT_TRUE(a < b);
    auto c = a;
    c.sortTitle = "other";
    EXPECT_EQ(a, c);
    // A show is its alias: another show of the same title is another tile.
    auto first = fields("Zed");
    first.urlAlias = "zed";
    auto second = first;
    second.urlAlias = "zed-2";
    EXPECT_NE(*makeShowTile(first), *makeShowTile(second));
    second.name = "Zed again";
    second.urlAlias = "zed";
    EXPECT_EQ(*makeShowTile(first), *makeShowTile(second));
}

TEST(ShowTileListModelTest, TheLiveTileComesAndGoesAsTheFirstRowAndShowsUpdateByRow) {
    ShowTileListModel model;
    model.setTiles({*makeShowTile(fields("A")), *makeShowTile(fields("B"))});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setTiles({*makeShowTile(fields("A")), *makeShowTile(fields("C"))});
    EXPECT_EQ(changed.count(), 1);
    // A view scrolled down the list stays where it is when the live tile arrives.
    model.setTiles({*makeShowTile(fields("A")), *makeShowTile(fields("C")), *makeShowTile(fields("D"))},
                   true);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);
    EXPECT_EQ(inserted[1][1].toInt(), 3);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(model.data(model.index(0), ShowTileListModel::IsLiveRole).toBool());
    EXPECT_EQ(model.tileAt(0), nullptr);
    EXPECT_EQ(model.tileAt(1)->name, "A");
    EXPECT_EQ(model.tileAt(3)->name, "D");
    model.setTiles({*makeShowTile(fields("A"))}, false);
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.tileAt(0)->name, "A");
    EXPECT_EQ(reset.count(), 0);
}

} // namespace
} // namespace ostrel
