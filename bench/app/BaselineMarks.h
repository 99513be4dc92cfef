#pragma once
// The baselines write their marks as the app does: one "<mark> <nanoseconds since 1970>" line
// each to the file named by OSTREL_TIMING_MARKS.

#include <QFile>
#include <QQuickWindow>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace bench {

inline qint64 nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// Safe from any thread: the render thread marks frames while the GUI thread marks its steps.
inline void writeMark(const char* mark, qint64 at = nowNanoseconds()) {
    static std::mutex lock;
    const std::lock_guard<std::mutex> held(lock);
    static QFile file(qEnvironmentVariable("OSTREL_TIMING_MARKS"));
    if (file.fileName().isEmpty() || (!file.isOpen() && !file.open(QIODevice::WriteOnly | QIODevice::Append)))
        return;
    file.write(QByteArray(mark) + ' ' + QByteArray::number(at) + '\n');
    file.flush();
}

/// The stream's pictures come 25 a second: `kept-playing` is marked once four in five of twelve
/// seconds' pictures have been drawn after the first, so that a figure taken over the ten seconds
/// from two after the first frame is known to be of a stream that kept playing.
constexpr uint64_t kKeptPlayingPictures = 12 * 25 * 4 / 5;

/// How long after the first picture of a seek its position is read: `seek-landed` is marked when
/// playing went on from the point sought, not from elsewhere (a seek gone astray also shows a
/// picture).
constexpr int kSeekSettleMsec = 1500;

inline bool seekLanded(double streamSeconds, double soughtSeconds) {
    return streamSeconds >= soughtSeconds - 0.25 &&
           streamSeconds <= soughtSeconds + kSeekSettleMsec / 1000.0 + 1;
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
