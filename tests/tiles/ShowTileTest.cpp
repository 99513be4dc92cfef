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

SharedShowTile shared(const char* name) {
    return std::make_shared<const ShowTile>(*makeShowTile(fields(name)));
}

std::vector<std::string> rowNames(const ShowTileListModel& model) {
    std::vector<std::string> out;
    for (int row = 0; row < model.rowCount(); ++row)
        if (const ShowTile* tile = model.tileAt(row))
            out.push_back(tile->name);
    return out;
}

using Names = std::vector<std::string>;

TEST(ShowTileListTest, RemembersHowFarItStayedAsItWas) {
    ShowTileList list;
    for (const char* name : {"A", "B", "C", "D"})
        list.append(shared(name));
    const auto seen = list.revision();
    EXPECT_EQ(list.unchangedSince(seen), SIZE_MAX) << "nothing changed";
    list.append(shared("E"));
    EXPECT_EQ(list.unchangedSince(seen), SIZE_MAX) << "an append leaves every earlier tile in place";
    list.eraseIf([](const ShowTile& t) { return t.name == "C" || t.name == "E"; });
    EXPECT_EQ(list.unchangedSince(seen), 2u);
    const auto later = list.revision();
    list.eraseIf([](const ShowTile& t) { return t.name == "none"; });
    EXPECT_EQ(list.revision(), later) << "an erase that found nothing is no change";
    list.eraseIf([](const ShowTile& t) { return t.name == "A"; });
    EXPECT_EQ(list.unchangedSince(later), 0u);
    EXPECT_EQ(list.unchangedSince(seen), 0u) << "the earliest change since counts";
    EXPECT_EQ(list.unchangedSince(list.revision() + 1), 0u) << "a revision it never had tells nothing";
    // Past what it remembers, it tells nothing either.
    const auto old = list.revision();
    for (int i = 0; i < 100; ++i) {
        list.append(shared("X"));
        list.eraseIf([](const ShowTile& t) { return t.name == "X"; });
    }
    EXPECT_EQ(list.unchangedSince(old), 0u);
    EXPECT_NE(ShowTileList().identity(), list.identity());
}

// The grid follows the view model's lists: the shows it shows are the lists' own tiles, a list
// that grew adds rows without refreshing those before, and one that changed inside refreshes
// from there, whichever list the grid followed in between.
TEST(ShowTileListModelTest, FollowsAListSharingItsTilesAndRefreshingOnlyWhatItChanged) {
    ShowTileList all, other;
    for (const char* name : {"A", "B", "C"})
        all.append(shared(name));
    ShowTileListModel model;
    model.setTiles(all);
    EXPECT_EQ(model.tileAt(1), all.entries()[1].get());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    all.append(shared("D"));
    model.setTiles(all);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 3);
    // B is delivered again: it moves to the end, and the rows from its old place on refresh.
    all.eraseIf([](const ShowTile& t) { return t.name == "B"; });
    all.append(shared("B"));
    model.setTiles(all, true);
    EXPECT_EQ(rowNames(model), (Names{"A", "C", "D", "B"}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2) << "the live tile stands first";
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 4);
    // Another list of the same length, then the first again after it changed at its top.
    for (const char* name : {"P", "Q", "R", "S"})
        other.append(shared(name));
    model.setTiles(other, true);
    EXPECT_EQ(rowNames(model), (Names{"P", "Q", "R", "S"}));
    all.eraseIf([](const ShowTile& t) { return t.name == "A"; });
    all.append(shared("A"));
    model.setTiles(all, true);
    EXPECT_EQ(rowNames(model), (Names{"C", "D", "B", "A"}));
    for (int row = 1; row < model.rowCount(); ++row)
        EXPECT_EQ(model.tileAt(row), all.entries()[row - 1].get());
    // Plain tiles leave nothing to follow: the list's next change is compared whole.
    model.setTiles(std::vector<ShowTile>{*makeShowTile(fields("C"))});
    model.setTiles(all);
    EXPECT_EQ(rowNames(model), (Names{"C", "D", "B", "A"}));
}

} // namespace
} // namespace ostrel
