#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

enum class NetworkType { wifi, mobile };
enum class ReachabilityStatus { unknown, notReachable, reachableViaWiFi, reachableViaMobile };

/// Watches the general route to the internet. The device layer provides the real one; the
/// simulated device and tests drive their own. Reports arrive on the GUI thread.
class ReachabilityMonitor {
public:
    virtual ~ReachabilityMonitor() = default;
    virtual ReachabilityStatus status() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    void setListener(std::function<void(ReachabilityStatus)> listener) { m_listener = std::move(listener); }

protected:
    void report(ReachabilityStatus status) {
        if (m_listener)
            m_listener(status);
    }

private:
    std::function<void(ReachabilityStatus)> m_listener;
};

/// Whether the internet can be reached, and over which link. Announces every report with
/// reachableDidChange() and a change of link with typeDidChange(); the current type is stored
/// before either is emitted, so observers can read it.
class ConnectionService : public QObject {
    Q_OBJECT
public:
    /// `monitor` may be null where the device offers none: the type then stays absent.
    explicit ConnectionService(std::unique_ptr<ReachabilityMonitor> monitor, QObject* parent = nullptr);
    ~ConnectionService() override;

    std::optional<NetworkType> currentNetworkType() const { return m_currentNetworkType; }
    std::optional<ReachabilityStatus> reachabilityStatus() const;
    std::optional<NetworkType> reachableConnectionType() const;
    bool isListening() const { return m_isListening; }

    void startService();
    void stopService();

signals:
    void reachableDidChange();
    void typeDidChange();

private:
    void onStatus(ReachabilityStatus status);

    std::unique_ptr<ReachabilityMonitor> m_monitor;
    std::optional<NetworkType> m_currentNetworkType;
    bool m_isListening = false;
};

std::optional<NetworkType> networkTypeFor(ReachabilityStatus status);

} // namespace ostrel
