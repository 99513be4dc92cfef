/*
 * Tests passing work between threads, either to the thread a context object lives on or to a
 * thread pool. Posted tasks wait for the context's thread to process them, and are discarded if
 * the context is destroyed first.
 */
#include "foundation/Handover.h"

#include "support/Wait.h"

#include <QObject>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace ostrel;
using ostrel::testing::waitUntil;

TEST(Handover, TasksFromAnotherThreadRunOnTheContextsThreadInTheirOrder) {
    QObject context;
    std::vector<std::string> heard;
    std::vector<bool> onContextThread;
    // Joined only after the tasks ran, so that nothing but the hand-over orders their values.
    std::thread sender([&] {
        for (int i = 0; i < 50; ++i)
            handover::post(&context, [&, value = std::to_string(i)] {
                heard.push_back(value);
                onContextThread.push_back(QThread::currentThread() == context.thread());
            });
    });
    const bool ran = waitUntil([&] { return heard.size() == 50; });
    sender.join();
    // Checked only after the join, since leaving the test with a joinable std::thread would end
    // the program.
    ASSERT_TRUE(ran);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(heard[i], std::to_string(i));
    EXPECT_EQ(std::count(onContextThread.begin(), onContextThread.end(), true), 50);
}

TEST(Handover, ATaskWhoseContextWentFirstIsDroppedAndLetGo) {
    auto context = std::make_unique<QObject>();
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    // The lambda is mutable so that it can move its capture on into the task, which leaves the
    // queued task as the only owner.
    std::thread sender([&, captured = std::move(captured)]() mutable {
        handover::post(context.get(), [captured = std::move(captured)] { ++*captured; });
    });
    sender.join();
    // The task is still queued here, as this thread has not processed events since the post. Qt
    // removes events posted to an object when that object is destroyed.
    context.reset();
    EXPECT_TRUE(watch.expired());
    QCoreApplication::processEvents();
}

TEST(Handover, APoolTaskRunsOnOneOfThePoolsThreads) {
    QThreadPool pool;
    std::mutex mutex;
    QThread* ranOn = nullptr;
    std::string value = "handed";
    handover::start(pool, [&, value] {
        std::lock_guard lock(mutex);
        ranOn = QThread::currentThread();
        EXPECT_EQ(value, "handed");
    });
    // Returns once the task has finished, so ranOn is set before it is read.
    pool.waitForDone();
    std::lock_guard lock(mutex);
    ASSERT_NE(ranOn, nullptr);
    EXPECT_NE(ranOn, QThread::currentThread());
}
