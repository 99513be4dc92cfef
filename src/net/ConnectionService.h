#pragma once

#include "foundation/Event.h"
#include "platform/ConnectionMonitor.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace ostrel {

enum class NetworkType { wifi, mobile };
std::optional<NetworkType> networkTypeFor(ReachabilityStatus status);

/// Whether the internet can be reached, and over which link. Every report of the monitor
/// raises reachableDidChange; a change of link also raises typeDidChange, after it. The
/// current type is stored before either is raised, and both carry it.
class ConnectionService : public QObject {
    Q_OBJECT
public:
    /// `monitor` may be null where the device offers none: the type then stays absent and
    /// nothing is ever raised. The monitor must outlive the service.
    explicit ConnectionService(ConnectionMonitor* monitor, QObject* parent = nullptr);
    ~ConnectionService() override;

    std::optional<NetworkType> currentNetworkType() const { return m_currentNetworkType; }
    std::optional<ReachabilityStatus> reachabilityStatus() const;
    std::optional<NetworkType> reachableConnectionType() const;
    bool isListening() const { return m_isListening; }

    void startService();
    void stopService();

    Event<std::optional<NetworkType>> reachableDidChange;
    Event<std::optional<NetworkType>> typeDidChange;

private:
    void onStatus(ReachabilityStatus status);

    QPointer<ConnectionMonitor> m_monitor;
    std::optional<NetworkType> m_currentNetworkType;
    bool m_isListening = false;
};

} // namespace ostrel
