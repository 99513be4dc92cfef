#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace ostrel {

/// SIGTERM and SIGINT end the app the way quitting does: the event loop stops, the quit duties
/// run and the logs are flushed, so the last lines are never lost. The handler only writes one
/// byte to a pipe; the rest runs on the GUI thread.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace ostrel
