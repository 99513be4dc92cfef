#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel {

class Clock;
class TimerHandle;

/// Watches for a live viewer who has not touched the app for a long time. Checked every three
/// seconds: past the threshold it reports once, until the idle state is reset. The still-watching
/// prompt's minute is a timer of its own, which nothing cancels: its end reaches the player also
/// after "Yes", and the player ignores it when no prompt is up.
class IdleMonitor : public QObject {
public:
    static constexpr int kTickMsec = 3000;
    static constexpr int kAlertMsec = 60000;
    static constexpr double kDefaultThresholdSeconds = 14400;

    IdleMonitor(Clock& clock, double thresholdSeconds, QObject* parent = nullptr);
    ~IdleMonitor() override;

    /// The viewer timed out: pause and ask.
    std::function<void()> onTimeout;
    /// A minute has passed since `startAlertTimer`.
    std::function<void()> onAlertTimeout;

    /// Starts the checks; a monitor that already runs goes on as it was.
    void start();
    /// Ends the checks and forgets the prompt's timers (the player is closing).
    void stop();
    /// A touch, or "Yes" on the prompt: the next idle spell is reported again.
    void resetUserIdleState();
    /// Starts a minute for the prompt just shown. A timer started before keeps running.
    void startAlertTimer();
    bool isIdle() const { return m_timedOut; }

private:
    void tick();

    Clock& m_clock;
    double m_threshold;
    qint64 m_lastActivityMs = 0;
    bool m_timedOut = false;
    std::unique_ptr<TimerHandle> m_ticker;
    struct Alert {
        std::unique_ptr<TimerHandle> timer;
        std::shared_ptr<bool> fired;
    };
    std::vector<Alert> m_alertTimers;
};

} // namespace ostrel
