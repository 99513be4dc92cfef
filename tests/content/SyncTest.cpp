#include "content/UserDataApp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace ostrel;
using namespace ostrel::test;

namespace {

const UserIdState kUser{"user-1", std::nullopt, std::nullopt};
constexpr int kShows = 4;

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        launch();
        app->slot->write([](Context& c) {
            for (int k = 0; k < kShows; ++k) {
                Show s{.frontends = std::vector<std::string>{"tv"}, .id = "show-" + std::to_string(k)};
                c.insert(s);
                Video v{
                    .id = "video-" + std::to_string(k), .guid = "guid-" + std::to_string(k), .show = s.row};
                c.insert(v);
            }
        });
        app->quiet();
    }

    void launch() {
        app.reset();
        server.calls.clear(); // whatever the old app still had going died with it
        app = std::make_unique<UserDataApp>(dir.filePath("store.sqlite"), defaults, clock, server);
    }

    Show show(int k) {
        return *app->main().first<Show>(Filter::of<Show>().eq("id", "show-" + std::to_string(k)));
    }
    Video video(int k) {
        return *app->main().first<Video>(Filter::of<Video>().eq("id", "video-" + std::to_string(k)));
    }
    std::optional<Favorite> favorite(int k) { return show(k).favorite(app->main(), kUser.currentID); }

    // Each answers whether the change was stored by the time the app went quiet. The completion
    // is heard again after the upload, possibly much later, so it keeps its own flag.
    bool add(int k) {
        auto stored = std::make_shared<bool>(false);
        app->favorites.addFavorite(
            kUser, show(k), [stored](const Favorite&) { *stored = true; }, [](const AppError&) {});
        app->quiet();
        return *stored;
    }
    bool remove(int k) {
        auto stored = std::make_shared<bool>(false);
        if (auto f = favorite(k))
            app->favorites.deleteFavorite(
                *f, [stored] { *stored = true; }, [](const AppError&) {});
        app->quiet();
        return *stored;
    }
    bool watch(int k, double percent, bool onList = true) {
        auto stored = std::make_shared<bool>(false);
        app->watches.updateWatch(
            kUser, video(k), percent, percent * 1000, onList, [stored](const Watch&) { *stored = true; },
            [](const AppError&) {});
        app->quiet();
        return *stored;
    }
    /// Answers every request, and those that follow, until the app asks nothing more.
    void converge() {
        app->quiet();
        for (int round = 0; round < 30 && !server.calls.empty(); ++round) {
            server.settleAll();
            app->quiet();
        }
    }
    bool everythingSynced() {
        return app->main().count<Favorite>(Filter::of<Favorite>().eq("syncedWithBackend", std::int64_t(0))) ==
                   0 &&
               app->main().count<Watch>(Filter::of<Watch>().eq("syncedWithBackend", std::int64_t(0))) == 0;
    }
    /// What a sign-in asks for; a migration waits to hear how both kinds' fetches went.
    void askForLists(const UserIdState& user) {
        app->favorites.provider().getCollection(user, true, {}, [](const AppError&) {});
        app->watches.provider().getCollection(user, true, {}, [](const AppError&) {});
    }
    /// The video-platform GUIDs on the user's continue-watching list, in order of GUID.
    std::vector<std::string> continueWatching(const std::string& userID) {
        std::vector<std::string> guids;
        if (auto collection = app->watches.provider().localCollection(userID))
            for (const Watch& w :
                 Watches::watchesForContinueWatchingList(app->main(), *collection, app->env.now()))
                guids.push_back(w.mpxGUID.value_or(""));
        std::sort(guids.begin(), guids.end());
        return guids;
    }
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& c : server.calls)
            out.push_back(c.what);
        return out;
    }

    QTemporaryDir dir;
    FileUserDefaults defaults;
    ManualClock clock;
    FakeContentServer server;
    std::unique_ptr<UserDataApp> app;
};

TEST_F(SyncTest, AFavouriteIsReportedStoredThenUploadedAndSynced) {
    int successes = 0;
    app->favorites.addFavorite(
        kUser, show(0), [&](const Favorite&) { ++successes; }, [](const AppError&) {});
    app->quiet();
    EXPECT_EQ(successes, 1);
    ASSERT_TRUE(favorite(0));
    EXPECT_FALSE(favorite(0)->isSyncedWithBackend());
    EXPECT_EQ(sent(), (std::vector<std::string>{"POST favorite show-0"}));
    converge();
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(favorite(0)->isSyncedWithBackend());
    EXPECT_EQ(favorite(0)->id, server.favorites["user-1"]["show-0"].id);
}

TEST_F(SyncTest, AChangeMadeDuringItsOwnUploadIsSentAfterIt) {
    add(0); // POST in flight
    remove(0);
    converge();
    EXPECT_TRUE(server.favorites["user-1"].empty()); // the DELETE followed the POST
    EXPECT_FALSE(favorite(0));

    add(1);
    converge();
    remove(1); // DELETE in flight
    add(1);
    converge();
    EXPECT_TRUE(server.favorites["user-1"].count("show-1"));
    ASSERT_TRUE(favorite(1));
    EXPECT_EQ(favorite(1)->id, server.favorites["user-1"]["show-1"].id); // the new server record's id

    watch(2, 0.30);
    watch(2, 0.90, false); // recorded while the first upload is under way
    converge();
    EXPECT_DOUBLE_EQ(server.watches["user-1"]["guid-2"].percentViewed, 0.90);
    EXPECT_FALSE(server.watches["user-1"]["guid-2"].onContinueWatchingList);
    EXPECT_TRUE(everythingSynced());
}

TEST_F(SyncTest, NewFavouritesOfTwoShowsAreUploadedApart) {
    add(0);
    add(1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"POST favorite show-0", "POST favorite show-1"}));
    converge();
    EXPECT_EQ(server.favorites["user-1"].size(), 2u);
    EXPECT_NE(favorite(0)->id, favorite(1)->id);
}

TEST_F(SyncTest, RemovingAFavouriteWhoseAdditionWentUnansweredAsksTheServerFirst) {
    add(0);
    server.lose(0); // created on the server, the answer never came
    app->quiet();
    remove(0);
    converge();
    EXPECT_TRUE(server.favorites["user-1"].empty());
    EXPECT_TRUE(everythingSynced());
    EXPECT_FALSE(favorite(0));
}

TEST_F(SyncTest, ARemovalWhoseAnswerWasLostIsSettledByTheNextAttempt) {
    add(0);
    converge();
    remove(0);
    server.lose(0); // deleted on the server, answer lost
    launch();
    app->favoriteCollection(kUser); // the read pushes what is not yet synced
    converge();
    EXPECT_TRUE(everythingSynced());
    EXPECT_FALSE(favorite(0));
}

TEST_F(SyncTest, RecordingProgressAnswersAfterTheCommitAndAnnouncesIt) {
    std::vector<double> announced;
    QObject observer;
    app->env.watchUpdated.addHandler(
        &observer, [&](QObject&, const Watch& w) { announced.push_back(*w.percentViewed); });
    std::optional<double> seenInStore;
    app->watches.updateWatch(
        kUser, video(0), 0.5, 500, true,
        [&](const Watch& w) {
            auto stored = app->main().get<Watch>(w.row);
            seenInStore = stored ? stored->percentViewed : std::nullopt;
        },
        [](const AppError&) {});
    app->quiet();
    EXPECT_EQ(seenInStore, 0.5);
    EXPECT_EQ(announced, (std::vector<double>{0.5}));
    bool failed = false;
    app->watches.updateWatch(std::nullopt, video(0), 0.5, 500, true, {},
                             [&](const AppError&) { failed = true; });
    EXPECT_TRUE(failed);
}

TEST_F(SyncTest, ANewUserIdTakesOverThePreviousIdsFavouritesWhenItHasNothingOfItsOwn) {
    add(0);
    converge();
    const UserIdState next{"user-2", kUser.currentID, UserIdChangeType::UnknownToKnown};
    std::optional<FavoriteCollection> answer;
    app->favorites.provider().getCollection(next, true, [&](const FavoriteCollection& c) { answer = c; }, {});
    app->watches.provider().getCollection(next, true, [](const WatchCollection&) {}, {});
    converge();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->userID, "user-2");
    EXPECT_EQ(Favorites::favoritesForFavoritesPage(app->main(), *answer).size(), 1u);
    // The empty collection fetched for the new id is gone, so the next read finds the copy.
    EXPECT_EQ(app->main().count<FavoriteCollection>(Filter::of<FavoriteCollection>().eq("userID", "user-2")),
              1);
    EXPECT_EQ(server.favorites["user-2"].size(), 1u); // moved on the server too
    EXPECT_EQ(app->migrator.migrationStatus("user-1", "user-2"), MigrationStatus::Completed);
}

// The server moves favourites from one id to another but no watches: the progress a new id takes
// over must go up as that id's own records, or its next refresh from the server drops it.
TEST_F(SyncTest, ProgressANewUserIdTakesOverGoesUpUnderThatIdAndOutlivesItsRefresh) {
    ASSERT_TRUE(watch(0, 0.4));
    converge();
    const std::string guestRecord = server.watches["user-1"]["guid-0"].id;
    ASSERT_FALSE(guestRecord.empty());
    const UserIdState next{"user-2", kUser.currentID, UserIdChangeType::UnknownToKnown};
    const auto signIn = [&] {
        askForLists(next);
        converge();
    };

    signIn();
    EXPECT_EQ(continueWatching(next.currentID), std::vector<std::string>{"guid-0"});
    EXPECT_TRUE(server.watches["user-2"].count("guid-0")) << "the progress taken over stayed in the store";
    EXPECT_DOUBLE_EQ(server.watches["user-2"]["guid-0"].percentViewed, 0.4);
    const std::optional<Watch> taken = video(0).watchFor(app->main(), next.currentID);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->id, server.watches["user-2"]["guid-0"].id) << "the copy names the guest's server record";
    EXPECT_TRUE(everythingSynced());

    // Signed in again once the stored list is due for a refresh: the server's list keeps it.
    clock.advance((UserDataApp::settings().favAndWatchCacheRefreshSeconds + 1) * 1000);
    const double signedInAgain = app->env.now();
    signIn();
    EXPECT_EQ(
        app->main().count<WatchCollection>(
            Filter::of<WatchCollection>().eq("userID", next.currentID).atLeast("timestamp", signedInAgain)),
        1)
        << "the sign-in did not refresh the list";
    EXPECT_EQ(continueWatching(next.currentID), std::vector<std::string>{"guid-0"});
    EXPECT_EQ(video(0).watchFor(app->main(), kUser.currentID)->id, guestRecord) << "the guest keeps theirs";
}

// Progress recorded as a new user id while its refresh is still deciding what the id has (the
// player runs on as a profile signs in) waits for that answer. Stored at once, in a list newer than
// the refresh, it made the refresh store nothing and the previous id's progress never came over,
// not even at a later sign-in, for by then the new id had progress of its own.
TEST_F(SyncTest, ProgressRecordedWhileANewUserIdsListIsDecidedJoinsWhatItTakesOver) {
    ASSERT_TRUE(watch(0, 0.4));
    ASSERT_TRUE(watch(1, 0.5));
    converge();
    for (const bool ownEmptyListStored : {false, true}) {
        SCOPED_TRACE(ownEmptyListStored ? "an empty list of its own stored" : "nothing stored");
        const UserIdState next{ownEmptyListStored ? "user-3" : "user-2", kUser.currentID,
                               UserIdChangeType::UnknownToKnown};
        if (ownEmptyListStored) {
            app->watches.provider().getCollection(UserIdState{next.currentID, std::nullopt, std::nullopt},
                                                  true, {}, [](const AppError&) {});
            converge();
            ASSERT_EQ(app->main().count<WatchCollection>(
                          Filter::of<WatchCollection>().eq("userID", next.currentID)),
                      1);
            clock.advance(60'000);
        }
        const std::vector<std::string> all{"guid-0", "guid-1", "guid-2"};

        askForLists(next);
        app->quiet(); // the new id's fetches are under way
        bool recorded = false;
        app->watches.updateWatch(
            next, video(2), 0.3, 300, true, [&](const Watch&) { recorded = true; }, [](const AppError&) {});
        converge();
        EXPECT_TRUE(recorded);
        EXPECT_EQ(continueWatching(next.currentID), all);
        EXPECT_EQ(server.watches[next.currentID].size(), 3u);
        EXPECT_TRUE(everythingSynced());

        clock.advance((UserDataApp::settings().favAndWatchCacheRefreshSeconds + 1) * 1000);
        askForLists(next);
        converge();
        EXPECT_EQ(continueWatching(next.currentID), all) << "after the next refresh";
    }
}

// What a new id takes over is the previous id's continue-watching list by the app's clock, the one
// the lists themselves are read by, whatever the wall clock says.
TEST_F(SyncTest, TheProgressANewUserIdTakesOverIsChosenByTheAppsClock) {
    struct Case {
        const char* name;
        int video;
        const char* user;
        int daysBehindTheWall; // the app's clock when the guest watches
        int daysLaterAtTheSignIn;
        bool takenOver;
    };
    for (const Case& c : {
             Case{"a clock a year behind the wall's", 0, "user-2", 365, 0, true},
             Case{"progress 91 days old by the app's clock", 1, "user-3", 0, 91, false},
         }) {
        SCOPED_TRACE(c.name);
        clock.setNow(QDateTime::currentDateTimeUtc().addDays(-c.daysBehindTheWall));
        ASSERT_TRUE(watch(c.video, 0.4));
        converge();
        clock.advance(qint64(c.daysLaterAtTheSignIn) * 86'400'000);
        const UserIdState next{c.user, kUser.currentID, UserIdChangeType::UnknownToKnown};

        askForLists(next);
        converge();
        const std::string guid = "guid-" + std::to_string(c.video);
        EXPECT_EQ(continueWatching(next.currentID),
                  c.takenOver ? std::vector<std::string>{guid} : std::vector<std::string>{});
        EXPECT_EQ(server.watches[next.currentID].count(guid), c.takenOver ? 1u : 0u)
            << "what went up under the new id";
    }
}

// The wait ends with the refresh whatever its outcome: a failed one still lets the progress in.
TEST_F(SyncTest, ProgressHeldForANewUserIdsRefreshIsStoredWhenTheRefreshFails) {
    const UserIdState next{"user-2", kUser.currentID, UserIdChangeType::UnknownToKnown};
    app->watches.provider().getCollection(next, true, {}, [](const AppError&) {});
    app->quiet();
    bool recorded = false;
    app->watches.updateWatch(
        next, video(2), 0.3, 300, true, [&](const Watch&) { recorded = true; }, [](const AppError&) {});
    app->quiet();
    ASSERT_EQ(sent(), std::vector<std::string>{"GET watches"});
    server.failCall(0);
    converge();
    EXPECT_TRUE(recorded);
    EXPECT_DOUBLE_EQ(server.watches["user-2"]["guid-2"].percentViewed, 0.3);
    EXPECT_TRUE(everythingSynced());
}

// Every visit that refreshes a user's collection from the server stores the fetched one; the
// older collections it supersedes go, or a long session keeps one more for every visit.
TEST_F(SyncTest, RefreshingACollectionAgainAndAgainKeepsOnlyTheNewest) {
    struct Case {
        const char* what;
        bool favourite;   ///< the user has one stored and uploaded
        int secondsApart; ///< between visits: within the refresh age, or past it
    };
    const Case cases[] = {
        // The first case runs while the previous id has nothing either.
        {"an empty list and a previous id, refreshed on every visit", false, 5},
        {"a favourite, refreshed once stale", true, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.favourite) {
            ASSERT_TRUE(add(1));
            converge();
        }
        const UserIdState user =
            c.favourite ? kUser : UserIdState{"user-2", kUser.currentID, UserIdChangeType::UnknownToKnown};
        const auto stored = [&](const std::string& id) {
            return app->main().count<FavoriteCollection>(Filter::of<FavoriteCollection>().eq("userID", id)) +
                   app->main().count<WatchCollection>(Filter::of<WatchCollection>().eq("userID", id));
        };
        for (int visit = 1; visit <= 6; ++visit) {
            clock.advance(c.secondsApart * 1000);
            std::optional<FavoriteCollection> answer;
            app->favorites.provider().getCollection(user, true,
                                                    [&](const FavoriteCollection& got) { answer = got; }, {});
            // A migration waits to hear how both kinds' fetches went.
            app->watches.provider().getCollection(user, true, [](const WatchCollection&) {}, {});
            converge();
            ASSERT_TRUE(answer) << "visit " << visit;
            EXPECT_EQ(Favorites::favoritesForFavoritesPage(app->main(), *answer).size(),
                      c.favourite ? 1u : 0u)
                << "visit " << visit;
        }
        // Of each kind the newest and the one answered before it.
        EXPECT_LE(stored(user.currentID), 4);
        if (user.previousID) {
            EXPECT_LE(stored(*user.previousID), 4);
        }
        EXPECT_TRUE(everythingSynced());
    }
}

// Interleaves local changes with delayed, failed and lost answers, outages, clock jumps and
// restarts, then lets everything settle and compares the store with the server.
class SeededSync : public SyncTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SeededSync, TheStoreAndTheServerAgreeInTheEnd) {
    std::mt19937 random(GetParam());
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::map<int, bool> wantFavourite;
    std::map<int, std::pair<double, bool>> wantWatch;
    bool outage = false;

    const bool trace = qEnvironmentVariableIsSet("SYNC_TRACE");
    server.trace = trace;
    for (int step = 0; step < 120; ++step) {
        const int k = pick(kShows);
        const int action = pick(8);
        if (trace)
            printf("step %d action %d k %d calls [%s]\n", step, action, k,
                   [&] {
                       std::string o;
                       for (auto& c : server.calls)
                           o += c.what + "; ";
                       return o;
                   }()
                       .c_str());
        switch (action) {
        case 0:
        case 1:
            if (add(k))
                wantFavourite[k] = true;
            break;
        case 2:
            if (remove(k))
                wantFavourite[k] = false;
            break;
        case 3:
        case 4: {
            const double percent = pick(100) / 100.0;
            const bool onList = chance(80);
            if (watch(k, percent, onList))
                wantWatch[k] = {percent, onList};
            break;
        }
        case 5:
            clock.advance(1000 * (1 + pick(120))); // collections go stale and are refreshed
            app->favoriteCollection(kUser, true);
            app->watchCollection(kUser, true);
            break;
        case 6:
            if (chance(15)) {
                // The app is killed with requests under way: each reached the server or not.
                for (size_t i = server.calls.size(); i-- > 0;)
                    chance(50) ? server.lose(i) : server.failCall(i);
                launch();
            } else {
                outage = chance(30) ? !outage : outage;
            }
            break;
        default:
            for (int n = pick(3); n >= 0 && !server.calls.empty(); --n) {
                const size_t i = static_cast<size_t>(pick(static_cast<int>(server.calls.size())));
                outage || chance(20) ? server.failCall(i) : server.deliver(i);
            }
            app->quiet();
        }
    }

    // The network comes back; the next reads push whatever is still unsynced.
    for (int round = 0; round < 10 && !everythingSynced(); ++round) {
        app->favoriteCollection(kUser, true);
        app->watchCollection(kUser, true);
        converge();
    }
    ASSERT_TRUE(everythingSynced());
    for (int k = 0; k < kShows; ++k) {
        const std::string id = "show-" + std::to_string(k);
        const bool want = wantFavourite.count(k) && wantFavourite[k];
        EXPECT_EQ(server.favorites["user-1"].count(id) == 1, want) << "seed " << GetParam() << " " << id;
        EXPECT_EQ(favorite(k).has_value(), want) << "seed " << GetParam() << " " << id;
        if (wantWatch.count(k)) {
            const auto& w = server.watches["user-1"]["guid-" + std::to_string(k)];
            EXPECT_DOUBLE_EQ(w.percentViewed, wantWatch[k].first) << "seed " << GetParam() << " video " << k;
            EXPECT_EQ(w.onContinueWatchingList, wantWatch[k].second)
                << "seed " << GetParam() << " video " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededSync, ::testing::Range(1u, 31u));

} // namespace
