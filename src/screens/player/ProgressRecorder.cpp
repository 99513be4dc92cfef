#include "screens/player/ProgressRecorder.h"

#include "platform/Clock.h"
#include "screens/player/CurrentPlayback.h"
#include "screens/player/WatchProgress.h"

namespace ostrel {

ProgressRecorder::ProgressRecorder(const CurrentPlayback& playback, WatchRecorder* watches, Clock& clock,
                                   QObject* parent)
    : QObject(parent)
    , m_playback(playback)
    , m_watches(watches)
    , m_clock(clock) {}

double ProgressRecorder::resumeTime(const std::string& guid, std::optional<double> from) const {
    if (from || !m_watches)
        return from.value_or(0);
    return m_watches->resumePosition(guid).value_or(0);
}

void ProgressRecorder::streamTimesArrived() {
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    if (now - m_lastRecordMs < kRecordEveryMsec)
        return;
    m_lastRecordMs = now;
    record();
}

void ProgressRecorder::record(std::optional<double> share) {
    const CurrentPlayback& p = m_playback;
    // A video that never showed a picture was not watched, however it ended; and a place asked
    // for (a seek the stream refused) is none the viewer saw.
    if (p.live || !p.video || !m_watches || !p.playedPosition)
        return;
    // A video watched to its end is recorded at its end, wherever the last stream times were.
    WatchReport report = share ? watchReport(*p.video, p.showTitle, p.duration, p.duration, share)
                               : watchReport(*p.video, p.showTitle, *p.playedPosition, p.duration);
    // A place in the stream's own time is none in the content: its share of a length with the ads
    // in it is less than the viewer watched, and resuming there would skip what they have not seen.
    if (!share && !p.contentTimed)
        report.share.reset();
    m_watches->record(report, m_lifetime.bind([this] { emit recorded(); }));
}

} // namespace ostrel
