/*
 * Checks the order, timing and completion of AnimationPipeline steps, and how ViewAnimation
 * settles a property's value. Pipelines from make() take their time from a clock the test moves by
 * hand, and hand-overs between steps wait until the event loop is turned, so a test decides when
 * each can happen. Callbacks append to one shared log, whose contents show both what ran and in
 * which order. The last two tests use ViewAnimation without a pipeline.
 */
#include "ui/navigation/AnimationPipeline.h"
#include "platform/Clock.h"
#include "ui/navigation/ViewAnimation.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace ostrel;
using Concurrency = AnimationPipeline::Concurrency;
using State = AnimationPipeline::State;

namespace {

/// Runs the hand-overs queued on the event loop.
void turns(int count = 20) {
    // One pass may run a step that queues the next, so a chain of steps needs several passes; the
    // clock does not move here.
    for (int i = 0; i < count; ++i)
        QCoreApplication::processEvents();
}

// The property has a name because ViewAnimation::set() writes by name. Q_OBJECT in a .cpp file
// needs the .moc include at the end.
class AnimatedValue : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal value MEMBER value)
public:
    qreal value = 0;
};

// GoogleTest builds a new fixture for each test, so the clock and the log start afresh.
class AnimationPipelineTest : public ::testing::Test {
protected:
    std::shared_ptr<AnimationPipeline> make(const char* name) {
        return AnimationPipeline::make(QString::fromLatin1(name), clock);
    }
    void advance(int msec) {
        // Small steps let a step that ends start the next one near its due time instead of after
        // the whole jump: advance(120) moves 50, 50 and then 20 ms, turning the loop after each.
        for (int t = 0; t < msec; t += 50) {
            clock.advance(std::min(50, msec - t));
            turns();
        }
    }
    ManualClock clock;
    std::vector<std::string> log;
};

TEST_F(AnimationPipelineTest, EmptyPipelineCompletesInsideStartAndNeverRestarts) {
    auto pipeline = make("empty");
    EXPECT_EQ(pipeline->elapsedTime(), 0);
    pipeline->addCompletionBlock([this] { log.push_back("done"); });
    pipeline->start();
    EXPECT_EQ(pipeline->state(), State::completed);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    // Completion is final: a callback or block added afterwards is never run, even by a second
    // start().
    pipeline->addCompletionBlock([this] { log.push_back("late"); });
    pipeline->addBlock([this] { log.push_back("late block"); });
    pipeline->start();
    turns();
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(AnimationPipelineTest, EachStepStartsInALaterTurnEvenWithoutWaiting) {
    auto pipeline = make("steps");
    pipeline->addBlock([this] { log.push_back("a"); });
    pipeline->addDelay(0, [this] { log.push_back("zero wait"); });
    pipeline->addBlock([this] { log.push_back("b"); });
    pipeline->start();
    EXPECT_EQ(log, std::vector<std::string>{"a"}); // the first step runs inside start()
    QCoreApplication::processEvents();
    // At most two entries: one turn must not run both remaining steps, even though the delay
    // between them is zero.
    EXPECT_LT(log.size(), 3u);
    turns();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "zero wait", "b"}));
    EXPECT_EQ(pipeline->state(), State::completed);
}

TEST_F(AnimationPipelineTest, BlockingAnimationHoldsThePipelineAndEndsAtItsValue) {
    AnimatedValue target;
    auto pipeline = make("animation");
    pipeline->addAnimation([&] { ViewAnimation::set(&target, "value", 1.0); }, 0.5,
                           [this](bool finished) { log.push_back(finished ? "finished" : "cut"); });
    pipeline->addBlock([this] { log.push_back("after"); });
    pipeline->start();
    // 450 ms is short of the 500 ms animation, so neither its callback nor the block behind it may
    // have run.
    advance(450);
    EXPECT_TRUE(log.empty());
    advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"finished", "after"}));
    EXPECT_DOUBLE_EQ(target.value, 1.0);
    // The clock has moved 450 + 100 ms since start(), past the animation's own 0.5 s.
    EXPECT_NEAR(pipeline->elapsedTime(), 0.55, 0.001);
}

TEST_F(AnimationPipelineTest, NonBlockingLastAnimationCompletesThePipelineWhileItPlays) {
    AnimatedValue target;
    auto pipeline = make("free");
    pipeline->addAnimation(
        Concurrency::doNotBlockPipeline, 1.0, 0, [&] { ViewAnimation::set(&target, "value", 1.0); },
        [this](bool) { log.push_back("animation ended"); });
    pipeline->addCompletionBlock([this] { log.push_back("pipeline done"); });
    pipeline->start();
    // The clock stands still here, so the pipeline completes with the whole second of animation
    // still to play.
    turns();
    EXPECT_EQ(pipeline->state(), State::completed);
    EXPECT_EQ(log, std::vector<std::string>{"pipeline done"});
    pipeline.reset(); // the animation keeps what it needs alive
    advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"pipeline done", "animation ended"}));
    EXPECT_DOUBLE_EQ(target.value, 1.0);
}

// The joined pipeline may be finished, under way or not yet started when main reaches the join; in
// each case "other" must be logged before "main".
TEST_F(AnimationPipelineTest, JoinWaitsForTheOtherPipelineWhateverItsState) {
    struct Case {
        const char* name;
        bool startOtherFirst;
        int otherDelayMsec;
    };
    for (const Case& c :
         {Case{"completed", true, 0}, Case{"running", true, 300}, Case{"not started", false, 300}}) {
        log.clear();
        auto other = make("other");
        other->addDelay(c.otherDelayMsec / 1000.0, [this] { log.push_back("other"); });
        auto main = make("main");
        main->join(other);
        main->addBlock([this] { log.push_back("main"); });
        if (c.startOtherFirst) {
            other->start();
            // Lets the zero delay finish, so that main joins a pipeline already completed.
            if (c.otherDelayMsec == 0)
                turns();
        }
        main->start();
        advance(250);
        // 250 ms is less than the other's 300 ms delay, so main must still be held. The completed
        // case is left out, as nothing holds main there.
        if (c.otherDelayMsec > 0) {
            EXPECT_TRUE(std::find(log.begin(), log.end(), "main") == log.end()) << c.name;
        }
        if (!c.startOtherFirst) {
            advance(1000);
            EXPECT_TRUE(log.empty()) << c.name << ": waits for a start that has not come";
            other->start();
        }
        // Enough for both delayed cases: the running one reaches 650 ms, and the one just started
        // gets 400 ms for its 300 ms delay.
        advance(400);
        EXPECT_EQ(log, (std::vector<std::string>{"other", "main"})) << c.name;
    }
}

TEST_F(AnimationPipelineTest, HurryPlaysWhatIsLeftAtOnceButRunsEveryStep) {
    AnimatedValue target;
    auto pipeline = make("hurried");
    pipeline->addAnimation([&] { ViewAnimation::set(&target, "value", 0.5); }, 0.7,
                           [this](bool finished) { log.push_back(finished ? "finished" : "cut"); });
    pipeline->addDelay(2.0, [this] { log.push_back("wait"); });
    pipeline->addAnimation([&] { ViewAnimation::set(&target, "value", 1.0); }, 0.7);
    pipeline->start();
    advance(100);
    pipeline->hurry();
    // No clock time passes after hurry(), yet the rest of the 0.7 s animation, the 2 s wait and
    // the last animation all end. The interrupted animation reports false, hence "cut".
    turns();
    EXPECT_EQ(pipeline->state(), State::completed);
    EXPECT_EQ(log, (std::vector<std::string>{"cut", "wait"}));
    EXPECT_DOUBLE_EQ(target.value, 1.0);
}

TEST_F(AnimationPipelineTest, ALaterAnimationOfThePropertyTakesOverFromWhereItIs) {
    AnimatedValue target;
    auto first = ViewAnimation::run(1000, [&] { ViewAnimation::set(&target, "value", 1.0); });
    auto second = ViewAnimation::run(1000, [&] { ViewAnimation::set(&target, "value", 0.25); });
    first->finish(); // replaced: it no longer decides the value
    EXPECT_LT(target.value, 1.0);
    second->finish();
    EXPECT_DOUBLE_EQ(target.value, 0.25);
    ViewAnimation::set(&target, "value", 0.75); // outside a run: at once
    EXPECT_DOUBLE_EQ(target.value, 0.75);
}

TEST_F(AnimationPipelineTest, APropertyNoLongerAnimatedIsForgotten) {
    // The count is static, so it is compared with its value at the start rather than with zero.
    const int before = ViewAnimation::animatedProperties();
    // Rows made again each time their screen shows: each run animates views that then go.
    for (int shown = 0; shown < 3; ++shown) {
        auto finished = std::make_unique<AnimatedValue>();
        auto running = std::make_unique<AnimatedValue>();
        auto run = ViewAnimation::run(1000, [&] {
            ViewAnimation::set(finished.get(), "value", 1.0);
            ViewAnimation::set(running.get(), "value", 1.0);
        });
        EXPECT_EQ(ViewAnimation::animatedProperties(), before + 2);
        run->finish(); // its animations are deleted later
        // Delivers the deferred deletions by hand, since no event loop is running to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ViewAnimation::animatedProperties(), before);
        auto again = ViewAnimation::run(1000, [&] { ViewAnimation::set(running.get(), "value", 0.0); });
        running.reset(); // the view goes while its animation runs
        // Destroying the view must drop its entry at once, with no event turned and the run still
        // held.
        EXPECT_EQ(ViewAnimation::animatedProperties(), before);
    }
}

} // namespace

#include "AnimationPipelineTest.moc"
