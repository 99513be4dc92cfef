#pragma once
// The baselines write their marks as the app does: one "<mark> <nanoseconds since 1970>" line
// each to the file named by OSTREL_TIMING_MARKS.

#include <QFile>
#include <QQuickWindow>

#include <atomic>
#include <chrono>

namespace bench {

inline qint64 nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

inline void writeMark(const char* mark, qint64 at = nowNanoseconds()) {
    static QFile file(qEnvironmentVariable("OSTREL_TIMING_MARKS"));
    if (file.fileName().isEmpty() || (!file.isOpen() && !file.open(QIODevice::WriteOnly | QIODevice::Append)))
        return;
    file.write(QByteArray(mark) + ' ' + QByteArray::number(at) + '\n');
    file.flush();
}

/// Marks `first-frame` when the window's first frame has been swapped (on the render thread).
inline void markFirstFrame(QQuickWindow* window) {
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            static std::atomic<bool> seen = false;
            if (!seen.exchange(true))
                writeMark("first-frame");
        },
        Qt::DirectConnection);
}

} // namespace bench
