/*
 * Translates the monitor's reachability reports into a link type, remembers the latest one and
 * raises events for observers. The constructor reads the first type and subscribes; startService
 * and stopService then switch the monitor itself on and off, leaving the subscription in place.
 */
#include "net/ConnectionService.h"

#include "foundation/Log.h"

namespace ostrel {
namespace {

std::string printed(std::optional<NetworkType> type) {
    if (!type)
        return "none";
    return *type == NetworkType::wifi ? "wifi" : "mobile";
}

} // namespace

std::optional<NetworkType> networkTypeFor(ReachabilityStatus status) {
    switch (status) {
    case ReachabilityStatus::reachableViaWiFi:
        return NetworkType::wifi;
    case ReachabilityStatus::reachableViaMobile:
        return NetworkType::mobile;
    // Both count as having no link, so a move from unknown to notReachable raises
    // reachableDidChange but not typeDidChange.
    case ReachabilityStatus::unknown:
    case ReachabilityStatus::notReachable:
        break;
    }
    return std::nullopt;
}

ConnectionService::ConnectionService(ConnectionMonitor* monitor, QObject* parent)
    : QObject(parent)
    , m_monitor(monitor) {
    // Set before subscribing, so the initial state raises no event and the first report is
    // compared with a real value.
    m_currentNetworkType = reachableConnectionType();
    if (m_monitor)
        connect(m_monitor, &ConnectionMonitor::statusReported, this, &ConnectionService::onStatus);
}

ConnectionService::~ConnectionService() {
    stopService();
}

std::optional<ReachabilityStatus> ConnectionService::reachabilityStatus() const {
    if (!m_monitor)
        return std::nullopt;
    return m_monitor->status();
}

std::optional<NetworkType> ConnectionService::reachableConnectionType() const {
    if (!m_monitor)
        return std::nullopt;
    // Asks the monitor afresh, so it can differ from m_currentNetworkType until the next report is
    // handled.
    return networkTypeFor(m_monitor->status());
}

void ConnectionService::onStatus(ReachabilityStatus status) {
    LOG_DEBUG("ConnectionService reachability changed");
    const std::optional<NetworkType> type = networkTypeFor(status);
    const bool changed = type != m_currentNetworkType;
    if (changed) {
        LOG_DEBUG("ConnectionService connection type changed from " + printed(m_currentNetworkType) + " to " +
                  printed(type));
        m_currentNetworkType = type;
    }
    // Store first, then announce, so that observers of either event read the new state.
    reachableDidChange.raise(m_currentNetworkType);
    if (changed)
        typeDidChange.raise(m_currentNetworkType);
}

void ConnectionService::startService() {
    // Repeated calls are ignored, so the monitor gets one start for each stop. The flag is set
    // even without a monitor.
    if (m_isListening)
        return;
    m_isListening = true;
    if (m_monitor)
        m_monitor->start();
    LOG_DEBUG("ConnectionService started listening to connection updates");
}

void ConnectionService::stopService() {
    if (!m_isListening)
        return;
    m_isListening = false;
    if (m_monitor)
        m_monitor->stop();
    LOG_DEBUG("ConnectionService stopped listening to connection updates");
}

} // namespace ostrel
