/*
 * Tests the sort order of favorite shows and how the view model keeps its two lists through loads,
 * changes of viewer, failures and removals. The fake lists hold each load and removal until the
 * test answers, so late answers, reloads and removals can be interleaved step by step. A removal
 * leaves the model's list at once; whether it stays gone depends on whether the store then
 * confirms or refuses it. Show removals also run one at a time, governed by a hold that the caller
 * keeps.
 */
#include "FavoritesFakes.h"

#include "screens/favorites/FavoriteShowOrder.h"
#include "screens/favorites/FavoritesViewModel.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using testing::show;
using testing::user;
using testing::video;

std::vector<std::string> showIds(FavoriteShowListModel* shows) {
    std::vector<std::string> ids;
    for (const auto& row : shows->rows())
        ids.push_back(row->showId());
    return ids;
}

std::vector<std::string> tileIds(VideoTileListModel* tiles) {
    std::vector<std::string> ids;
    for (const auto& v : tiles->videos())
        ids.push_back(v->videoId());
    return ids;
}

// The number in each id is the video's place in the list, which lets a test work out an index from
// an id.
std::vector<VideoItem> videos(int count) {
    std::vector<VideoItem> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(video("v" + std::to_string(i)));
    return out;
}

class FavoritesViewModelTest : public ::testing::Test {
protected:
    FavoritesViewModel::Sources sources() {
        // The viewer is read through the fixture when the model asks, so changing or resetting
        // `current` reaches a model that already exists.
        return {lists, pages, nullptr, [this] { return current; }};
    }
    testing::FakeLists lists;
    testing::FakePages pages;
    std::optional<UserIdState> current = user("u1");
    // Declared last because `sources()` uses the three members above, which must be constructed
    // first and destroyed later.
    FavoritesViewModel model{sources()};
};

TEST(FavoriteShowOrderTest, AsciiTitlesGoInByteOrderAndOthersByCollation) {
    struct Case {
        std::vector<QString> titles;
        // Holds indices into `titles` in display order. For "b", "A", "a", "" the result 3, 1, 2,
        // 0 reads: the empty title, "A", "a", "b".
        std::vector<int> order;
    };
    const std::vector<Case> cases{
        {{"b", "A", "a", ""}, {3, 1, 2, 0}},        // no title first, capitals before small letters
        {{"Zeta", "alpha"}, {0, 1}},                // byte order, not dictionary order
        {{"Pier", "Öresund", "Ostsee"}, {1, 2, 0}}, // collation once a title is not ASCII
        {{"same", "other", "same"}, {1, 0, 2}},     // equal titles keep their order
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderedBySortTitle(c.titles), c.order) << c.titles.front().toStdString();
}

TEST(FavoriteShowOrderTest, TitlesThatTheRuleCannotOrderStillComeBackWhole) {
    // "Zeta" < "alpha" by bytes, "alpha" < "Émile" and "Émile" < "Zeta" by collation: a cycle.
    const std::vector<QString> titles{"Émile", "Zeta", "alpha", "Émile", "Zeta", "alpha", "b"};
    // A rule with a cycle is no valid ordering for `std::sort`, whose behaviour would then be
    // undefined. What is promised for such titles is just that each index comes back exactly once.
    auto order = orderedBySortTitle(titles);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(FavoritesViewModelTest, ShowsComeInSortTitleOrderOncePerShowAndOnlyWithAnId) {
    testing::SignalCount updated(&model, &FavoritesViewModel::didUpdateViewModel);
    model.loadFavoriteShows(current);
    ASSERT_EQ(lists.showRequests.size(), 1u);
    // Six shows go in and four come out: the second "s-b" is a duplicate and the last has no id.
    // The rest sort by title as "", "A", "a", "b".
    lists.answerShows({show("s-b", "b"), show("s-A", "A"), show("s-a", "a"), show("s-none", ""),
                       show("s-b", "b"), show("", "0 first")});
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"s-none", "s-A", "s-a", "s-b"}));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_TRUE(model.hasFavoriteShows());
}

TEST_F(FavoritesViewModelTest, AReloadKeepsTheRowsOfShowsThatStayAndMovesOnlyWhatChanged) {
    model.loadFavoriteShows(current);
    lists.answerShows({show("a"), show("b"), show("c")});
    // Kept to compare addresses later: the row object itself has to survive the reloads, not just
    // a row with the same id.
    FavoriteShowRow* b = model.shows()->at(1);
    testing::SignalCount inserted(model.shows(), &QAbstractItemModel::rowsInserted);
    testing::SignalCount removed(model.shows(), &QAbstractItemModel::rowsRemoved);
    testing::SignalCount moved(model.shows(), &QAbstractItemModel::rowsMoved);
    model.loadFavoriteShows(current);
    lists.answerShows({show("a"), show("b"), show("c")});
    EXPECT_EQ(model.shows()->at(1), b) << "an unchanged reload rebuilds nothing";
    EXPECT_EQ(inserted.count() + removed.count() + moved.count(), 0);

    // "c" renamed to sort first, "a" gone, "d" new.
    model.loadFavoriteShows(current);
    // The sort title "0" comes before "b" in byte order, so "c" goes from last to first while "b"
    // keeps its row.
    lists.answerShows({show("b"), show("c", "0"), show("d")});
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"c", "b", "d"}));
    EXPECT_EQ(model.shows()->at(1), b);
    // Just "a" is removed and just "d" inserted. Were "c" taken out and put in again instead of
    // moved, both counts would be 2.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
}

TEST_F(FavoritesViewModelTest, NoViewerEmptiesBothListsWithoutAsking) {
    // One call that loads both lists for the viewer, which accounts for the single request of each
    // kind counted at the end.
    model.didChangeUserID(current);
    lists.answerEpisodes(videos(2));
    lists.answerShows({show("a")});
    testing::SignalCount updated(&model, &FavoritesViewModel::didUpdateViewModel);
    model.loadContinueWatchingVideos(std::nullopt);
    model.loadFavoriteShows(std::nullopt);
    EXPECT_FALSE(model.hasContent());
    EXPECT_EQ(model.continueWatchingTiles()->count(), 0);
    EXPECT_EQ(lists.episodeRequests.size(), 1u);
    EXPECT_EQ(lists.showRequests.size(), 1u);
}

TEST_F(FavoritesViewModelTest, AnotherViewerStartsEmptyAndTheFormerViewersAnswersAreDropped) {
    model.didChangeUserID(user("u1"));
    lists.answerEpisodes(videos(3));
    lists.answerShows({show("mine")});
    // A second load for u1 is on its way when u2 arrives.
    model.didChangeUserID(user("u1"));
    current = user("u2");
    model.didChangeUserID(current);
    EXPECT_FALSE(model.hasContent()) << "nothing of u1 shows while u2's lists are on their way";
    // Requests 0 and 1 were made for u1 and request 2 for u2, so index 1 is u1's second load,
    // still unanswered when the viewer changed.
    lists.answerEpisodes(videos(1), 1);
    lists.answerShows({show("theirs")}, 1);
    EXPECT_FALSE(model.hasContent()) << "late answers for u1 are dropped";
    // Without an index the newest request is answered, here u2's own.
    lists.answerEpisodes({video("u2-video")});
    lists.answerShows({show("u2-show")});
    EXPECT_EQ(tileIds(model.continueWatchingTiles()), (std::vector<std::string>{"u2-video"}));
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"u2-show"}));
}

TEST_F(FavoritesViewModelTest, AnOlderLoadsAnswerIsDroppedOnceANewerOneWasAsked) {
    model.loadFavoriteShows(current);
    model.loadFavoriteShows(current);
    // The second load is answered first. The first load's answer then arrives last but must not
    // replace the newer list.
    lists.answerShows({show("newer")}, 1);
    lists.answerShows({show("older")}, 0);
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"newer"}));
}

TEST_F(FavoritesViewModelTest, AFailedLoadKeepsTheListAndOnlyTheFavouritesSayItFailed) {
    model.didChangeUserID(current);
    lists.answerEpisodes(videos(2));
    lists.answerShows({show("a")});
    testing::LogCapture log;
    std::vector<std::string> order;
    std::optional<ErrorCode> told;
    QObject::connect(&model, &FavoritesViewModel::didFailToUpdateViewModel, [&](const AppError& error) {
        // The handler looks at the log while it is being called: "log" would mean the line was
        // written before the signal, "delegate" that it was not there yet.
        order.push_back(log.contains("error getting favorites for favorites page") ? "log" : "delegate");
        told = error.code();
    });
    model.didChangeUserID(current);
    // The fake has a helper for failing the shows only, so the episodes' callback is called with
    // the error directly.
    lists.episodeRequests.back().episodes(
        AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "watches"));
    lists.failShows("favorites");
    // Both loads failed but there is a single entry, since a failed continue-watching load is
    // logged without the signal.
    EXPECT_EQ(order, (std::vector<std::string>{"delegate"})) << "told before the line is logged, once";
    EXPECT_EQ(told, AllErrorDefinitions::serviceNoData.code) << "the load's own error is handed on";
    EXPECT_TRUE(log.contains("FavoritesViewModel: error getting continue watching list: "));
    EXPECT_TRUE(log.contains("FavoritesViewModel: error getting favorites for favorites page: "));
    // The two videos and the show of the first load are still there after both failures.
    EXPECT_EQ(model.continueWatchingTiles()->count(), 2);
    EXPECT_EQ(model.shows()->count(), 1);
}

TEST_F(FavoritesViewModelTest, TheStateFollowsTheListsAndAFailedLoadNeverMakesItFailed) {
    testing::SignalCount changes(&model, &FavoritesViewModel::stateChanged);
    EXPECT_EQ(model.state(), ContentState::Empty) << "nothing asked yet";
    model.didChangeUserID(current);
    EXPECT_EQ(model.state(), ContentState::Loading);
    lists.answerEpisodes({});
    EXPECT_EQ(model.state(), ContentState::Loading) << "the favourites are still on their way";
    lists.answerShows({show("a")});
    EXPECT_EQ(model.state(), ContentState::Ready);
    // From Empty to Loading and from Loading to Ready; the answer for the episodes alone changes
    // nothing.
    EXPECT_EQ(changes.count(), 2);

    model.didChangeUserID(current);
    EXPECT_EQ(model.state(), ContentState::Ready) << "a reload keeps what is shown";
    lists.episodeRequests.back().episodes(AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "w"));
    lists.failShows("favorites");
    EXPECT_EQ(model.state(), ContentState::Ready) << "failed loads keep what the screen showed";

    current = user("u2");
    model.didChangeUserID(current);
    EXPECT_EQ(model.state(), ContentState::Loading) << "a new viewer's lists are on their way";
    lists.episodeRequests.back().episodes(AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "w"));
    lists.failShows("favorites");
    EXPECT_EQ(model.state(), ContentState::Empty) << "nothing to show, and no failed view";
    // The new viewer adds two changes, to Loading and then to Empty. The reload and the failures
    // for u1 added none.
    EXPECT_EQ(changes.count(), 4) << "told once per change";
}

TEST_F(FavoritesViewModelTest, ContinueWatchingShowsTenAndTheNextTakesTheLastPlaceWhenOneGoes) {
    struct Case {
        // `videos` is the length of the whole list, while `tilesAfter` and `lastAfter` describe
        // the strip, which shows ten at most.
        int videos;
        std::string removed;
        int tilesAfter;
        std::optional<std::string> lastAfter;
    };
    const std::vector<Case> cases{
        {12, "v3", 10, "v10"}, // the eleventh moves up into the tenth place
        {10, "v3", 9, "v9"},   // nothing waits behind the tenth
        {12, "v11", 10, "v9"}, // a video beyond the strip leaves the tiles alone
        {1, "v0", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case gets its own model, but `lists` is shared; the answer reaches this model
        // because its request is the newest.
        FavoritesViewModel m(sources());
        m.loadContinueWatchingVideos(current);
        lists.answerEpisodes(videos(c.videos));
        auto* tiles = m.continueWatchingTiles();
        ASSERT_EQ(tiles->count(), std::min(c.videos, 10));
        std::vector<int> removedRows;
        QObject::connect(tiles, &QAbstractItemModel::rowsRemoved,
                         [&](const QModelIndex&, int first, int) { removedRows.push_back(first); });
        const auto index = m.removeEpisodeFromContinueWatchingList(c.removed);
        ASSERT_TRUE(index) << c.removed;
        // The returned index is the place in the whole list, not in the strip: removing "v11"
        // gives 11 though there are ten tiles.
        EXPECT_EQ(*index, std::stoi(c.removed.substr(1)));
        EXPECT_EQ(tiles->count(), c.tilesAfter) << c.videos;
        if (c.lastAfter) {
            // With twelve videos and "v3" removed, the strip holds v0 to v2 and v4 to v10: still
            // ten, with "v10" last.
            EXPECT_EQ(tiles->at(tiles->count() - 1)->videoId(), *c.lastAfter) << c.videos;
        }
        if (*index < 10) {
            // Exactly one removal at the tile's own place. A rebuilt strip would report other
            // rows, or none, and the view could not animate the right tile.
            EXPECT_EQ(removedRows, std::vector<int>{*index}) << "the tile itself goes, by its place";
        } else {
            EXPECT_TRUE(removedRows.empty());
        }
        // The whole list loses one video even where the number of tiles stays at ten.
        EXPECT_EQ(static_cast<int>(m.continueWatchingEpisodes().size()), c.videos - 1);
    }
}

TEST_F(FavoritesViewModelTest, AVideoNotOnTheListOrWithoutAWatchRemovesNothing) {
    model.loadContinueWatchingVideos(current);
    lists.answerEpisodes(videos(2));
    // "v1" is still on the model's list but the source now declines its removal, so the tile has
    // to stay.
    lists.watched.erase("v1");
    EXPECT_FALSE(model.removeEpisodeFromContinueWatchingList("nowhere"));
    EXPECT_FALSE(model.removeEpisodeFromContinueWatchingList("v1"));
    EXPECT_TRUE(lists.takenOff.empty());
    // "v0" is listed and watched, so the missing viewer is the one reason for this refusal.
    current.reset();
    EXPECT_FALSE(model.removeEpisodeFromContinueWatchingList("v0"));
    EXPECT_EQ(model.continueWatchingTiles()->count(), 2);
}

TEST_F(FavoritesViewModelTest, WhatTheViewerRemovedStaysOutOfAReloadReadBeforeTheRemovalWasStored) {
    model.didChangeUserID(current);
    lists.answerEpisodes(videos(3));
    lists.answerShows({show("a"), show("b")});
    ASSERT_TRUE(model.removeEpisodeFromContinueWatchingList("v1"));
    // The result is kept in a variable because it carries the hold; dropping it would end the hold
    // at once.
    auto removal = model.removeShow("a");
    ASSERT_EQ(removal.outcome, ShowRemoval::Outcome::removed);
    // A reload mid-animation, read from a store that does not have the removals yet.
    model.didChangeUserID(current);
    lists.answerEpisodes(videos(3));
    lists.answerShows({show("a"), show("b")});
    // Both answers still list "v1" and "a", so it is the model that filters out what it has
    // removed but not yet seen stored.
    EXPECT_EQ(tileIds(model.continueWatchingTiles()), (std::vector<std::string>{"v0", "v2"}));
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"b"}));
    // Once stored, the store's own answer holds.
    for (auto& stored : lists.stored)
        stored();
    model.didChangeUserID(current);
    // The confirmation ended the filtering for "a". When the store lists it again, as after a new
    // favourite, the row returns.
    lists.answerShows({show("a"), show("b")});
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FavoritesViewModelTest, OneShowRemovalRunsAtATimeUntilItsHoldIsLetGo) {
    testing::LogCapture log;
    model.loadFavoriteShows(current);
    lists.answerShows({show("c"), show("a"), show("b")});
    auto first = model.removeShow("b");
    ASSERT_EQ(first.outcome, ShowRemoval::Outcome::removed);
    // The answer came as c, a, b but shows sort by title, so "b" stands between "a" and "c".
    EXPECT_EQ(first.index, 1) << "its place in display order";
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(model.canRemoveShow());
    // "a" is a favourite with a row of its own; it is refused solely because the hold of "b" is
    // still there, and its row stays.
    EXPECT_EQ(model.removeShow("a").outcome, ShowRemoval::Outcome::refused);
    EXPECT_EQ(model.shows()->count(), 2);
    first.hold.reset(); // the screen went before its animation ended
    EXPECT_TRUE(model.canRemoveShow());
    auto second = model.removeShow("a");
    EXPECT_EQ(second.outcome, ShowRemoval::Outcome::removed);
    // The hold ends in either of two ways: by being destroyed, as with the first removal, or by
    // being released while its object lives on.
    second.hold->release();
    EXPECT_TRUE(model.canRemoveShow());

    // Stored, then refused by the server: logged, not undone.
    lists.stored.back()();
    // The last entries of `stored` and `failures` both belong to "a". As the store confirmed
    // first, the failure no longer brings the row back.
    lists.failures.back()(AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "refused"));
    EXPECT_TRUE(log.contains("ShowFavoritesViewModel: Failed to remove 'a' as favorite: "));
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"c"}));
}

TEST_F(FavoritesViewModelTest, ARemovalTheStoreRefusedComesBackAndOneItStoredStaysGone) {
    testing::LogCapture log;
    const auto refused = AllErrorDefinitions::dataModelError.makeError(std::nullopt, "refused");
    model.didChangeUserID(current);
    lists.answerEpisodes(videos(3));
    lists.answerShows({show("a"), show("b"), show("c")});
    // Counts taken before the removals, so that any further load can be put down to a failure.
    const size_t episodeReads = lists.episodeRequests.size(), showReads = lists.showRequests.size();

    // The upload fails after the store took the removal: the store no longer lists them, and
    // nothing is read again.
    ASSERT_TRUE(model.removeEpisodeFromContinueWatchingList("v0"));
    auto uploaded = model.removeShow("a");
    ASSERT_EQ(uploaded.outcome, ShowRemoval::Outcome::removed);
    // Ends the hold so that "b" can be removed further down; it has no bearing on what the store
    // does with "a".
    uploaded.hold->release();
    // The confirmations run before the failures below, and that order is what marks these removals
    // as stored.
    for (auto& stored : lists.stored)
        stored();
    for (auto& failed : lists.failures)
        failed(refused);
    EXPECT_EQ(lists.episodeRequests.size(), episodeReads);
    EXPECT_EQ(lists.showRequests.size(), showReads);

    // The store refuses: the video and the favourite stand, so the screen reads them back.
    ASSERT_TRUE(model.removeEpisodeFromContinueWatchingList("v1"));
    auto kept = model.removeShow("b");
    ASSERT_EQ(kept.outcome, ShowRemoval::Outcome::removed);
    EXPECT_EQ(tileIds(model.continueWatchingTiles()), (std::vector<std::string>{"v2"}));
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"c"}));
    // Callbacks 0 and 1 belong to "v0" and "a", so 2 is "v1" and 3 is "b". Neither was confirmed
    // first, so each failure starts one new load of its own list.
    lists.failures.at(2)(refused);
    lists.failures.at(3)(refused);
    ASSERT_EQ(lists.episodeRequests.size(), episodeReads + 1);
    ASSERT_EQ(lists.showRequests.size(), showReads + 1);
    // What the store would give now: "v0" and "a" are gone for good, while the refused "v1" and
    // "b" are still there.
    lists.answerEpisodes({video("v1"), video("v2")});
    lists.answerShows({show("b"), show("c")});
    // "v1" and "b" are shown again, so the refusal also ended the filtering that keeps removed
    // items out of a reload.
    EXPECT_EQ(tileIds(model.continueWatchingTiles()), (std::vector<std::string>{"v1", "v2"}));
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(log.contains("ShowFavoritesViewModel: Failed to remove 'v1' from Continue Watching List: "));
    EXPECT_TRUE(log.contains("ShowFavoritesViewModel: Failed to remove 'b' as favorite: "));
}

TEST_F(FavoritesViewModelTest, ARemovalRefusedAfterTheModelHasGoneIsLoggedAndReadsNothing) {
    testing::LogCapture log;
    // A model of the test's own, since the fixture's cannot be destroyed before the test ends.
    auto gone = std::make_unique<FavoritesViewModel>(sources());
    gone->didChangeUserID(current);
    lists.answerEpisodes(videos(2));
    lists.answerShows({show("a"), show("b")});
    ASSERT_TRUE(gone->removeEpisodeFromContinueWatchingList("v0"));
    // `removal` lives to the end of the test, so its hold is let go after the model has gone.
    auto removal = gone->removeShow("a");
    ASSERT_EQ(removal.outcome, ShowRemoval::Outcome::removed);
    const size_t episodeReads = lists.episodeRequests.size(), showReads = lists.showRequests.size();
    // The failure callbacks are kept in `lists` and outlive the model; called afterwards they may
    // still log, but must not reach into it.
    gone.reset();
    for (auto& failed : lists.failures)
        failed(AllErrorDefinitions::dataModelError.makeError(std::nullopt, "refused"));
    EXPECT_EQ(lists.episodeRequests.size(), episodeReads);
    EXPECT_EQ(lists.showRequests.size(), showReads);
    EXPECT_TRUE(log.contains("ShowFavoritesViewModel: Failed to remove 'v0' from Continue Watching List: "));
    EXPECT_TRUE(log.contains("ShowFavoritesViewModel: Failed to remove 'a' as favorite: "));
}

TEST_F(FavoritesViewModelTest, AFavouriteRemovedAlreadyTakesItsRowAlongAndHoldsNothing) {
    model.loadFavoriteShows(current);
    lists.answerShows({show("a"), show("b")});
    lists.favorites.erase("a"); // the store's write landed first
    auto removal = model.removeShow("a");
    EXPECT_EQ(removal.outcome, ShowRemoval::Outcome::alreadyGone);
    EXPECT_EQ(removal.index, 0);
    // With nothing to delete, there is no hold to wait for and the next removal may start at once.
    EXPECT_FALSE(removal.hold);
    EXPECT_TRUE(model.canRemoveShow());
    EXPECT_EQ(showIds(model.shows()), (std::vector<std::string>{"b"}));
    // The fake lists accepted deletions here, and it declined this one.
    EXPECT_TRUE(lists.deleted.empty());
    // "b" is still a favourite and no removal is running, so the refusal comes from the missing
    // viewer alone.
    current.reset();
    EXPECT_EQ(model.removeShow("b").outcome, ShowRemoval::Outcome::refused);
}

} // namespace
} // namespace ostrel
