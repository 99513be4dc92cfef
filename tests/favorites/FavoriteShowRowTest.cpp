/*
 * Checks how one show's row picks its season, asks for that season's episodes and turns the answer
 * into tiles. A row is built from a show and a fake page source that records each request and
 * delivers episodes when the test calls answer, so the state between asking and answering can be
 * examined. ensureLoaded makes the first request; a later update asks again if the selected season
 * changes. One test builds its rows through the view model to check that answers reach the right
 * row.
 */
#include "FavoritesFakes.h"

#include "screens/favorites/FavoriteShowRow.h"
#include "screens/favorites/FavoritesViewModel.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using testing::show;

std::vector<std::string> tileIds(VideoTileListModel* tiles) {
    std::vector<std::string> ids;
    for (const auto& v : tiles->videos())
        ids.push_back(v->videoId());
    return ids;
}

TEST(FavoriteShowRowTest, ARowOpensOnTheNewestSeasonOrAClassicShowsFirst) {
    struct Case {
        // An empty optional is a season that came without a number, which differs from a show with
        // no seasons at all.
        std::vector<std::optional<std::int64_t>> seasons;
        bool classic;
        std::optional<std::int64_t> selected;
        std::vector<std::int64_t> numbers;
    };
    // Seasons 1, 3, 2 select 3 and list as 3, 2, 1; for a classic show they select 1 and list as
    // 1, 2, 3.
    const std::vector<Case> cases{
        {{1, 3, 2}, false, 3, {3, 2, 1}},
        {{1, 3, 2}, true, 1, {1, 2, 3}},
        {{std::nullopt}, false, std::nullopt, {1}}, // a season without a number counts as 1
    };
    testing::FakePages pages;
    for (const auto& c : cases) {
        FavoriteShow s = show("s", "s", c.seasons);
        s.isClassic = c.classic;
        FavoriteShowRow row(s, pages, nullptr, {});
        ASSERT_TRUE(row.selectedSeason());
        EXPECT_EQ(*row.selectedSeason(), c.selected);
        EXPECT_EQ(row.seasonNumbers(), c.numbers);
        row.ensureLoaded();
        ASSERT_FALSE(pages.requests.empty());
        // The fake is shared by the cases, so the last request is the current row's. For the
        // unnumbered season it carries no number, although the row lists it as 1.
        EXPECT_EQ(pages.requests.back().season, c.selected);
    }
}

TEST(FavoriteShowRowTest, AShowWithoutSeasonsOrTitleShowsItsTileForMoreAlone) {
    testing::LogCapture log;
    testing::FakePages pages;
    FavoriteShow bare;
    bare.id = "bare";
    FavoriteShowRow row(bare, pages, nullptr, {});
    EXPECT_EQ(row.displayTitle(), "");
    EXPECT_EQ(row.sortTitle(), "");
    EXPECT_FALSE(row.selectedSeason());
    EXPECT_TRUE(row.seasonNumbers().empty());
    row.ensureLoaded();
    // The second call must neither ask nor log again: the count below stays at one.
    row.ensureLoaded();
    EXPECT_TRUE(pages.requests.empty());
    EXPECT_EQ(row.tiles()->count(), 0);
    EXPECT_EQ(log.count("season change called but newSeason is nil.  show: "), 1);
}

TEST(FavoriteShowRowTest, EpisodesWaitUntilTheRowIsShownAndStopAtFive) {
    testing::FakePages pages;
    FavoriteShowRow row(show("s"), pages, nullptr, {});
    testing::SignalCount changes(&row, &FavoriteShowRow::tilesChanged);
    EXPECT_TRUE(pages.requests.empty()) << "nothing is asked before a view shows the row";
    row.ensureLoaded();
    // Eight episodes arrive: tiles 0 to 4 show them, index 5 gives null, and episodes() still
    // keeps all eight.
    pages.answer("s", 8);
    EXPECT_GT(changes.count(), 0) << "a view hears of its tiles";
    EXPECT_EQ(row.tileCount(), 5);
    ASSERT_TRUE(row.episodeTile(4));
    EXPECT_EQ(row.episodeTile(4)->subtitle(), "s-e4");
    EXPECT_EQ(row.episodeTile(5), nullptr);
    EXPECT_EQ(tileIds(row.tiles()), (std::vector<std::string>{"s-e0", "s-e1", "s-e2", "s-e3", "s-e4"}));
    EXPECT_EQ(row.episodes().videos().size(), 8u);
}

TEST(FavoriteShowRowTest, ATileAViewHoldsFollowsItsRowsEpisodes) {
    testing::FakePages pages;
    FavoriteShowRow row(show("s", "s", {1}), pages, nullptr, {});
    // This pointer is held across loading and the season change, so the row must refill the same
    // tile object, not replace it.
    FavoriteEpisodeTile* second = row.episodeTile(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->subtitle(), "") << "a tile asked for before its episode is empty";
    testing::SignalCount changes(second, &FavoriteEpisodeTile::changed);
    row.ensureLoaded();
    pages.answer("s", 3);
    EXPECT_EQ(second->subtitle(), "s-e1");
    EXPECT_EQ(changes.count(), 1);
    row.refreshTiles();
    EXPECT_EQ(changes.count(), 1) << "the same values tell views nothing";
    // A new season empties the row until its episodes come.
    FavoriteShow newSeason = show("s", "s", {1, 2});
    // Adding season 2 moves the selection on from 1. No answer follows, so the tile stays in its
    // empty state, where progress is -1.
    row.update(newSeason);
    EXPECT_EQ(second->subtitle(), "");
    EXPECT_EQ(second->progress(), -1);
}

TEST(FavoriteShowRowTest, EachRowShowsItsOwnShowsEpisodesWhicheverListAnswers) {
    testing::FakeLists lists;
    testing::FakePages pages;
    FavoritesViewModel model({lists, pages, nullptr, [] { return testing::user("u"); }});
    model.loadFavoriteShows(testing::user("u"));
    lists.answerShows({show("a"), show("b")});
    auto* a = model.shows()->at(0);
    auto* b = model.shows()->at(1);
    a->ensureLoaded();
    b->ensureLoaded();
    // Answered in the opposite order to the requests, so a row that took whichever answer came
    // first would show the wrong episodes.
    pages.answer("b", 2);
    EXPECT_EQ(a->tiles()->count(), 0);
    pages.answer("a", 3);
    EXPECT_EQ(tileIds(a->tiles()), (std::vector<std::string>{"a-e0", "a-e1", "a-e2"}));
    EXPECT_EQ(tileIds(b->tiles()), (std::vector<std::string>{"b-e0", "b-e1"}));
}

TEST(FavoriteShowRowTest, ANewSeasonLoadsTheRowAgainAndATitleChangeDoesNot) {
    testing::FakePages pages;
    FavoriteShowRow row(show("s", "s", {1}), pages, nullptr, {});
    row.ensureLoaded();
    pages.answer("s", 2);
    const auto asked = pages.requests.size();
    FavoriteShow renamed = show("s", "s", {1});
    renamed.shortTitle = "Renamed";
    // The season list is unchanged, so the selection stays at 1 and the two loaded tiles survive
    // the new title.
    row.update(renamed);
    EXPECT_EQ(row.displayTitle(), "Renamed");
    EXPECT_EQ(pages.requests.size(), asked);
    EXPECT_EQ(row.tiles()->count(), 2);
    FavoriteShow newSeason = renamed;
    newSeason.seasons = std::vector<std::optional<std::int64_t>>{1, 2};
    row.update(newSeason);
    EXPECT_GT(pages.requests.size(), asked);
    EXPECT_EQ(pages.requests.back().season, 2);
}

} // namespace
} // namespace ostrel
