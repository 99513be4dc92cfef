/*
 * Turns the connection service's reports and a self-renewing one-shot timer into a single flag for
 * the window; both lead to update(), which sets the flag and decides whether another check is due.
 */
#include "screens/navigation/ConnectionBanner.h"

#include "net/ConnectionService.h"

namespace ostrel {

ConnectionBanner::ConnectionBanner(ConnectionService& service, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_clock(clock) {}

ConnectionBanner::~ConnectionBanner() {
    m_subscription.dispose();
}

void ConnectionBanner::startObserving() {
    if (m_observing)
        return;
    m_observing = true;
    m_subscription = m_service.reachableDidChange.addHandler(
        this, [](ConnectionBanner& banner, const std::optional<NetworkType>&) { banner.update(); });
    // Takes the present status at once instead of waiting for a first report.
    update();
}

void ConnectionBanner::update() {
    const auto status = m_service.reachabilityStatus();
    if (!status)
        return;
    const bool unreachable = *status == ReachabilityStatus::notReachable;
    if (unreachable != m_shown) {
        m_shown = unreachable;
        emit shownChanged();
    }
    if (!unreachable) {
        m_recheck.reset();
        return;
    }
    if (m_recheck)
        return;
    m_recheck = m_clock.after(kRecheckMsec, this, [this] {
        // Cleared before update(), which would otherwise find a timer pending and not start the
        // next one.
        m_recheck.reset();
        if (m_service.isListening())
            update();
    });
}

} // namespace ostrel
