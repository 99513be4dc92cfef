// Replacing the store sends what has not reached the server first, and keeps the store when it
// cannot.

#include "app/StoreReset.h"

#include "content/UserDataApp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel::test {
namespace {

const UserIdState kUser{"user-1", std::nullopt, std::nullopt};

// Each test gets its own database file in a temporary directory, with a fake server that answers
// only when the test tells it to.
class StoreResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        app = std::make_unique<UserDataApp>(dir.filePath("store.sqlite"), defaults, clock, server);
        app->slot->write([](Context& c) {
            // The show is inserted before the video because the video refers to it by s.row.
            Show s{.frontends = std::vector<std::string>{"tv"}, .id = "show-0"};
            c.insert(s);
            Video v{.id = "video-0", .guid = "guid-0", .show = s.row};
            c.insert(v);
        });
        app->quiet();
    }
    /// A favourite and a watch, stored, whose uploads failed: both wait in the store for the next try.
    void changeWithoutAnswers() {
        // Both lookups are dereferenced unchecked and rely on the rows written in SetUp.
        const Show show = *app->main().first<Show>(Filter::of<Show>().eq("id", "show-0"));
        const Video video = *app->main().first<Video>(Filter::of<Video>().eq("id", "video-0"));
        app->favorites.addFavorite(
            kUser, show, [](const Favorite&) {}, [](const AppError&) {});
        app->watches.updateWatch(
            kUser, video, 0.5, 500, true, [](const Watch&) {}, [](const AppError&) {});
        app->quiet();
        // Fails the first open call again and again until none is left, which covers calls that
        // are added along the way.
        while (!server.calls.empty())
            server.failCall(0);
        app->quiet();
    }
    void reset() {
        // An empty `why` means that the store was replaced; a text says why it was kept. The last
        // callback notes whether it ran before the replacement, while `resets` was still zero.
        resetStoreAfterPendingUploads(
            StoreResetParts{app->env.records(), app->favorites, app->watches, clock, [this] { ++resets; }},
            &receiver,
            [this](std::optional<QString> why) {
                ++answers;
                kept = why;
            },
            [this] { beforeReset = resets == 0; });
        app->quiet();
    }

    QTemporaryDir dir;
    FileUserDefaults defaults;
    ManualClock clock;
    FakeContentServer server;
    // Declared after the directory, defaults, clock and server, so it is destroyed first, while
    // its database file and the objects it was given still exist.
    std::unique_ptr<UserDataApp> app;
    QObject receiver;
    int resets = 0, answers = 0;
    bool beforeReset = false;
    std::optional<QString> kept;
};

TEST_F(StoreResetTest, NothingPendingReplacesTheStoreAtOnce) {
    reset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(beforeReset);
    EXPECT_FALSE(kept);
}

TEST_F(StoreResetTest, PendingChangesReachTheServerBeforeTheStoreGoes) {
    changeWithoutAnswers();
    reset();
    EXPECT_EQ(resets, 0) << "waits for the uploads";
    ASSERT_FALSE(server.calls.empty());
    // Answering one upload can lead to another call, so this goes round until the server is idle.
    // The limit of ten makes a fault end in a failed check instead of an endless loop.
    for (int round = 0; round < 10 && !server.calls.empty(); ++round) {
        server.settleAll();
        app->quiet();
    }
    EXPECT_TRUE(server.favorites["user-1"].count("show-0"));
    EXPECT_TRUE(server.watches["user-1"].count("guid-0"));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(kept);
}

TEST_F(StoreResetTest, AFailedOrSilentUploadKeepsTheStore) {
    changeWithoutAnswers();
    reset();
    // One call for the favourite and one for the watch.
    ASSERT_EQ(server.calls.size(), 2u);
    server.failCall(0);
    app->quiet();
    // No answer is ever given to the second call; moving the clock 30 seconds on is what ends the
    // wait.
    clock.advance(30000); // the other never answers
    app->quiet();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(kept);
    // The failed upload and the silent one are both still unsent, hence 2.
    EXPECT_TRUE(kept->contains("2 favourites or watches")) << kept->toStdString();
}

} // namespace
} // namespace ostrel::test
