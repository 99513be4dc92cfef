/*
 * Turns network state into one of four statuses and emits it as a signal, from a value set by hand
 * or from Qt's network information. In both monitors start() queues a first report on the event
 * loop, later changes are emitted directly, and the running flag gates what is sent. Callers can
 * therefore connect to the signal just after start() and still receive the present status.
 */
#include "platform/ConnectionMonitor.h"

#include <QNetworkInformation>
#include <QTimer>

namespace ostrel {

std::string_view reachabilityStatusName(ReachabilityStatus status) {
    switch (status) {
    case ReachabilityStatus::unknown:
        return "unknown";
    case ReachabilityStatus::notReachable:
        return "notReachable";
    case ReachabilityStatus::reachableViaWiFi:
        return "reachableViaWiFi";
    case ReachabilityStatus::reachableViaMobile:
        return "reachableViaMobile";
    }
    return "unknown";
}

ManualConnectionMonitor::ManualConnectionMonitor(ReachabilityStatus initial, QObject* parent)
    : ConnectionMonitor(parent)
    , m_status(initial) {}

void ManualConnectionMonitor::start() {
    if (m_running)
        return;
    m_running = true;
    // Like a system monitor, tell the present status once, from the event loop.
    QTimer::singleShot(0, this, [this] {
        // Checked again on delivery, since stop() may have come first. The status is read at that
        // time too, so a change made in between is what gets told.
        if (m_running)
            emit statusReported(m_status);
    });
}

void ManualConnectionMonitor::stop() {
    m_running = false;
}

void ManualConnectionMonitor::setStatus(ReachabilityStatus status) {
    m_status = status;
    if (m_running)
        emit statusReported(status);
}

namespace {

class SystemConnectionMonitor final : public ConnectionMonitor {
public:
    SystemConnectionMonitor(QNetworkInformation* info, QObject* parent)
        : ConnectionMonitor(parent)
        , m_info(info) {}

    ReachabilityStatus status() const override {
        switch (m_info->reachability()) {
        case QNetworkInformation::Reachability::Online:
            // Reachable counts as Wi-Fi unless the system says the link is cellular.
            return m_info->transportMedium() == QNetworkInformation::TransportMedium::Cellular
                       ? ReachabilityStatus::reachableViaMobile
                       : ReachabilityStatus::reachableViaWiFi;
        // A link that reaches only the local network or site gives no route to the internet, so it
        // counts as not reachable.
        case QNetworkInformation::Reachability::Disconnected:
        case QNetworkInformation::Reachability::Local:
        case QNetworkInformation::Reachability::Site:
            return ReachabilityStatus::notReachable;
        case QNetworkInformation::Reachability::Unknown:
            break;
        }
        return ReachabilityStatus::unknown;
    }

    void start() override {
        if (m_running)
            return;
        m_running = true;
        auto report = [this] { emit statusReported(status()); };
        // A change of medium alone, such as Wi-Fi to cellular, alters the status while
        // reachability stays Online, so both signals are watched. The connections are kept for
        // stop() to undo; without that, a restart would report each change twice.
        m_connections = {
            connect(m_info, &QNetworkInformation::reachabilityChanged, this, report),
            connect(m_info, &QNetworkInformation::transportMediumChanged, this, report),
        };
        QTimer::singleShot(0, this, [this, report] {
            if (m_running)
                report();
        });
    }

    void stop() override {
        m_running = false;
        for (const auto& c : m_connections)
            disconnect(c);
        m_connections.clear();
    }

private:
    // Qt's own shared instance, not owned here.
    QNetworkInformation* m_info;
    bool m_running = false;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace

// The backend has to be loaded before instance() can return an object. Only reachability is
// required: where the medium is not known, an online link is taken as Wi-Fi.
std::unique_ptr<ConnectionMonitor> makeSystemConnectionMonitor(QObject* parent) {
    if (!QNetworkInformation::loadDefaultBackend() || !QNetworkInformation::instance())
        return nullptr;
    auto* info = QNetworkInformation::instance();
    if (!info->supports(QNetworkInformation::Feature::Reachability))
        return nullptr;
    return std::make_unique<SystemConnectionMonitor>(info, parent);
}

} // namespace ostrel
