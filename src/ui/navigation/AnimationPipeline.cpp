/*
 * Runs a list of steps by index, each finishing with a call to next, which queues the following
 * step on the event loop. Waits and animation ends go through schedule(), which keeps timed work
 * in m_pending so that hurry() can fire it early. The running set owns a started pipeline until it
 * has completed and m_pending is empty.
 */
#include "ui/navigation/AnimationPipeline.h"

#include "platform/Clock.h"
#include "ui/navigation/ViewAnimation.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cmath>
#include <optional>

#include <set>

namespace ostrel {

// The kind decides how the fields are read: block is the closure itself, a delay's completion or
// an animation's property changes, and seconds is the length of a delay or animation. A join uses
// only pipelineToJoin.
struct AnimationPipeline::Step {
    enum class Kind { block, delay, animation, join } kind = Kind::block;
    std::function<void()> block;
    double seconds = 0;
    double delay = 0;
    Concurrency concurrency = Concurrency::blockPipelineUntilComplete;
    std::function<void(bool)> animationCompletion;
    std::weak_ptr<AnimationPipeline> pipelineToJoin;
};

// One timed piece of work that fires at most once. run() drops the timer first, so work brought
// forward by hurry() does not come round again, and empties fire before calling it.
struct AnimationPipeline::Pending {
    std::unique_ptr<TimerHandle> timer;
    std::function<void()> fire;
    void run() {
        timer.reset();
        if (auto f = std::exchange(fire, {}))
            f();
    }
};

namespace {

// Rounds to the nearest millisecond: 0.25 gives 250, while 0.0004 gives 0 and counts as no wait.
// Negative values also give 0.
int toMsec(double seconds) {
    return seconds <= 0 ? 0 : static_cast<int>(std::lround(seconds * 1000));
}

/// Started pipelines that have not completed. A pipeline keeps itself here while it runs, so its
/// maker may let go of it; its own timers hold it only weakly and so form no cycle with it.
std::set<std::shared_ptr<AnimationPipeline>>& running() {
    // Allocated once and never deleted, so no pipeline is torn down by static destruction at exit.
    static auto& all = *new std::set<std::shared_ptr<AnimationPipeline>>;
    return all;
}

/// The next step always starts in a later turn of the event loop.
void later(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

} // namespace

std::shared_ptr<AnimationPipeline> AnimationPipeline::make(QString name, Clock& clock) {
    // The constructor is private, which rules out make_shared. Shared ownership is needed because
    // start() calls shared_from_this().
    return std::shared_ptr<AnimationPipeline>(new AnimationPipeline(std::move(name), clock));
}

AnimationPipeline::AnimationPipeline(QString name, Clock& clock)
    : m_name(std::move(name))
    , m_clock(clock) {}

AnimationPipeline::~AnimationPipeline() = default;

void AnimationPipeline::addAnimation(Concurrency concurrency, double duration, double delay,
                                     std::function<void()> animations, std::function<void(bool)> completion) {
    auto step = std::make_shared<Step>();
    step->kind = Step::Kind::animation;
    step->concurrency = concurrency;
    step->seconds = duration;
    step->delay = delay;
    step->block = std::move(animations);
    step->animationCompletion = std::move(completion);
    m_steps.push_back(std::move(step));
}

void AnimationPipeline::addAnimation(std::function<void()> animations, double duration,
                                     std::function<void(bool)> completion) {
    addAnimation(Concurrency::blockPipelineUntilComplete, duration, 0, std::move(animations),
                 std::move(completion));
}

void AnimationPipeline::addBlock(std::function<void()> block) {
    auto step = std::make_shared<Step>();
    step->block = std::move(block);
    m_steps.push_back(std::move(step));
}

void AnimationPipeline::addDelay(double seconds, std::function<void()> completion) {
    auto step = std::make_shared<Step>();
    step->kind = Step::Kind::delay;
    step->seconds = seconds;
    step->block = std::move(completion);
    m_steps.push_back(std::move(step));
}

void AnimationPipeline::addCompletionBlock(std::function<void()> block) {
    m_completionBlocks.push_back(std::move(block));
}

void AnimationPipeline::join(const std::shared_ptr<AnimationPipeline>& other) {
    auto step = std::make_shared<Step>();
    step->kind = Step::Kind::join;
    step->pipelineToJoin = other;
    m_steps.push_back(std::move(step));
}

void AnimationPipeline::start() {
    if (m_state != State::notStarted)
        return;
    m_startTime = m_clock.now();
    m_state = State::executing;
    // Inserted before the first step runs, since a pipeline without steps completes inside
    // executeNextBlock() and must find itself in the set to leave it. A first step that is a block
    // also runs within start().
    running().insert(shared_from_this());
    executeNextBlock();
}

double AnimationPipeline::elapsedTime() const {
    return m_startTime ? static_cast<double>(m_startTime->msecsTo(m_clock.now())) / 1000.0 : 0.0;
}

void AnimationPipeline::hurry() {
    // Set before anything fires, so that work scheduled by the fired items is queued without a
    // wait.
    m_hurried = true;
    // Firing may add more pending work; take the list first.
    auto pending = std::exchange(m_pending, {});
    for (auto& item : pending)
        item->run();
    releaseIfDone();
}

void AnimationPipeline::releaseIfDone() {
    // A completed pipeline stays while an animation that did not block it still plays. Nothing
    // touches this pipeline after it leaves the running set.
    if (m_state != State::completed || !m_pending.empty())
        return;
    // Holds the object while the set drops what may be its last owner; destruction then waits
    // until this function is leaving.
    const auto self = shared_from_this();
    running().erase(self);
}

void AnimationPipeline::handOver() {
    auto self = shared_from_this();
    later([self] { self->executeNextBlock(); });
}

void AnimationPipeline::executeNextBlock() {
    // The index starts at -1, so the first call selects step 0.
    ++m_index;
    if (m_index >= static_cast<int>(m_steps.size())) {
        // Marked completed before the completion blocks run, so a pipeline that joins during them
        // does not register to wait.
        m_state = State::completed;
        // A block may add completion blocks of its own; run by index.
        for (size_t i = 0; i < m_completionBlocks.size(); ++i)
            m_completionBlocks[i]();
        releaseIfDone();
        return;
    }
    // A copied pointer keeps the step in place even if its block adds steps and the vector
    // reallocates. The callback holds the pipeline weakly, as it may be stored in this pipeline's
    // own pending work.
    auto step = m_steps[static_cast<size_t>(m_index)];
    execute(*step, [weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->handOver();
    });
}

void AnimationPipeline::schedule(double seconds, std::function<void()> fire) {
    const int msec = toMsec(seconds);
    if (m_hurried || msec == 0) {
        // Still through the event loop, like a real wait of no length.
        later([self = shared_from_this(), fire = std::move(fire)] { fire(); });
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->fire = std::move(fire);
    // Pending owns the timer, so its callback refers back only weakly to avoid a cycle.
    std::weak_ptr<Pending> weak = pending;
    pending->timer = m_clock.after(msec, QCoreApplication::instance(), [weakSelf = weak_from_this(), weak] {
        auto self = weakSelf.lock();
        if (auto item = weak.lock(); self && item) {
            // Taken off the list before it runs, so a hurry() called from inside cannot reach it
            // and releaseIfDone() no longer counts it. The local item keeps it alive meanwhile.
            std::erase(self->m_pending, item);
            item->run();
            self->releaseIfDone();
        }
    });
    m_pending.push_back(std::move(pending));
}

void AnimationPipeline::execute(Step& step, std::function<void()> next) {
    switch (step.kind) {
    case Step::Kind::block:
        if (step.block)
            step.block();
        next();
        return;
    case Step::Kind::delay:
        schedule(step.seconds, [done = step.block, next = std::move(next)] {
            if (done)
                done();
            next();
        });
        return;
    case Step::Kind::animation: {
        const bool blocks = step.concurrency == Concurrency::blockPipelineUntilComplete;
        // With a delay of 0.2 and a duration of 0.3, this runs after 200 ms and the end after
        // about 500 ms. A blocking step calls next at the end, a non-blocking one right after
        // starting. The captured step stays valid because m_steps only grows.
        auto begin = [this, &step, blocks, next]() mutable {
            auto animation = ViewAnimation::run(m_hurried ? 0 : toMsec(step.seconds), step.block);
            auto end = [this, animation, completion = step.animationCompletion, blocks, next] {
                animation->finish();
                // The flag is read when the animation ends, so one already playing when hurry() is
                // called also reports false.
                if (completion)
                    completion(!m_hurried);
                if (blocks)
                    next();
            };
            schedule(step.seconds, std::move(end));
            if (!blocks)
                next();
        };
        if (toMsec(step.delay) == 0 || m_hurried)
            begin();
        else
            schedule(step.delay, std::move(begin));
        return;
    }
    case Step::Kind::join: {
        auto target = step.pipelineToJoin.lock();
        // A pipeline that no longer exists has nothing left to wait for.
        if (!target || target->state() == State::completed) {
            later(std::move(next));
            return;
        }
        // The target calls this from its completion blocks; next only queues, so this pipeline's
        // following step does not run inside the target's turn.
        target->addCompletionBlock(std::move(next));
        return;
    }
    }
}

} // namespace ostrel
