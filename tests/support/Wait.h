#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace ostrel::testing {

/// Runs the event loop until `done()` holds or the time is up; says which.
template <typename Predicate> bool waitUntil(Predicate done, int msecs = 10'000) {
    QDeadlineTimer deadline(msecs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    return true;
}

} // namespace ostrel::testing
