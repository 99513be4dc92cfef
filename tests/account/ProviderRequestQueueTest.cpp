/*
 * Checks the order in which a queue lets requests into the provider library, and what callers hear
 * when an answer is late or the library fails to load. The fake library stores the callbacks it
 * receives, and a test answers a request by calling one of them. Answered callbacks stay in the
 * list, so index 1 is still the second request after the first is done. Tests let the event loop
 * run before looking for a follow-up request, and time-outs come only from advancing the manual
 * clock.
 */
#include "account/ProviderRequestQueue.h"
#include "FakeProviderLibrary.h"
#include "platform/Clock.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Counts calls as well as keeping the last answer, so both a lost and a doubled answer show. The
// completion writes into this object, which must therefore outlive the request.
struct Answers {
    int calls = 0;
    std::optional<bool> authenticated;
    bool hadError = false;
    NimbrelAuthenticationCompletion completion() {
        return [this](bool a, std::optional<NimbrelMVPD>, std::optional<NimbrelError> e) {
            ++calls;
            authenticated = a;
            hadError = e.has_value();
        };
    }
};

// Runs several rounds because handling one event may post another. It also serves where nothing is
// expected to happen and there is no condition to wait for.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

struct Queue : ::testing::Test {
    FakeLibrary library;
    ManualClock clock;
    ProviderRequestQueue queue{library, clock};
};

TEST_F(Queue, WaitsForReleaseThenRunsOneAtATime) {
    Answers first, second;
    queue.queuedCheckAuthentication(first.completion());
    queue.queuedAuthenticationStatus(second.completion());
    EXPECT_TRUE(library.pending.empty());
    queue.release();
    // The queue is open, yet the second request is held back until the first has been answered.
    ASSERT_EQ(library.pending.size(), 1u);
    library.pending[0](true, std::nullopt, std::nullopt);
    settle();
    EXPECT_EQ(first.calls, 1);
    ASSERT_EQ(library.pending.size(), 2u);
    library.pending[1](false, std::nullopt, std::nullopt);
    // No settling is needed here: the caller hears the answer within the library's callback.
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.authenticated, false);
}

TEST_F(Queue, WhatTheOpenerQueuesRunsBeforeWhatWaited) {
    // A station check that waited for the opening, and the provider check queued as it opens.
    Answers opener;
    int stationAnswers = 0;
    queue.queuedCheckEstimatedStation("ostrel", [&](auto, auto, auto) { ++stationAnswers; });
    // The opener runs inside release, ahead of what already waited. Its check takes the only free
    // place, so the older station check has to wait for that answer.
    queue.release([&] { queue.queuedCheckAuthentication(opener.completion()); });
    ASSERT_EQ(library.pending.size(), 1u);
    EXPECT_TRUE(library.stations.empty()) << "the station check ran before the opener's check";
    library.pending[0](true, std::nullopt, std::nullopt);
    settle();
    EXPECT_EQ(opener.calls, 1);
    ASSERT_EQ(library.stations.size(), 1u);
    library.stations[0](std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(stationAnswers, 1);

    // Open already: a later opener's check is queued in turn.
    Answers later;
    queue.release([&] { queue.queuedCheckAuthentication(later.completion()); });
    // The queue is idle and open, so the check has reached the library by the time release
    // returns.
    ASSERT_EQ(library.pending.size(), 2u);
    library.pending[1](false, std::nullopt, std::nullopt);
    EXPECT_EQ(later.calls, 1);
}

TEST_F(Queue, TimeOutAnswersOnceAndDropsTheLateAnswer) {
    Answers slow, next;
    queue.release();
    queue.queuedCheckAuthentication(slow.completion());
    queue.queuedCheckAuthentication(next.completion());
    // The limit itself counts as too late: one millisecond before it nothing happens, and at
    // exactly the limit the caller gets an error.
    clock.advance(ProviderRequestQueue::kTimeoutMsecs - 1);
    EXPECT_EQ(slow.calls, 0);
    clock.advance(1);
    EXPECT_EQ(slow.calls, 1);
    EXPECT_TRUE(slow.hadError);
    ASSERT_EQ(library.pending.size(), 2u); // the next request started at the time-out
    // The next request is the current one by now. A queue that took any answer for the current
    // request would pass this one on to the wrong caller.
    library.pending[0](true, std::nullopt, std::nullopt);
    settle();
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(next.calls, 0); // the late answer reached neither caller
    library.pending[1](true, std::nullopt, std::nullopt);
    EXPECT_EQ(next.calls, 1);
    EXPECT_EQ(next.authenticated, true);
}

TEST_F(Queue, AFailedLoadAnswersEveryCallerWithAnErrorUntilALoadSucceeds) {
    Answers waiting, later;
    bool stationFailed = false;
    queue.queuedCheckAuthentication(waiting.completion());
    queue.queuedCheckEstimatedStation(
        "ostrel", [&](auto, auto, std::optional<PlatformError> e) { stationFailed = e.has_value(); });
    queue.failLoad();
    EXPECT_EQ(waiting.calls, 1);
    EXPECT_TRUE(waiting.hadError);
    EXPECT_TRUE(stationFailed);
    queue.queuedAuthenticationStatus(later.completion());
    // Callers already waiting were answered within failLoad, but this later one may hear its error
    // only once the event loop runs.
    ASSERT_TRUE(testing::waitUntil([&] { return later.calls == 1; }));
    EXPECT_TRUE(later.hadError);
    EXPECT_TRUE(library.pending.empty());

    // The load is tried again and succeeds: the checks wait for the release, then reach the
    // library once more.
    Answers again;
    queue.loadSucceeded();
    queue.queuedCheckAuthentication(again.completion());
    settle();
    EXPECT_EQ(again.calls, 0);
    queue.release();
    ASSERT_EQ(library.pending.size(), 1u);
    library.pending[0](true, std::nullopt, std::nullopt);
    EXPECT_EQ(again.calls, 1);
    EXPECT_FALSE(again.hadError);
}

TEST_F(Queue, PlaybackDoesNotHoldTheQueueWhileAHomeStationCheckDoes) {
    Answers after;
    int homeAnswers = 0;
    bool homeFailed = false;
    // Playback does not hold up the queue, so the home-station check behind it starts in the same
    // release.
    queue.queuedPlayVideo("asset-1", "ostrel", Json::object(), {});
    queue.queuedCheckHomeStation("ostrel", [&](auto, std::optional<PlatformError> e) {
        ++homeAnswers;
        homeFailed = e.has_value();
    });
    queue.queuedCheckAuthentication(after.completion());
    queue.release();
    settle();
    EXPECT_EQ(library.played, std::vector<std::string>{"asset-1"});
    ASSERT_EQ(library.homeStations.size(), 1u); // started right after the playback call
    EXPECT_TRUE(library.pending.empty());       // but the home-station check holds the queue
    clock.advance(ProviderRequestQueue::kTimeoutMsecs);
    EXPECT_EQ(homeAnswers, 1);
    EXPECT_TRUE(homeFailed);
    // The time-out both answered the home-station caller and freed the queue for the check behind
    // it.
    ASSERT_EQ(library.pending.size(), 1u);
    library.homeStations[0](std::nullopt, std::nullopt); // too late: dropped
    EXPECT_EQ(homeAnswers, 1);
}

} // namespace
} // namespace ostrel
