#include "store/Waiting.h"

#include "content/user/UserIdManager.h"
#include "content/user/UserMigrator.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

constexpr const char* kInstall = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";

TEST(UserIdManagerTest, StatesFollowTheReportedIdentities) {
    ManualClock clock;
    UserIdManager manager{std::string(kInstall), clock};
    const std::string f = *manager.fallbackID();
    EXPECT_EQ(f.size(), 64u);
    EXPECT_EQ(manager.currentUserIDState(), (UserIdState{f, std::nullopt, std::nullopt}));

    QObject receiver;
    std::vector<std::optional<UserIdState>> seen;
    manager.registerChangeHandler(&receiver, [&](const auto& s) { seen.push_back(s); });
    ASSERT_EQ(seen.size(), 1u); // called once at registration

    using T = UserIdChangeType;
    struct Step {
        std::optional<std::string> id;
        bool known;
        UserIdState expected;
    };
    for (const Step& s : std::vector<Step>{{"M", false, {"M", f, T::UnknownToUnknown}},
                                           {"K", true, {"K", "M", T::UnknownToKnown}},
                                           {"K2", true, {"K2", "K", T::UnknownToKnown}},
                                           {"A", false, {"A", "K2", T::KnownToUnknown}},
                                           {std::nullopt, false, {f, "A", T::KnownToUnknown}}}) {
        manager.mParticleIdDidChange(s.id, s.known);
        EXPECT_EQ(manager.currentUserIDState(), s.expected) << s.id.value_or("none");
    }
    EXPECT_EQ(seen.size(), 6u);
    manager.mParticleIdDidChange(std::nullopt, true); // no id held, no change
    EXPECT_EQ(seen.size(), 6u);
}

TEST(UserIdManagerTest, WithoutAnInstallIdentifierThereIsNoStateUntilOneIsReported) {
    ManualClock clock;
    UserIdManager manager{std::nullopt, clock};
    EXPECT_FALSE(manager.currentUserIDState());
    manager.mParticleIdDidChange(std::string("M"), true);
    EXPECT_EQ(manager.currentUserIDState()->previousID, std::nullopt);
}

// Work on the viewer's data asked for while a profile signs out is done for the id that follows,
// after the change handlers have heard of it; without an answer, for the install's id once the
// wait is over.
TEST(UserIdManagerTest, WorkAskedForWhileAProfileSignsOutWaitsForTheIdThatFollows) {
    ManualClock clock;
    UserIdManager manager{std::string(kInstall), clock};
    manager.mParticleIdDidChange(std::string("K"), true);
    QObject receiver;
    std::vector<std::string> seen;
    manager.registerChangeHandler(&receiver,
                                  [&](const auto& s) { seen.push_back("change " + s->currentID); });
    const auto work = [&](const char* name) {
        return [&seen, name](const std::optional<UserIdState>& s) {
            seen.push_back(std::string(name) + " " + (s ? s->currentID : "none"));
        };
    };
    manager.whenSettled(&receiver, work("at once"));

    manager.expectUnknownIdentity();
    manager.whenSettled(&receiver, work("first"));
    {
        QObject gone;
        manager.whenSettled(&gone, work("dropped"));
    }
    manager.whenSettled(&receiver, work("second"));
    clock.advance(UserIdManager::kChangeWaitMsecs - 1);
    manager.mParticleIdDidChange(std::string("K"), true); // an earlier login's answer
    EXPECT_EQ(seen, (std::vector<std::string>{"change K", "at once K"}));
    manager.mParticleIdDidChange(std::string("A"), false);
    EXPECT_EQ(seen, (std::vector<std::string>{"change K", "at once K", "change A", "first A", "second A"}));

    // Two sign-outs on their way: the work waits for both answers, the first of which keeps the id.
    seen.clear();
    manager.mParticleIdDidChange(std::string("K"), true);
    manager.expectUnknownIdentity();
    manager.expectUnknownIdentity();
    manager.whenSettled(&receiver, work("both"));
    manager.mParticleIdDidChange(std::string("K"), false);
    manager.mParticleIdDidChange(std::string("A"), false);
    EXPECT_EQ(seen, (std::vector<std::string>{"change K", "change A", "both A"}));

    // An identity that never answers: the profile's id gives way to the install's once the wait
    // is over, as for an identity reported absent, and the work is done for that; a late answer
    // moves the guest on and holds nothing back.
    seen.clear();
    const std::string f = *manager.fallbackID();
    manager.mParticleIdDidChange(std::string("K"), true);
    manager.expectUnknownIdentity();
    manager.whenSettled(&receiver, work("unanswered"));
    clock.advance(UserIdManager::kChangeWaitMsecs - 1);
    EXPECT_EQ(manager.currentUserIDState()->currentID, "K");
    clock.advance(1);
    EXPECT_EQ(manager.currentUserIDState(), (UserIdState{f, "K", UserIdChangeType::KnownToUnknown}));
    manager.mParticleIdDidChange(std::string("A"), false);
    EXPECT_EQ(manager.currentUserIDState(), (UserIdState{"A", f, UserIdChangeType::UnknownToUnknown}));
    manager.whenSettled(&receiver, work("after"));
    EXPECT_EQ(seen, (std::vector<std::string>{"change K", "change " + f, "unanswered " + f, "change A",
                                              "after A"}));

    // Unanswered while no known id is in force: nothing of a profile's to let go, so the id stays.
    seen.clear();
    manager.expectUnknownIdentity();
    manager.whenSettled(&receiver, work("guest"));
    clock.advance(UserIdManager::kChangeWaitMsecs);
    EXPECT_EQ(seen, (std::vector<std::string>{"guest A"}));
}

// The viewer signs in again while the sign-out's logout is still unanswered, say because the
// identity dropped it or holds it: the answer to a login asked since is the next viewer's, and the
// end of the wait leaves it in force. The answer to a login asked before the sign-out is the
// leaving profile's and gives way, also when it comes after a later login has been asked, unless
// that later login is the same profile's.
TEST(UserIdManagerTest, AViewerWhoSignsInDuringTheSignOutsWaitKeepsTheirId) {
    struct Case {
        const char* name;
        std::optional<std::string> profileBefore, profileAfter; // whose logins are asked for
        std::string answer, answersProfile;
        bool stays;
    };
    for (const Case& c : {
             Case{"another profile", std::nullopt, "p2", "K2", "p2", true},
             Case{"the same profile", std::nullopt, "p1", "K", "p1", true},
             Case{"a login asked before the sign-out", "p2", std::nullopt, "K2", "p2", false},
             Case{"an earlier login answered after another's", "p1", "p2", "K1", "p1", false},
             Case{"an earlier login answered after the same one's", "p1", "p1", "K1", "p1", true},
         }) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        UserIdManager manager{std::string(kInstall), clock};
        manager.mParticleIdDidChange(std::string("K"), true, std::string("p1"));
        QObject receiver;
        std::vector<std::string> seen;
        if (c.profileBefore)
            manager.expectKnownIdentity(*c.profileBefore);
        manager.expectUnknownIdentity();
        if (c.profileAfter)
            manager.expectKnownIdentity(*c.profileAfter);
        manager.mParticleIdDidChange(c.answer, true, c.answersProfile);
        manager.whenSettled(&receiver, [&](const auto& s) { seen.push_back(s->currentID); });
        clock.advance(UserIdManager::kChangeWaitMsecs);
        const std::string expected = c.stays ? c.answer : *manager.fallbackID();
        EXPECT_EQ(manager.currentUserIDState()->currentID, expected);
        EXPECT_EQ(seen, std::vector<std::string>{expected});
    }
}

class MigratorTest : public ::testing::Test {
protected:
    MigratorTest()
        : migrator(
              defaults, clock,
              [this](const std::string& from, const std::string& to, Completion<void> done) {
                  sent.push_back(from + "->" + to);
                  pending.push_back(std::move(done));
              },
              [this](const AppError&) { ++reports; }) {}

    FileUserDefaults defaults; // in memory
    ManualClock clock;
    std::vector<std::string> sent;
    std::vector<Completion<void>> pending;
    int reports = 0;
    UserMigrator migrator;
    std::vector<std::string> ran;
};

TEST_F(MigratorTest, LocalMigrationsWaitForBothResultsOfTheirOwnTarget) {
    migrator.queueLocalMigration(
        "new", [&] { ran.push_back("migrate new"); }, [&] { ran.push_back("fallback new"); });
    migrator.queueLocalMigration(
        "other", [&] { ran.push_back("migrate other"); }, [&] { ran.push_back("fallback other"); });
    migrator.recordRemoteFavoriteFetchResult("new", false);
    EXPECT_TRUE(ran.empty());
    migrator.recordRemoteFavoriteFetchResult("other", true);
    migrator.recordRemoteWatchFetchResult("new", false);
    EXPECT_EQ(ran, (std::vector<std::string>{"fallback other", "migrate new"}));

    // A found result is never turned back.
    migrator.recordRemoteWatchFetchResult("new", true);
    migrator.recordRemoteWatchFetchResult("new", false);
    migrator.queueLocalMigration(
        "new", [&] { ran.push_back("migrate again"); }, [&] { ran.push_back("fallback again"); });
    EXPECT_EQ(ran.back(), "fallback again");
}

TEST_F(MigratorTest, AFailedFetchOrALongWaitTakesTheFallback) {
    migrator.queueLocalMigration(
        "a", [&] { ran.push_back("migrate a"); }, [&] { ran.push_back("fallback a"); });
    migrator.queueLocalMigration(
        "b", [&] { ran.push_back("migrate b"); }, [&] { ran.push_back("fallback b"); }, 5000);
    migrator.recordRemoteFavoriteFetchResult("a", false);
    migrator.recordRemoteFetchFailure("a");
    EXPECT_EQ(ran, (std::vector<std::string>{"fallback a"}));
    clock.advance(5000);
    EXPECT_EQ(ran, (std::vector<std::string>{"fallback a", "fallback b"}));
    clock.advance(60000);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(MigratorTest, RemoteMigrationRunsOncePerPairAndCompletedIsFinal) {
    migrator.performRemoteMigration("old", "new");
    EXPECT_EQ(migrator.migrationStatus("old", "new"), MigrationStatus::NotStarted);
    migrator.performRemoteMigration("old", "new"); // still under way: sent again
    ASSERT_EQ(pending.size(), 2u);
    pending[0](Result<void>());
    static const ErrorDefinition down{ErrorCode::serviceAPIError, "API Connector Error", false};
    pending[1](down.makeError("late failure"));
    EXPECT_EQ(migrator.migrationStatus("old", "new"), MigrationStatus::Completed);
    EXPECT_EQ(reports, 1);
    migrator.performRemoteMigration("old", "new");
    migrator.resumeIncompleteMigrations();
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(MigratorTest, FailedPairsAreRetriedOnResumeAndStatusesSurviveARestart) {
    migrator.performRemoteMigration("x->y", "z");
    static const ErrorDefinition down{ErrorCode::serviceAPIError, "API Connector Error", false};
    pending[0](down.makeError("offline"));
    EXPECT_EQ(migrator.migrationStatus("x->y", "z"), MigrationStatus::Failed);

    UserMigrator restarted(defaults, clock,
                           [&](const std::string& from, const std::string& to, Completion<void> done) {
                               sent.push_back(from + "->" + to);
                               done(Result<void>());
                           },
                           {});
    restarted.resumeIncompleteMigrations();
    EXPECT_EQ(sent.back(), "x->y->z");
    EXPECT_EQ(restarted.migrationStatus("x->y", "z"), MigrationStatus::Completed);
}

} // namespace
