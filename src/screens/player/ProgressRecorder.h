#pragma once

#include "foundation/LifetimeGuard.h"

#include <QObject>

#include <optional>
#include <string>

namespace ostrel {

class Clock;
class WatchRecorder;
struct CurrentPlayback;

/// Keeps the viewer's place in an on-demand video: where it resumes, and the progress recorded
/// every five seconds of playing and when the player closes or the video ends. Only a place the
/// picture played at is kept, and nothing for a video that showed none. The live stream has no
/// progress.
class ProgressRecorder : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kRecordEveryMsec = 5000;

    /// Without a recorder nothing is recorded and every video starts at the beginning.
    ProgressRecorder(const CurrentPlayback& playback, WatchRecorder* watches, Clock& clock,
                     QObject* parent = nullptr);

    /// Where the video `guid` starts: at `from` when given, else where the viewer stopped.
    double resumeTime(const std::string& guid, std::optional<double> from) const;
    /// New stream times: records when five seconds have passed since the last record.
    void streamTimesArrived();
    /// Records the place last played; a given share (1 for a video watched to its end) stands in
    /// for the one the position gives.
    void record(std::optional<double> share = std::nullopt);

signals:
    /// Progress was stored (continue watching may have changed).
    void recorded();

private:
    const CurrentPlayback& m_playback;
    WatchRecorder* m_watches;
    Clock& m_clock;
    qint64 m_lastRecordMs = 0;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
