// The queue of work that waits for the video library's configuration: a failed load keeps the
// work and is tried again, and the work runs once, in order, when a load succeeds.
#include "context/NimbrelLoadQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel {
namespace {

TEST(LibraryLoadQueue, AFailedLoadIsTriedAgainWhenOnLineOrAskedAndItsWorkRunsOnceItLoads) {
    NimbrelLoadQueue queue;
    int reloads = 0;
    queue.setReload([&] {
        ++reloads;
        queue.loadStarted();
    });
    std::string ran;
    queue.loadStarted();
    queue.performWhenLoaded([&] { ran += "a"; });
    EXPECT_EQ(reloads, 0) << "a load under way is not started again";

    queue.loadDidFail();
    EXPECT_TRUE(ran.empty());
    queue.connectionReturned();
    EXPECT_EQ(reloads, 1);
    queue.connectionReturned();
    EXPECT_EQ(reloads, 1) << "one retry per failure";

    queue.loadDidFail();
    queue.performWhenLoaded([&] { ran += "b"; });
    EXPECT_EQ(reloads, 2) << "new work tries a failed load again";
    EXPECT_TRUE(ran.empty());

    queue.loadDidFinish();
    EXPECT_EQ(ran, "ab");
    queue.performWhenLoaded([&] { ran += "c"; });
    queue.connectionReturned();
    EXPECT_EQ(ran, "abc");
    EXPECT_EQ(reloads, 2);
}

} // namespace
} // namespace ostrel
