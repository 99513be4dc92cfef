#pragma once

#include "support/Wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace ostrel::test {

/// Runs the GUI thread's events until `done` holds or five seconds have passed (longer where the
/// run's waits are scaled).
inline bool runUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(ostrel::testing::waitLimit(5000));
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

/// Runs the events already posted, and those they post, until the queue is quiet.
inline void settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace ostrel::test
