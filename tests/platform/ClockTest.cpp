#include "platform/Clock.h"

#include "support/Wait.h"

#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace ostrel;

// Waits of a stated length (a ten-second time-out, a three-second release) never end early:
// the system clock's timers fire at their time or after it, never within a coarse margin before.
TEST(SystemClock, TimersNeverFireBeforeTheirTime) {
    SystemClock clock;
    QObject context;
    struct Wait {
        int msec;
        QElapsedTimer started;
        qint64 firedAfter = -1;
        std::unique_ptr<TimerHandle> handle;
    };
    std::vector<std::unique_ptr<Wait>> waits;
    for (int msec : {900, 1000, 1100, 1234, 1300, 1450}) {
        auto wait = std::make_unique<Wait>();
        wait->msec = msec;
        wait->started.start();
        Wait* w = wait.get();
        wait->handle = clock.after(msec, &context, [w] { w->firedAfter = w->started.elapsed(); });
        waits.push_back(std::move(wait));
        // Start the waits at scattered offsets, as the app's would be.
        ostrel::testing::waitExactly([] { return false; }, 37);
    }
    ASSERT_TRUE(ostrel::testing::waitExactly(
        [&] {
            return std::all_of(waits.begin(), waits.end(), [](const auto& w) { return w->firedAfter >= 0; });
        },
        ostrel::testing::waitLimit(5000)));
    for (const auto& w : waits)
        EXPECT_GE(w->firedAfter, w->msec) << "a " << w->msec << " ms wait";

    int repeats = 0;
    QElapsedTimer started;
    started.start();
    auto every = clock.every(250, &context, [&] { ++repeats; });
    ASSERT_TRUE(ostrel::testing::waitExactly([&] { return repeats == 4; }, ostrel::testing::waitLimit(3000)));
    EXPECT_GE(started.elapsed(), 1000);
}
