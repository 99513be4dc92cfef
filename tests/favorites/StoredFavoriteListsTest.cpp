/*
 * Runs StoredFavoriteLists against a store kept in a temporary directory, with a fake content
 * server behind it. SetUp writes shows and videos straight into the store, then adds the
 * favourites and watches through the app's own services, so the lists read what those services
 * stored. Answers come through callbacks, which is why quiet() is called between a request and the
 * check of its outcome. The tests share one StoredFavoriteLists and follow a removal from the
 * call, through the store, to the upload.
 */
#include "content/UserDataApp.h"

#include "content/model/Show.h"
#include "content/model/Video.h"
#include "screens/favorites/StoredFavoriteLists.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using test::UserDataApp;

const UserIdState kUser{"user-1", std::nullopt, std::nullopt};

/// The store as the app keeps it, with two shows (one with seasons, one without and without a sort
/// title) and three videos: one viewable, one expired, one without a show.
class StoredFavoriteListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        app = std::make_unique<UserDataApp>(dir.filePath("store.sqlite"), defaults, clock, server);
        // Every date below is relative to the app's own manual clock, so whether a video has
        // expired does not depend on the day the test runs.
        const double now = static_cast<double>(clock.now().toSecsSinceEpoch());
        app->slot->write([now](Context& c) {
            Show seasoned{.frontends = std::vector<std::string>{"tv"},
                          .id = "show-0",
                          .name = "harbour",
                          .shortTitle = "Harbour",
                          .sortTitle = "Harbour"};
            c.insert(seasoned);
            // The seasons refer to their show by its row, which is read only after the show was
            // inserted.
            for (std::int64_t number : {1, 2}) {
                Season season{.number = number, .show = seasoned.row};
                c.insert(season);
            }
            Show bare{.frontends = std::vector<std::string>{"tv"}, .id = "show-1"};
            c.insert(bare);
            Video viewable{.id = "video-0",
                           .guid = "guid-0",
                           .title = "Pilot",
                           .videoType = "Full Episode",
                           .available = now - 86400,
                           .expires = now + 86400,
                           .show = seasoned.row};
            c.insert(viewable);
            Video expired = viewable;
            // The copy carries the row of the video just inserted; 0 makes it a new record. It
            // keeps the show and the start date, so only the expiry, a minute ago, sets it apart
            // from the viewable one.
            expired.row = 0;
            expired.id = "video-1";
            expired.guid = "guid-1";
            expired.expires = now - 60;
            c.insert(expired);
        });
        app->quiet();
        // The shows are looked up by id and dereferenced unchecked, so the write above must have
        // come through first.
        for (const char* id : {"show-0", "show-1"})
            app->favorites.addFavorite(
                kUser, *app->main().first<Show>(Filter::of<Show>().eq("id", id)), [](const Favorite&) {},
                [](const AppError& error) { ADD_FAILURE() << error.description(); });
        // Both videos get the same watch values, which leaves the expiry as the only reason for
        // one to be missing from the list.
        for (const char* id : {"video-0", "video-1"})
            app->watches.updateWatch(
                kUser, *app->main().first<Video>(Filter::of<Video>().eq("id", id)), 0.4, 100, true,
                [](const Watch&) {}, [](const AppError& error) { ADD_FAILURE() << error.description(); });
        app->quiet();
    }

    std::vector<FavoriteShow> shows() {
        // The optional separates a callback that never ran from one that brought an error. The
        // callback writes to this local by reference, so it has to run before the method returns.
        std::optional<Result<std::vector<FavoriteShow>>> answer;
        lists().favoriteShows(kUser, [&](Result<std::vector<FavoriteShow>> r) { answer = std::move(r); });
        app->quiet();
        EXPECT_TRUE(answer && answer->ok());
        return answer && answer->ok() ? answer->value() : std::vector<FavoriteShow>{};
    }
    // Gives the ids in the order of the answer. An error or a missing answer also gives an empty
    // list, without failing the test here.
    std::vector<std::string> continueWatching() {
        std::optional<Result<std::vector<VideoItem>>> answer;
        lists().continueWatching(kUser, [&](Result<std::vector<VideoItem>> r) { answer = std::move(r); });
        app->quiet();
        std::vector<std::string> ids;
        if (answer && answer->ok())
            for (const auto& v : answer->value())
                ids.push_back(v.id);
        return ids;
    }
    // Only the id is filled in: the removal has to find the watch by that alone.
    VideoItem continueWatchingItem() {
        VideoItem item;
        item.id = "video-0";
        return item;
    }
    // Made on first use, because app->env exists only once SetUp has run.
    StoredFavoriteLists& lists() {
        if (!m_lists)
            m_lists = std::make_unique<StoredFavoriteLists>(app->env);
        return *m_lists;
    }

    // Members are destroyed in reverse order: the lists go before the app they were built from,
    // and the app before its server, clock, defaults and store directory.
    QTemporaryDir dir;
    FileUserDefaults defaults;
    ManualClock clock;
    test::FakeContentServer server;
    std::unique_ptr<UserDataApp> app;
    std::unique_ptr<StoredFavoriteLists> m_lists;
};

TEST_F(StoredFavoriteListsTest, ShowsComeWithTheirSeasonsAndAShowWithoutAnyPlainly) {
    auto found = shows();
    ASSERT_EQ(found.size(), 2u);
    // No order is promised for the answer; sorting by id puts the show with seasons first.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_EQ(found[0].urlAlias, "harbour");
    ASSERT_TRUE(found[0].seasons);
    EXPECT_EQ(found[0].seasons->size(), 2u);
    EXPECT_FALSE(found[1].seasons) << "no season set";
    EXPECT_FALSE(found[1].sortTitle);
}

TEST_F(StoredFavoriteListsTest, ContinueWatchingLeavesOutWhatCanNoLongerBeWatched) {
    EXPECT_EQ(continueWatching(), std::vector<std::string>{"video-0"});
}

TEST_F(StoredFavoriteListsTest, RemovalsAreStoredAndWhatIsNotThereAnswersFalse) {
    int stored = 0;
    const auto failed = [](const AppError& error) { ADD_FAILURE() << error.description(); };
    // The returned bool says whether there was something to remove, while the outcome arrives
    // through one of the two callbacks.
    ASSERT_TRUE(lists().deleteFavorite(
        kUser, "show-0", [&] { ++stored; }, failed));
    ASSERT_TRUE(lists().takeOffContinueWatching(
        kUser, continueWatchingItem(), [&] { ++stored; }, failed));
    app->quiet();
    EXPECT_EQ(stored, 2) << "each heard of once, though stored and then uploaded";
    EXPECT_EQ(shows().size(), 1u);
    EXPECT_TRUE(continueWatching().empty());
    // Removed already, or never there.
    EXPECT_FALSE(lists().deleteFavorite(kUser, "show-0", {}, failed));
    EXPECT_FALSE(lists().deleteFavorite(kUser, "no-such-show", {}, failed));
    VideoItem unknown;
    unknown.id = "no-such-video";
    EXPECT_FALSE(lists().takeOffContinueWatching(kUser, unknown, {}, failed));
}

/// The screen tells the two failures apart by their order: a change the store took hears
/// `stored` before the upload's failure, one it refused hears the failure alone.
TEST_F(StoredFavoriteListsTest, AFailedUploadFollowsStoredAndARefusedChangeFailsAlone) {
    // Settles the uploads that SetUp caused, so that the calls failed below belong to the
    // removals.
    server.settleAll();
    app->quiet();
    std::vector<std::string> heard;
    // The text is captured by value because the parameter is gone once the closure is returned.
    const auto record = [&](std::string what) { return [&heard, what] { heard.push_back(what); }; };
    const auto failure = [&](std::string what) {
        return [&heard, what](const AppError&) { heard.push_back(what + " failed"); };
    };
    ASSERT_TRUE(lists().deleteFavorite(kUser, "show-0", record("show"), failure("show")));
    ASSERT_TRUE(
        lists().takeOffContinueWatching(kUser, continueWatchingItem(), record("video"), failure("video")));
    app->quiet();
    ASSERT_FALSE(server.calls.empty());
    // A failed call leaves the list, so index 0 is the next one each time and the loop ends.
    while (!server.calls.empty())
        server.failCall(0);
    app->quiet();
    EXPECT_EQ(heard, (std::vector<std::string>{"show", "video", "show failed", "video failed"}));
    EXPECT_EQ(shows().size(), 1u) << "the removal stands in the store";
    EXPECT_TRUE(continueWatching().empty());

    // The favourite is gone from the store before the removal reaches it.
    heard.clear();
    // This still answers true, since the favourite is there when asked. The write that follows
    // empties the favourites first, so the removal finds nothing and only the failure is heard.
    ASSERT_TRUE(lists().deleteFavorite(kUser, "show-1", record("show"), failure("show")));
    app->slot->write([](Context& c) { c.removeWhere<Favorite>(Filter::of<Favorite>()); });
    app->quiet();
    EXPECT_EQ(heard, (std::vector<std::string>{"show failed"}));
}

} // namespace
} // namespace ostrel
