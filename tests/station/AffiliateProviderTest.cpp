/*
 * Checks that an affiliate lookup answers exactly once when library work never runs or fails at
 * once, and lets go of its callback when the provider is destroyed first. Each test gives the
 * provider its own way of running library work, either a queue or an immediate call. Two tests
 * move a manual clock by hand; the third uses the system clock.
 */
#include "station/NimbrelAffiliateProvider.h"

#include "nimbrel/FakeDevice.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Counts every call and keeps the latest error, so a second answer shows up as a count of 2. The
// completion captures this, so an Answers must outlive the lookup.
struct Answers {
    int count = 0;
    std::optional<PlatformError> error;
    NimbrelStationCompletion completion() {
        return [this](auto, auto, std::optional<PlatformError> e) {
            ++count;
            error = e;
        };
    }
};

// The library gets raw pointers to the other members. It is declared last, so it is destroyed
// before them.
struct ProviderFixture : ::testing::Test {
    QtNimbrelHttp http;
    ManualClock clock;
    testing::FakeLocation location;
    FileUserDefaults defaults;
    std::unique_ptr<Nimbrel> library;
    void SetUp() override {
        NimbrelDependencies deps;
        deps.http = &http;
        deps.clock = &clock;
        deps.location = &location;
        library = std::make_unique<Nimbrel>(deps);
    }
};

TEST_F(ProviderFixture, AnswersOnceWithATimeOutWhenTheLibraryNeverLoads) {
    std::vector<std::function<void()>> queued; // the app's queue of library work; it never runs
    NimbrelAffiliateProvider provider(*library, defaults, clock,
                                      [&](std::function<void()> fn) { queued.push_back(fn); });
    Answers answers;
    provider.fetchAffiliateMetadata(answers.completion());
    // The limit is tested to the unit: 29999 gives no answer, and one more, 30000 in all, gives
    // the time-out.
    clock.advance(29999);
    EXPECT_EQ(answers.count, 0);
    clock.advance(1);
    ASSERT_EQ(answers.count, 1);
    ASSERT_TRUE(answers.error);
    EXPECT_EQ(answers.error->code, NimbrelAffiliateProvider::kTimeoutErrorCode);
    // Work that runs late finds the call answered.
    for (auto& fn : queued)
        fn();
    clock.advance(60000);
    EXPECT_EQ(answers.count, 1);
}

TEST_F(ProviderFixture, ALibraryWithoutChannelsAnswersAtOnceAndTheTimerNeverFires) {
    NimbrelAffiliateProvider provider(*library, defaults, clock, [](std::function<void()> fn) { fn(); });
    Answers answers;
    provider.fetchAffiliateMetadata(answers.completion());
    ASSERT_EQ(answers.count, 1);
    EXPECT_TRUE(answers.error);
    clock.advance(60000);
    EXPECT_EQ(answers.count, 1);
    // Ignoring a late timer is not enough: the answer has to remove it from the clock.
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(ProviderFixture, ALookupStillOpenWhenTheProviderGoesIsFreedWithItsTimer) {
    // On the real clock the time-out's timer holds the call; nothing may keep the pair alive.
    SystemClock realClock;
    // The callback carries this token, so watched expires only when the last copy of the callback
    // is destroyed.
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = held;
    {
        std::vector<std::function<void()>> queued; // never runs, goes after the provider
        NimbrelAffiliateProvider provider(*library, defaults, realClock,
                                          [&](std::function<void()> fn) { queued.push_back(fn); });
        provider.fetchAffiliateMetadata([held](auto, auto, auto) {});
        // With the test's own reference gone, only the open lookup keeps the token alive.
        held.reset();
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_TRUE(watched.expired());
}

} // namespace
} // namespace ostrel
