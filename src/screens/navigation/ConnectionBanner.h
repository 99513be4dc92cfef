#pragma once

#include "foundation/Event.h"
#include "platform/Clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ostrel {

class ConnectionService;

/// Decides when the full-window "no connection" notice shows: exactly while the connection
/// service reports the network unreachable (an unknown status counts as reachable). While it
/// shows, the status is read again every three seconds, by one timer however often it is
/// updated, until the service stops listening.
class ConnectionBanner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged FINAL)

public:
    static constexpr int kRecheckMsec = 3000;

    ConnectionBanner(ConnectionService& service, Clock& clock, QObject* parent = nullptr);
    ~ConnectionBanner() override;

    bool shown() const { return m_shown; }
    /// Starts following the service's reports (after the splash).
    void startObserving();
    /// Reads the status again; also on every return to the foreground.
    void update();

signals:
    void shownChanged();

private:
    ConnectionService& m_service;
    Clock& m_clock;
    Disposable m_subscription;
    std::unique_ptr<TimerHandle> m_recheck;
    bool m_shown = false;
    bool m_observing = false;
};

} // namespace ostrel
