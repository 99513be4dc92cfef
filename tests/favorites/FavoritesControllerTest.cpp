/*
 * Drives the favorites screen's controller over a real view model whose data sources are faked,
 * and checks what comes out: plays, opened shows, page views, reported removals and changes of
 * edit mode. The callbacks handed to the controller write into the fixture's recorders, while the
 * fake lists hold each load until a test answers it, so the test decides what is on screen at each
 * step. Removal timing moves on when a test advances the manual clock. The last two tests check
 * the entrance animation's row bookkeeping and delays by themselves, with no controller.
 */
#include "FavoritesFakes.h"

#include "platform/Clock.h"
#include "screens/favorites/FavoritesController.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using testing::show;
using testing::user;
using testing::video;

// The model is built from `lists`, `pages` and a lambda that reads `current`, so these are
// declared ahead of it and outlive it.
class FavoritesControllerTest : public ::testing::Test {
protected:
    // The callbacks read `current` and `allowed` at the moment they are called, so a test can
    // change the viewer or forbid playback after the controller is built.
    FavoritesActions actions() {
        FavoritesActions a;
        a.clock = &clock;
        a.currentUser = [this] { return current; };
        a.playbackAllowed = [this] { return allowed; };
        a.play = [this](const std::string& guid, const QString& origin) {
            played.emplace_back(guid, origin.toStdString());
        };
        // A play from a peek lands in the same list as a tile's play, with "peek" where the origin
        // would stand.
        a.peekPlay = [this](const std::string& guid, std::optional<int>) {
            played.emplace_back(guid, "peek");
        };
        a.openShow = [this](const QString& alias) { opened.push_back(alias.toStdString()); };
        a.trackPage = [this] { ++pageViews; };
        a.trackUnfavorite = [this](const FavoriteShow& s) { unfavorited.push_back(s.id); };
        return a;
    }
    /// A screen that came on screen with these lists.
    std::unique_ptr<FavoritesController> screen(std::vector<VideoItem> episodes,
                                                std::vector<FavoriteShow> shows) {
        auto controller = std::make_unique<FavoritesController>(model, actions());
        // Appearing makes the two requests, so it has to come before the answers: with no request
        // made, the fake's `at` throws.
        controller->appeared();
        lists.answerEpisodes(std::move(episodes));
        lists.answerShows(std::move(shows));
        return controller;
    }

    ManualClock clock;
    testing::FakeLists lists;
    testing::FakePages pages;
    std::optional<UserIdState> current = user("u1");
    FavoritesViewModel model{{lists, pages, nullptr, [this] { return current; }}};
    bool allowed = true;
    std::vector<std::pair<std::string, std::string>> played;
    std::vector<std::string> opened, unfavorited;
    int pageViews = 0;
};

TEST_F(FavoritesControllerTest, EachAppearanceLoadsBothListsForTheViewerOfThatMoment) {
    auto controller = screen({video("v1")}, {show("a")});
    EXPECT_EQ(pageViews, 1);
    EXPECT_EQ(controller->screenTitle(), "FAVORITES");
    // Nothing tells the controller of the change; its next appearance has to pick up the new
    // viewer.
    current = user("u2");
    controller->appeared();
    EXPECT_EQ(lists.episodeRequests.back().user, "u2");
    EXPECT_EQ(lists.showRequests.back().user, "u2");
    EXPECT_EQ(controller->state(), ContentState::Loading) << "the former viewer's lists are gone at once";
    EXPECT_EQ(pageViews, 2);
}

TEST_F(FavoritesControllerTest, ATilePlaysWithItsRowsOriginUnlessEditingOrNotAllowed) {
    auto controller = screen({video("cw")}, {show("a")});
    // The fake answers open requests only, so the row must have asked for its episodes before
    // `answer` has anything to fill.
    model.shows()->at(0)->ensureLoaded();
    pages.answer("a", 2);
    controller->playContinueWatching(0);
    // Row 0, tile 1: `answer` made "a-e0" and "a-e1", and `video` puts "guid-" before the id,
    // hence "guid-a-e1".
    controller->playEpisode(0, 1);
    EXPECT_EQ(played, (std::vector<std::pair<std::string, std::string>>{{"guid-cw", "Continue Watching"},
                                                                        {"guid-a-e1", "Favorites"}}));
    controller->toggleEditMode();
    controller->playContinueWatching(0);
    controller->openShow(0);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_TRUE(opened.empty());
    controller->toggleEditMode();
    allowed = false;
    controller->playEpisode(0, 0);
    EXPECT_EQ(played.size(), 2u);
    // Forbidding playback stops the tiles but not the way to the show's own page.
    controller->openShow(0);
    EXPECT_EQ(opened, std::vector<std::string>{"alias-a"});
}

TEST_F(FavoritesControllerTest, RemovingTheLastItemLeavesEditModeAndItsButtonWithIt) {
    auto controller = screen({video("v1")}, {show("a")});
    testing::SignalCount edit(controller.get(), &FavoritesController::editModeChanged);
    controller->toggleEditMode();
    ASSERT_TRUE(controller->editMode());
    controller->removeContinueWatching(0);
    EXPECT_TRUE(controller->editMode()) << "a show is still there to edit";
    controller->removeShow(0);
    EXPECT_EQ(controller->state(), ContentState::Empty);
    EXPECT_FALSE(controller->editMode()) << "the button reads Edit, not Done, for what comes next";
    // One change on entering edit mode and one on leaving it with the last item; removing the
    // video in between signals nothing.
    EXPECT_EQ(edit.count(), 2);
    // New content: one tap enters edit mode.
    controller->appeared();
    lists.answerShows({show("b")});
    // Had edit mode stayed on, this same call would switch it off.
    controller->toggleEditMode();
    EXPECT_TRUE(controller->editMode());
}

TEST_F(FavoritesControllerTest, AShowRemovalIsReportedOnceAndTheNextWaitsForItsAnimation) {
    auto controller = screen({}, {show("a"), show("b"), show("c")});
    controller->removeShow(0);
    EXPECT_EQ(unfavorited, std::vector<std::string>{"a"});
    controller->removeShow(0); // "b", while "a" is still being shown going
    EXPECT_EQ(model.shows()->count(), 2);
    // Advancing by exactly the animation's length is enough to let the next removal through.
    clock.advance(FavoritesController::kShowRemovalMsec);
    controller->removeShow(0);
    EXPECT_EQ(unfavorited, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(lists.deleted, (std::vector<std::string>{"a", "b"}));
    // A screen that goes mid-animation lets the next screen remove at once.
    controller.reset();
    // "b" is still being shown going when its controller is destroyed, and the clock does not
    // move, so "c" can be removed only if the hold went with the controller.
    auto next = std::make_unique<FavoritesController>(model, actions());
    next->removeShow(0);
    EXPECT_EQ(lists.deleted.back(), "c");
}

TEST_F(FavoritesControllerTest, APeekOffersTheShowsDeletionOnlyForAFavouriteShowsVideo) {
    auto controller = screen({video("mine", "a"), video("other", "elsewhere")}, {show("a")});
    // Row -1 is the continue-watching strip; the second number is the place in it. Place 5 is past
    // the two videos and gets an empty list, not an error.
    EXPECT_TRUE(controller->peekActions(-1, 0).contains("Delete Show From Favorites"));
    EXPECT_FALSE(controller->peekActions(-1, 1).contains("Delete Show From Favorites"));
    EXPECT_TRUE(controller->peekActions(-1, 5).isEmpty());
    controller->peekOpened(-1, 1);
    controller->performPeekAction("Play Video");
    EXPECT_EQ(played.back().first, "guid-other");
}

TEST_F(FavoritesControllerTest, APeekActsOnItsOwnVideoWhenTheListAnswersAgainUnderIt) {
    auto controller = screen({video("mine", "a"), video("other", "b")}, {show("a"), show("b")});
    // A watch elsewhere swaps the videos while the peek on "mine" is open.
    const auto swapUnderPeek = [&](int mineAt) {
        // The answers below put the other video in the place the peek was opened on, so a
        // controller that went by place would act on the wrong one.
        controller->peekOpened(-1, mineAt);
        controller->appeared();
        if (mineAt == 0)
            lists.answerEpisodes({video("other", "b"), video("mine", "a")});
        else
            lists.answerEpisodes({video("mine", "a"), video("other", "b")});
        lists.answerShows({show("a"), show("b")});
    };
    // "mine" moves from place 0 to 1 here and back from 1 to 0 in the second swap, so both
    // directions are tried.
    swapUnderPeek(0);
    controller->performPeekAction("Play Video");
    EXPECT_EQ(played.back().first, "guid-mine");
    swapUnderPeek(1);
    controller->performPeekAction("Delete Show From Favorites");
    EXPECT_EQ(unfavorited, std::vector<std::string>{"a"});
    EXPECT_EQ(model.shows()->indexOf("b"), 0);
    // Ends the hold of "a"'s removal. Without this, the deletion expected to be dropped below
    // could be refused merely because another removal was running.
    clock.advance(FavoritesController::kShowRemovalMsec);

    // The peeked video, or its show, left the lists: the action is dropped, not passed on to
    // whatever came to stand where it stood.
    const auto playedBefore = played.size();
    controller->peekOpened(-1, 1); // "other"
    controller->appeared();
    lists.answerEpisodes({video("mine", "a"), video("new", "b")});
    lists.answerShows({show("b")});
    controller->performPeekAction("Play Video");
    EXPECT_EQ(played.size(), playedBefore);
    controller->peekOpened(-1, 0); // "mine", of show "a", gone from the favourites
    controller->appeared();
    lists.answerEpisodes({video("new", "b")});
    lists.answerShows({show("b")});
    controller->performPeekAction("Delete Show From Favorites");
    EXPECT_EQ(unfavorited, std::vector<std::string>{"a"});
    EXPECT_EQ(model.shows()->count(), 1);
}

TEST_F(FavoritesControllerTest, APeeksDeletionRemovesTheRowWhicheverWayTheStoreRaced) {
    // The peek asks first: the deletion starts here and is reported once.
    {
        auto controller = screen({video("mine", "a")}, {show("a"), show("b")});
        controller->peekOpened(-1, 0);
        controller->performPeekAction("Delete Show From Favorites");
        EXPECT_EQ(unfavorited, std::vector<std::string>{"a"});
        EXPECT_EQ(model.shows()->indexOf("a"), -1);
        clock.advance(FavoritesController::kShowRemovalMsec);
    }
    // The store's write landed first: the row goes, and nothing is reported twice.
    unfavorited.clear();
    auto controller = screen({video("mine", "b")}, {show("b")});
    // The row is still on screen but the fake now declines the deletion, which is how a favourite
    // already removed from the store looks to the model.
    lists.favorites.erase("b");
    controller->peekOpened(-1, 0);
    controller->performPeekAction("Delete Show From Favorites");
    EXPECT_TRUE(unfavorited.empty());
    EXPECT_FALSE(controller->hasFavoriteShows());
}

TEST(FavoritesEntranceTest, TheRowsThatFitTheFirstScreenSlideInOnceAVisit) {
    FavoritesEntrance entrance;
    // 600 / 185 is about 3.24, and the partly visible fourth row counts as well.
    entrance.setViewportHeight(600); // four rows of 185 points
    EXPECT_EQ(entrance.visibleRows(), 4);
    std::vector<bool> entered;
    entered.reserve(6);
    for (int row = 0; row < 6; ++row)
        entered.push_back(entrance.enterRow(row, 6));
    EXPECT_EQ(entered, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_TRUE(entrance.isComplete());
    entrance.rearm();
    EXPECT_TRUE(entrance.enterRow(0, 6)) << "the next visit plays it again";
    // Ends the entrance early: row 1 is within the first screen and has not entered since the
    // rearm, yet it no longer slides.
    entrance.finish();
    EXPECT_FALSE(entrance.enterRow(1, 6));
}

TEST(FavoritesEntranceTest, TitlesAndTilesStartOneStepAfterTheRowAbove) {
    struct Case {
        int row, tile;
        double title, tileDelay;
    };
    // Within row 0, tile 2 starts 0.2 after tile 0 (1.1 against 0.9). Rows 0 and 1 share the title
    // delay 0.8, while row 3 waits until 1.3.
    const std::vector<Case> cases{{0, 0, 0.8, 0.9}, {0, 2, 0.8, 1.1}, {1, 3, 0.8, 0.9}, {3, 0, 1.3, 1.5}};
    for (const auto& c : cases) {
        // The comparison allows a few units in the last place, so sums of decimal fractions such
        // as 0.8 + 0.2 need not match bit for bit.
        EXPECT_DOUBLE_EQ(FavoritesEntrance::titleDelay(c.row), c.title) << c.row;
        EXPECT_DOUBLE_EQ(FavoritesEntrance::descriptionDelay(c.row), c.title + 0.2) << c.row;
        EXPECT_DOUBLE_EQ(FavoritesEntrance::tileDelay(c.row, c.tile), c.tileDelay) << c.row << " " << c.tile;
    }
}

} // namespace
} // namespace ostrel
