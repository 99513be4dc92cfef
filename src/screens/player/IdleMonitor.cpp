/*
 * Compares the time since the last activity with a threshold on a repeating tick, and reports once
 * when it is reached. Ticks go on after the report but do nothing until a reset clears the flag.
 * The prompt's timers run beside this and leave the idle state alone.
 */
#include "screens/player/IdleMonitor.h"

#include "foundation/Log.h"
#include "platform/Clock.h"

#include <cmath>

namespace ostrel {

IdleMonitor::IdleMonitor(Clock& clock, double thresholdSeconds, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_threshold(thresholdSeconds) {
    LOG_DEBUG("Using live idle timeout = " + std::to_string(std::llround(thresholdSeconds)) + "s");
}
IdleMonitor::~IdleMonitor() = default;

void IdleMonitor::start() {
    // A running monitor also keeps its last activity time, so a second start does not count as a
    // touch.
    if (m_ticker)
        return;
    m_lastActivityMs = m_clock.now().toMSecsSinceEpoch();
    m_timedOut = false;
    m_ticker = m_clock.every(kTickMsec, this, [this] { tick(); });
}

void IdleMonitor::stop() {
    m_ticker.reset();
    m_alertTimers.clear();
}

void IdleMonitor::resetUserIdleState() {
    m_lastActivityMs = m_clock.now().toMSecsSinceEpoch();
    m_timedOut = false;
}

void IdleMonitor::startAlertTimer() {
    // Timers that have fired are dropped here, never from inside their own callback.
    std::erase_if(m_alertTimers, [](const Alert& a) { return *a.fired; });
    auto fired = std::make_shared<bool>(false);
    m_alertTimers.push_back({m_clock.after(kAlertMsec, this,
                                           [this, fired] {
                                               *fired = true;
                                               if (onAlertTimeout)
                                                   onAlertTimeout();
                                           }),
                             fired});
}

void IdleMonitor::tick() {
    if (m_timedOut)
        return;
    // In seconds: with a threshold of 14400, a tick at 14399 waits and the next, three seconds
    // later, reports.
    const double idle = double(m_clock.now().toMSecsSinceEpoch() - m_lastActivityMs) / 1000.0;
    if (idle < m_threshold)
        return;
    // Set before the callback, so that a reset made inside it is not overwritten.
    m_timedOut = true;
    if (onTimeout)
        onTimeout();
}

} // namespace ostrel
