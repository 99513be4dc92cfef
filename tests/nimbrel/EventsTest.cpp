/*
 * Checks the names given to event, cast and status numbers, and how the event bus reaches its
 * observers. A plain post runs the observers before it returns, while a general error waits for
 * the event loop. The QObject given at subscription bounds how long an observer stays registered.
 */
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelEvents.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(NimbrelEventNames, FollowTheirTablesAndFallBackToUnknown) {
    EXPECT_EQ(ZREventTypeName(2), "ZREventTypeContentLoad");
    // A number outside its table gets the table's Unknown name instead of failing, as 15 does here
    // and 11 does for the load statuses.
    EXPECT_EQ(ZREventTypeName(15), "ZREventTypeUnknown");
    EXPECT_EQ(ZRChromecastName(10), "ZRChromecastDidResumeWhileCasting");
    EXPECT_EQ(ZRContentLoadStatusName(7), "ZRContentLoadStatusAuthZTokenFailure");
    EXPECT_EQ(ZRContentLoadStatusName(11), "ZRContentLoadStatusUnknown");
    EXPECT_EQ(ZRPlaybackStatusName(3), "ZRPlaybackStatusPaused");
    EXPECT_EQ(ZRAdBreakTypeName(2), "ZRAdBreakTypeMidroll");
}

TEST(NimbrelEventBus, PostsSynchronouslyAndQueuedAfterCurrentWork) {
    NimbrelEventBus bus;
    QObject receiver;
    std::vector<std::string> seen;
    bus.subscribe(ZREventType::ContentLoad, &receiver, [&](const NimbrelEvent& e) {
        // 99 would show up in the recorded text if the event came without a subtype.
        seen.push_back(e.name + ":" + std::to_string(e.subtype.value_or(99)));
    });
    bus.subscribe(ZREventType::GeneralError, &receiver, [&](const NimbrelEvent& e) {
        ASSERT_TRUE(e.info && e.info->domainError);
        seen.push_back(e.info->domainError->localizedDescription);
    });
    NimbrelEventInfo info;
    info.error = NimbrelError::http(37, 8, "x", 404);
    // Posted first but seen second: it is queued, so the ContentLoad event below overtakes it, and
    // it arrives only once processEvents runs.
    bus.postGeneralError(41);
    bus.postEvent(ZREventType::ContentLoad, 4, info);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "ZREventTypeContentLoad:4");
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "Content distribution flag doesn't equal 'on-domain' or 'off-domain'");
}

TEST(NimbrelEventBus, DropsObserversWithTheirReceiver) {
    NimbrelEventBus bus;
    int calls = 0;
    {
        QObject receiver;
        bus.subscribe("ZRShowRatings", &receiver, [&](const NimbrelEvent&) { ++calls; });
        bus.postNotification("ZRShowRatings");
        EXPECT_EQ(bus.observerCount("ZRShowRatings"), 1);
    }
    // The receiver is gone by now, so this post finds no observer and the count of calls stays at
    // 1.
    bus.postNotification("ZRShowRatings");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bus.observerCount("ZRShowRatings"), 0);
}
