#include "screens/player/IdleMonitor.h"

#include "platform/Clock.h"

namespace ostrel {

IdleMonitor::IdleMonitor(Clock& clock, double thresholdSeconds, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_threshold(thresholdSeconds) {}
IdleMonitor::~IdleMonitor() = default;

void IdleMonitor::start() {
    m_lastActivityMs = m_clock.now().toMSecsSinceEpoch();
    m_timedOut = false;
    m_ticker = m_clock.every(kTickMsec, this, [this] { tick(); });
}

void IdleMonitor::stop() {
    m_ticker.reset();
    m_alertTimer.reset();
}

void IdleMonitor::resetUserIdleState() {
    m_lastActivityMs = m_clock.now().toMSecsSinceEpoch();
    m_timedOut = false;
}

void IdleMonitor::tick() {
    if (m_timedOut)
        return;
    const double idle = double(m_clock.now().toMSecsSinceEpoch() - m_lastActivityMs) / 1000.0;
    if (idle < m_threshold)
        return;
    m_timedOut = true;
    // "Yes" only resets the idle state; the minute keeps running, and its end is ignored by the
    // player when the prompt is no longer up.
    m_alertTimer = m_clock.after(kAlertMsec, this, [this] {
        m_alertTimer.reset();
        if (onAlertTimeout)
            onAlertTimeout();
    });
    if (onTimeout)
        onTimeout();
}

} // namespace ostrel
