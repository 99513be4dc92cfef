/*
 * Checks a profile's value rules, its storage through an in-memory keychain, and the signals sent
 * when a kept profile is read at launch. The store answers through callbacks, so the fixture's
 * load and save start an operation and wait for a flag set by its callback. The test of
 * overlapping operations calls the store directly instead, with no wait between the two calls. The
 * last test drives a whole manager, whose store must be filled before refreshProfile reads it.
 */
#include "account/ProfileUser.h"
#include "ManagerRig.h"
#include "platform/Keychain.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

using testing::waitUntil;

// Filled by position, so the order of the members matters: the 0 is the episode count that the
// tests below see go to -1.
ProfileUser sample() {
    return ProfileUser{"viewer",     "viewer@ostrel.test", "active", 0, "tok-1", "u-1",
                       {"g1", "g2"}, SignInType::facebook};
}

TEST(ProfileUser, EqualityAndEpisodes) {
    ProfileUser other = sample();
    // Status, episodes and sign-in type change together and the profiles still compare equal, so
    // equality cannot be used to check those three.
    other.accountStatus = "locked";
    other.episodes.clear();
    other.signInType = SignInType::email;
    EXPECT_EQ(other, sample());
    other.token = "tok-2";
    EXPECT_NE(other, sample());

    // A new episode takes one from the count with no floor at zero, so 0 becomes -1. An episode
    // already listed changes neither count nor list.
    const ProfileUser added = sample().addingEpisode("g3");
    EXPECT_EQ(added.episodeCount, -1);
    EXPECT_EQ(added.episodes.back(), "g3");
    const ProfileUser again = sample().addingEpisode("g1");
    EXPECT_EQ(again.episodeCount, 0);
    EXPECT_EQ(again.episodes, sample().episodes);
}

TEST(ProfileUser, RecordNeverHoldsTheTokenAndRejectsBadTypes) {
    const Json record = sample().toJSON();
    // Searches the whole dumped text, so the token would be found under any key. fromRecord takes
    // it as a separate argument.
    EXPECT_EQ(record.dump().find("tok-1"), std::string::npos);
    Json bad = record;
    bad["signin_type"] = 3;
    EXPECT_FALSE(ProfileUser::fromRecord(bad, "t"));
    bad = record;
    bad.erase("episodes");
    EXPECT_FALSE(ProfileUser::fromRecord(bad, "t"));
    bad = record;
    // An empty episode list is a valid record, unlike the missing one above.
    bad["episodes"] = Json::array();
    EXPECT_TRUE(ProfileUser::fromRecord(bad, "t")->episodes.empty());
}

struct Store : ::testing::Test {
    // Declared before the store, which is built on it.
    MemoryKeychain keychain;
    ProfileUserStore store{keychain};

    std::optional<ProfileUser> load() {
        bool done = false;
        std::optional<ProfileUser> out;
        store.load([&](std::optional<ProfileUser> u) {
            out = std::move(u);
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return out;
    }
    void save(const ProfileUser& user) {
        bool done = false;
        store.save(user, [&](Result<void> r) {
            EXPECT_TRUE(r.ok());
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
    }
};

TEST_F(Store, SaveReplaceLoadAndRemove) {
    EXPECT_FALSE(load());
    save(sample());
    ProfileUser changed = sample();
    changed.token = "tok-2";
    changed.episodes = {"g9", "g1"};
    save(changed);
    const auto loaded = load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->token, "tok-2");
    EXPECT_EQ(loaded->episodes, changed.episodes);
    EXPECT_EQ(loaded->signInType, SignInType::facebook);
    // Looks into the keychain itself: the token has an entry of its own, which the second save
    // must overwrite.
    EXPECT_EQ(keychain.entries().at(ProfileUserStore::tokenKey), "tok-2");
    bool removed = false;
    store.remove([&](Result<void> r) { removed = r.ok(); });
    ASSERT_TRUE(waitUntil([&] { return removed; }));
    EXPECT_FALSE(load());
}

// A sign-out asked for while the sign-in's save is still under way, and the other way round:
// whichever was asked for last is what the next launch finds.
TEST_F(Store, TheLastOfOverlappingSavesAndRemovesStays) {
    struct Case {
        const char* what;
        bool removeLast;
    };
    for (const Case& c :
         {Case{"save, then remove at once", true}, Case{"remove, then save at once", false}}) {
        SCOPED_TRACE(c.what);
        // Starts both cases with a stored profile, so the removal has something to delete.
        save(sample());
        int answered = 0;
        auto count = [&](Result<void> r) {
            EXPECT_TRUE(r.ok());
            ++answered;
        };
        if (c.removeLast) {
            store.save(sample(), count);
            store.remove(count);
        } else {
            store.remove(count);
            store.save(sample(), count);
        }
        // Both callbacks must have come before the keychain is read, or the later operation might
        // still be changing it.
        ASSERT_TRUE(waitUntil([&] { return answered == 2; }));
        EXPECT_EQ(load().has_value(), !c.removeLast);
        EXPECT_EQ(keychain.entries().count(ProfileUserStore::recordKey), c.removeLast ? 0u : 1u);
    }
}

TEST_F(Store, AnUnreadableStoredTokenIsReplacedNotLost) {
    bool written = false;
    // The byte 0xff cannot occur in UTF-8, so the stored token is not valid text.
    keychain.write(ProfileUserStore::tokenKey, QByteArray("\xff\xfe", 2),
                   [&](Result<void>) { written = true; });
    ASSERT_TRUE(waitUntil([&] { return written; }));
    EXPECT_FALSE(load());
    save(sample());
    EXPECT_EQ(load(), sample());
}

// The launch's read of the kept profile is told as over before the change it makes, so that what
// follows the profile (the analytics identity) takes it as where the launch starts, not a sign-in.
TEST(ProfileRestore, TheReadOfTheKeptProfileIsToldOverBeforeTheChangeItMakes) {
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "a profile kept" : "none kept");
        ManagerRig rig;
        if (kept) {
            bool saved = false;
            rig.store.save(sample(), [&](Result<void>) { saved = true; });
            ASSERT_TRUE(waitUntil([&] { return saved; }));
        }
        std::vector<std::string> told;
        QObject::connect(&rig.manager, &AuthenticationManager::profileRestored, [&] {
            // Reads the manager inside the handler, so the text records what a listener finds at
            // that moment: the user already set and the reading flag already down.
            told.push_back(std::string("over, ") + (rig.manager.idmUser() ? "signed in" : "signed out") +
                           (rig.manager.isRestoringProfile() ? ", still reading" : ""));
        });
        QObject::connect(&rig.manager, &AuthenticationManager::profileChanged,
                         [&] { told.push_back("changed"); });
        EXPECT_FALSE(rig.manager.isRestoringProfile());
        rig.manager.refreshProfile();
        EXPECT_TRUE(rig.manager.isRestoringProfile());
        ASSERT_TRUE(waitUntil([&] { return !rig.manager.isRestoringProfile(); }));
        // With no profile kept nothing changes, so only the end of the read is told.
        const std::vector<std::string> expected = kept
                                                      ? std::vector<std::string>{"over, signed in", "changed"}
                                                      : std::vector<std::string>{"over, signed out"};
        EXPECT_EQ(told, expected);
    }
}

} // namespace
} // namespace ostrel
