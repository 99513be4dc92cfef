#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

class Clock;
class TimerHandle;

/// Named, ordered animation steps run strictly one after another: closures, waits, animations
/// (property changes made through ViewAnimation::set) and waits for another pipeline. Each
/// step hands over to the next through the event loop, so a pipeline never runs two of its
/// steps in one turn. A started pipeline keeps itself alive until its last step has run, then
/// runs its completion blocks. There is no cancelling: `hurry()` only makes what is left take
/// no time.
class AnimationPipeline : public std::enable_shared_from_this<AnimationPipeline> {
public:
    enum class Concurrency {
        /// The pipeline goes on when the animation has finished.
        blockPipelineUntilComplete,
        /// The pipeline goes on as soon as the animation has started.
        doNotBlockPipeline
    };
    enum class State { notStarted, executing, completed };

    static std::shared_ptr<AnimationPipeline> make(QString name, Clock& clock);
    ~AnimationPipeline();

    /// Seconds throughout. The completion receives the finished flag (false when hurried).
    void addAnimation(Concurrency concurrency, double duration, double delay,
                      std::function<void()> animations, std::function<void(bool)> completion = {});
    /// A blocking animation without delay.
    void addAnimation(std::function<void()> animations, double duration,
                      std::function<void(bool)> completion = {});
    void addBlock(std::function<void()> block);
    void addDelay(double seconds, std::function<void()> completion = {});
    void addCompletionBlock(std::function<void()> block);
    /// A step that waits until `other` has completed (at once when it already has).
    void join(const std::shared_ptr<AnimationPipeline>& other);
    void start();
    /// Ends the running wait or animation now; later ones take no time. Every step still runs.
    void hurry();

    const QString& name() const { return m_name; }
    State state() const { return m_state; }
    int executionIndex() const { return m_index; }
    /// Seconds since start(), 0 before.
    double elapsedTime() const;

private:
    struct Step;
    struct Pending;
    AnimationPipeline(QString name, Clock& clock);
    void executeNextBlock();
    void execute(Step& step, std::function<void()> next);
    /// Runs `fire` after `seconds` (at once when hurried); hurry() brings it forward.
    void schedule(double seconds, std::function<void()> fire);
    void handOver();
    /// Leaves the running set once completed with nothing left to fire.
    void releaseIfDone();

    QString m_name;
    Clock& m_clock;
    State m_state = State::notStarted;
    int m_index = -1;
    bool m_hurried = false;
    std::optional<QDateTime> m_startTime;
    std::vector<std::shared_ptr<Step>> m_steps;
    std::vector<std::function<void()>> m_completionBlocks;
    std::vector<std::shared_ptr<Pending>> m_pending;
};

} // namespace ostrel
