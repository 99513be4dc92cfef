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
    case ReachabilityStatus::unknown:
    case ReachabilityStatus::notReachable:
        break;
    }
    return std::nullopt;
}

ConnectionService::ConnectionService(std::unique_ptr<ReachabilityMonitor> monitor, QObject* parent)
    : QObject(parent)
    , m_monitor(std::move(monitor)) {
    m_currentNetworkType = reachableConnectionType();
    if (m_monitor)
        m_monitor->setListener([this](ReachabilityStatus status) { onStatus(status); });
}

ConnectionService::~ConnectionService() {
    if (m_monitor) {
        m_monitor->setListener({});
        if (m_isListening)
            m_monitor->stop();
    }
}

std::optional<ReachabilityStatus> ConnectionService::reachabilityStatus() const {
    if (!m_monitor)
        return std::nullopt;
    return m_monitor->status();
}

std::optional<NetworkType> ConnectionService::reachableConnectionType() const {
    if (!m_monitor)
        return std::nullopt;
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
    // Store first, then announce, so that observers of either signal read the new state.
    emit reachableDidChange();
    if (changed)
        emit typeDidChange();
}

void ConnectionService::startService() {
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
