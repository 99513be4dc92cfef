#pragma once

#include <QObject>

#include <memory>
#include <string_view>

namespace ostrel {

/// Whether the general route to the internet is usable, and over which link.
enum class ReachabilityStatus { unknown, notReachable, reachableViaWiFi, reachableViaMobile };
std::string_view reachabilityStatusName(ReachabilityStatus status);

/// Watches reachability and reports each status it learns on the GUI thread, also when
/// it has not changed. Reachable counts as Wi-Fi unless the device says it is cellular.
class ConnectionMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual ReachabilityStatus status() const = 0;
    /// Reports start after start(); the present status is reported once right after it.
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void statusReported(ostrel::ReachabilityStatus status);
};

/// A monitor that reports what it is told: the simulated device, the sandbox's connection
/// switch and tests drive it.
class ManualConnectionMonitor final : public ConnectionMonitor {
    Q_OBJECT
public:
    explicit ManualConnectionMonitor(ReachabilityStatus initial = ReachabilityStatus::reachableViaWiFi,
                                     QObject* parent = nullptr);
    ReachabilityStatus status() const override { return m_status; }
    void start() override;
    void stop() override;
    bool isRunning() const { return m_running; }
    /// Stores the status and, while running, reports it.
    void setStatus(ReachabilityStatus status);

private:
    ReachabilityStatus m_status;
    bool m_running = false;
};

/// The system's own network information (NetworkManager and the like), or none when the
/// system offers no backend, as in many containers.
std::unique_ptr<ConnectionMonitor> makeSystemConnectionMonitor(QObject* parent = nullptr);

} // namespace ostrel

Q_DECLARE_METATYPE(ostrel::ReachabilityStatus)
