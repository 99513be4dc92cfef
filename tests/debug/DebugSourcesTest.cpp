// The debug tools' sources over the services: the estimated-station check, whose answer the
// video library may give on another thread.

#include "screens/debug/DebugSources.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace ostrel {
namespace {

/// A check that answers an error from a thread of its own, once `answer` is called.
struct ThreadedCheck {
    // Empty until the function returned by check() has been called, so the tool's check has to be
    // started before this is invoked.
    std::function<void()> answer;

    // The returned function captures this object, so the object must outlive it. A second call
    // replaces the stored answer.
    std::function<void(NimbrelStationCompletion)> check() {
        return [this](NimbrelStationCompletion done) {
            answer = [done] {
                // Joining at once means the completion has already run on the other thread when
                // answer() returns, so the tests need no further synchronisation with it.
                std::thread([done] {
                    done(std::nullopt, std::nullopt, PlatformError{"ZRK", 42, {}, "offline"});
                }).join();
            };
        };
    }
};

// Row 5 shows the outcome of the check that choose(4) starts.
QString resultRow(LiveTool& tool) {
    return tool.rows()->row(5)->value;
}

TEST(DebugSources, AnEstimatedStationAnsweredOnAnotherThreadIsShownOnTheGuiThread) {
    ThreadedCheck library;
    LiveToolSources sources;
    QThread* heardOn = nullptr;
    sources.checkEstimatedStation = [check = estimatedStationCheck(library.check()),
                                     &heardOn](std::function<void(EstimatedStationAnswer)> done) {
        // Sits between the source and the tool to record the thread on which the answer is handed
        // over.
        check([done, &heardOn](EstimatedStationAnswer answer) {
            heardOn = QThread::currentThread();
            done(std::move(answer));
        });
    };
    LiveTool tool(sources);
    tool.choose(4);
    ASSERT_EQ(resultRow(tool), "Checking...");
    library.answer();
    // No events have been processed since the join, so an answer delivered directly from the
    // worker would already show here.
    EXPECT_EQ(resultRow(tool), "Checking...") << "the answer waits for the GUI thread's turn";
    // Processes events while it waits, which lets the queued answer through.
    QTRY_COMPARE_WITH_TIMEOUT(resultRow(tool), QString("Received error: ZRK 42: offline"), 2000);
    EXPECT_EQ(heardOn, QCoreApplication::instance()->thread());
}

TEST(DebugSources, ALiveToolGoneBeforeTheAnswerArrivesHearsNothing) {
    ThreadedCheck library;
    LiveToolSources sources;
    int heard = 0;
    sources.checkEstimatedStation = [check = estimatedStationCheck(library.check()),
                                     &heard](std::function<void(EstimatedStationAnswer)> done) {
        check([done, &heard](EstimatedStationAnswer answer) {
            // Counted before the tool's callback runs, so reaching 1 proves the answer came
            // through even though the tool had been destroyed.
            ++heard;
            done(std::move(answer));
        });
    };
    auto tool = std::make_unique<LiveTool>(sources);
    tool->choose(4);
    tool.reset();
    library.answer();
    QTRY_COMPARE_WITH_TIMEOUT(heard, 1, 2000);
}

} // namespace
} // namespace ostrel
