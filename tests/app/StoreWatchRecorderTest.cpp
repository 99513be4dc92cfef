// The player's progress as it reaches the viewer's watch history and comes back as a resume point.
#include "app/StoreWatchRecorder.h"

#include "account/AuthenticationManager.h"
#include "content/UserDataApp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using test::UserDataApp;

const UserIdState kUser{"user-1", std::nullopt, std::nullopt};

// Runs the recorder against a real store and a fake server, with one show and one video whose guid
// the reports use.
class StoreWatchRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        app = std::make_unique<UserDataApp>(dir.filePath("store.sqlite"), defaults, clock, server);
        app->slot->write([](Context& c) {
            Show show{.frontends = std::vector<std::string>{"tv"}, .id = "show-1"};
            c.insert(show);
            Video video{.id = "video-1", .guid = "OST12-101-A1", .show = show.row};
            c.insert(video);
        });
        app->quiet();
        // The viewer is asked for through a callback, so changing `user` later affects a recorder
        // that already exists. The last callback keeps the elapsed time of each watch that counts
        // towards the preview pass.
        recorder = std::make_unique<StoreWatchRecorder>(StoreWatchRecorder::Parts{
            app->env, app->watches, [this] { return user; },
            [this](const TrialWatch& watch) { trialWatches.push_back(watch.elapsed); }});
    }

    /// Records one report and answers how often the player heard that it was stored.
    int record(const std::string& type, std::optional<double> share, double position) {
        WatchReport report{"OST12-101-A1", "Harbour Lights", "Harbour", type, false, share, position, 2400};
        int recorded = 0;
        // The order matters: the first quiet() lets the report reach the store and the upload
        // start, settleAll() answers the upload, and the second quiet() lets that answer be
        // stored. The callback writes to a local variable, so all work has to be done before this
        // returns.
        recorder->record(report, [&] { ++recorded; });
        app->quiet();
        server.settleAll();
        app->quiet();
        return recorded;
    }
    std::optional<Watch> stored() {
        auto video = app->main().first<Video>(Filter::of<Video>().eq("guid", "OST12-101-A1"));
        // Looks up kUser whatever `user` holds at the time, so tests can check the profile's
        // history after the viewer has changed.
        return video->watchFor(app->main(), kUser.currentID);
    }

    QTemporaryDir dir;
    FileUserDefaults defaults;
    ManualClock clock;
    test::FakeContentServer server;
    std::unique_ptr<UserDataApp> app;
    std::optional<UserIdState> user = kUser;
    std::vector<double> trialWatches;
    std::unique_ptr<StoreWatchRecorder> recorder;
};

TEST_F(StoreWatchRecorderTest, AFullEpisodePastOnePercentIsStoredUploadedAndResumed) {
    EXPECT_EQ(record("Full Episode", 30.0 / 2400, 30), 1) << "told once, though stored and then uploaded";
    ASSERT_TRUE(stored());
    // 30 of 2400 seconds is 0.0125, which is stored as 0.01.
    EXPECT_DOUBLE_EQ(*stored()->percentViewed, 0.01);
    EXPECT_TRUE(stored()->isSyncedWithBackend());
    EXPECT_EQ(server.watches[kUser.currentID].count("OST12-101-A1"), 1u);
    // The position is kept in its own right: worked back from the stored share it would be 0.01 *
    // 2400 = 24, not 30.
    EXPECT_EQ(recorder->resumePosition("OST12-101-A1"), 30);
    EXPECT_EQ(trialWatches, std::vector<double>{30});
}

TEST_F(StoreWatchRecorderTest, WritesNoWatchBelowOnePercentForOtherTypesOrWithoutAShare) {
    struct Case {
        const char* type;
        std::optional<double> share;
    };
    // 11 of 2400 seconds is about 0.0046, below one percent. The third case shows that the type is
    // compared with its capitals, and the last has the right type but no share.
    const Case cases[] = {
        {"Full Episode", 11.0 / 2400}, {"Clip", 0.5}, {"full episode", 0.5}, {"Full Episode", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(record(c.type, c.share, 11), 0) << c.type;
    EXPECT_FALSE(stored());
    EXPECT_EQ(trialWatches.size(), 4u) << "the preview pass counts every report";
}

TEST_F(StoreWatchRecorderTest, AFinishedEpisodeStartsAgainAndAnUnknownViewerKeepsNothing) {
    record("Full Episode", 2268.0 / 2400, 2268);
    EXPECT_DOUBLE_EQ(*stored()->percentViewed, 1.0) << "0.945 goes to 0.95, which counts as complete";
    // A complete watch gives no resume point, so playback begins at the start instead of at 2268
    // seconds.
    EXPECT_EQ(recorder->resumePosition("OST12-101-A1"), std::nullopt);
    user.reset();
    // The first report was counted for the preview pass, so the list is emptied to show that one
    // without a viewer adds nothing.
    trialWatches.clear();
    EXPECT_EQ(record("Full Episode", 0.5, 1200), 0);
    EXPECT_TRUE(trialWatches.empty());
    EXPECT_EQ(recorder->resumePosition("OST12-101-A1"), std::nullopt);
}

// Progress reported as a profile signs out waits for the id that follows and is the signed-out
// viewer's; the profile keeps none of it.
TEST_F(StoreWatchRecorderTest, ProgressMadeAsAProfileSignsOutIsTheViewersWhoFollows) {
    // Keeps the work that the recorder hands over, so the test decides when the next viewer's id
    // becomes known.
    std::vector<std::function<void(const std::optional<UserIdState>&)>> held;
    recorder = std::make_unique<StoreWatchRecorder>(
        StoreWatchRecorder::Parts{app->env,
                                  app->watches,
                                  [this] { return user; },
                                  {},
                                  [&](auto work) { held.push_back(std::move(work)); }});
    WatchReport report{"OST12-101-A1", "Harbour Lights", "Harbour", "Full Episode", false, 0.5, 1200, 2400};
    // Shared because the callback is kept inside the held work and must own its counter.
    auto recorded = std::make_shared<int>(0);
    recorder->record(report, [recorded] { ++*recorded; });
    app->quiet();
    // The report is waiting as a single piece of work, and the player has not been told that it
    // was stored.
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(*recorded, 0);

    // `user` still answers with the profile here, so the progress can reach the guest only through
    // the id passed to the held work. A recorder that asked for the viewer again at this point
    // would store it under the profile.
    const UserIdState guest{"guest-1", kUser.currentID, UserIdChangeType::KnownToUnknown};
    held.front()(guest);
    app->quiet();
    server.settleAll();
    app->quiet();
    EXPECT_EQ(*recorded, 1);
    EXPECT_FALSE(stored()) << "the profile that left keeps no progress";
    EXPECT_EQ(server.watches[guest.currentID].count("OST12-101-A1"), 1u);
    // Checked on the server as well as in the store, since an upload under the old id would show
    // up only here.
    EXPECT_EQ(server.watches[kUser.currentID].count("OST12-101-A1"), 0u);
}

} // namespace
} // namespace ostrel
