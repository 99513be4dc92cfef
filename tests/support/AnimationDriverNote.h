#pragma once

#include <QString>

namespace ostrel::testing {

/// Qt's own warning that its animation timer stopped its driver a second time. Qt stops the
/// driver at once when every animation it runs is a pause, and its queued stop, left from the last
/// C++ animation (a screen's transition) ending in the same turn, then stops it again and warns.
/// The app cannot keep clear of it: Qt Quick runs pauses of its own, one for each QML `Timer`
/// started and one each time a list waits to fill its cache buffer. Nothing changes with it (the
/// driver is stopped either way, and the pause runs its course), so the test mains let it through
/// and count it; a test of how our own animations meet Qt's timer reads the count.
inline bool isAnimationDriverStoppedTwice(const QString& message) {
    return message == QLatin1String("QUnifiedTimer::stopAnimationDriver: driver is not running");
}

/// How many times the warning above came in this process.
inline int& animationDriverStoppedTwice() {
    static int count = 0;
    return count;
}

} // namespace ostrel::testing
