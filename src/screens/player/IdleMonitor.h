#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace ostrel {

class Clock;
class TimerHandle;

/// Watches for a live viewer who has not touched the app for a long time. Past the threshold it
/// asks "still watching?" and, unanswered for a minute, gives up on the viewer.
class IdleMonitor : public QObject {
public:
    static constexpr int kTickMsec = 3000;
    static constexpr int kAlertMsec = 60000;
    static constexpr double kDefaultThresholdSeconds = 14400;

    IdleMonitor(Clock& clock, double thresholdSeconds, QObject* parent = nullptr);
    ~IdleMonitor() override;

    /// The viewer timed out: pause and ask.
    std::function<void()> onTimeout;
    /// Nobody answered within the minute.
    std::function<void()> onAlertTimeout;

    void start();
    void stop();
    /// A touch, or "Yes" on the prompt.
    void resetUserIdleState();
    bool isAlertPending() const { return m_alertTimer != nullptr; }

private:
    void tick();

    Clock& m_clock;
    double m_threshold;
    qint64 m_lastActivityMs = 0;
    bool m_timedOut = false;
    std::unique_ptr<TimerHandle> m_ticker;
    std::unique_ptr<TimerHandle> m_alertTimer;
};

} // namespace ostrel
