#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

namespace ostrel::testing {

/// Runs the event loop until `done()` holds or the time is up; says which. Between two checks
/// the loop runs at least three times as long as a check took, so that a costly condition never
/// starves the timers, answers and frames it waits on. Objects handed to `deleteLater()` go as
/// they would in the app's own loop: `processEvents` alone never deletes them, which would keep
/// dismissed pages and their bindings alive until the engine goes.
template <typename Predicate> bool waitUntil(Predicate done, int msecs = 10'000) {
    QDeadlineTimer deadline(msecs);
    QElapsedTimer check;
    for (;;) {
        check.start();
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        const QDeadlineTimer turn(3 * check.elapsed());
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QThread::yieldCurrentThread();
        } while (!turn.hasExpired() && !deadline.hasExpired());
    }
}

} // namespace ostrel::testing
