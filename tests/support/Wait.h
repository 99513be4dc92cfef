#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

namespace ostrel::testing {

/// A wait's time limit in this run: `msecs` times OSTREL_TEST_WAIT_SCALE when that is set above one.
/// The sanitizer builds run the app several times slower, and their test presets set it; only how
/// long a wait holds out before it gives up grows, never what it waits for.
inline int waitLimit(int msecs) {
    static const int scale = [] {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue("OSTREL_TEST_WAIT_SCALE", &ok);
        return ok && value > 1 ? value : 1;
    }();
    return msecs * scale;
}

/// Runs the event loop until `done()` holds or the time is up; says which. Between two checks
/// the loop runs at least three times as long as a check took, so that a costly condition never
/// starves the timers, answers and frames it waits on. Objects handed to `deleteLater()` go as
/// they would in the app's own loop: `processEvents` alone never deletes them, which would keep
/// dismissed pages and their bindings alive until the engine goes.
template <typename Predicate> bool waitUntil(Predicate done, int msecs = 10'000) {
    QDeadlineTimer deadline(waitLimit(msecs));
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
