#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <utility>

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

/// Runs the event loop until `done()` holds or `msecs` have passed, however slow the build; says
/// which. For a wait that paces a step, such as the app's clock moved on beside real time, where
/// a longer wait would change what the test does. Between two checks the loop runs at least three
/// times as long as a check took, so that a costly condition never starves the timers, answers
/// and frames it waits on. Objects handed to `deleteLater()` go as they would in the app's own
/// loop: `processEvents` alone never deletes them, which would keep dismissed pages and their
/// bindings alive until the engine goes.
template <typename Predicate> bool waitExactly(Predicate done, int msecs) {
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

/// Runs the event loop until `done()` holds or the time is up (as `waitExactly`), the time
/// scaled by `waitLimit`; says which.
template <typename Predicate> bool waitUntil(Predicate done, int msecs = 10'000) {
    return waitExactly(std::move(done), waitLimit(msecs));
}

} // namespace ostrel::testing
