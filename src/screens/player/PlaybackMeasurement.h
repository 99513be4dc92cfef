#pragma once

#include "screens/player/WatchProgress.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

namespace ostrel {

class Clock;
struct CurrentPlayback;
struct VideoErrorInformation;

/// What the player tells the playback reporter, read off what plays: the start and end of a
/// video, its ads and failures, the seconds of the live stream played, and a viewer who gave up
/// waiting for a video that never played. Without a reporter it tells nobody.
class PlaybackMeasurement {
public:
    /// Seconds after which closing a player whose video never played is reported.
    static constexpr double kClosedBeforeVideoPlayedSeconds = 5.0;

    /// The wait for a video is counted from here.
    PlaybackMeasurement(const CurrentPlayback& playback, PlaybackReporter* reporter, Clock& clock);

    PlaybackReporter* reporter() const { return m_reporter; }

    void videoStarted(const QString& title);
    void videoEnded();
    void failed(const VideoErrorInformation& info);
    /// An ad of the video began or ended; the live stream's ads are the station's, not reported.
    void ad(bool started, const PlaybackReporter::Ad& ad);
    /// The playback status changed: a pause starts the count of live seconds over.
    void statusChanged();
    /// New stream times: the live seconds played since the last ones are reported.
    void streamTimesArrived();
    /// The player closes before its video played: reported after a long wait, unless an error
    /// already was.
    void closedBeforeVideoPlayed(bool errorReported);
    void programmeChanged(const LocalAffiliateDTO& station);
    void endCardLeft(const PlaybackReporter::EndCardOutcome& outcome);
    void nextVideoChosen(const QString& origin, const std::optional<std::string>& recommendationType);
    /// The viewer's home station as known, in upper case.
    std::optional<std::string> homeCallSign() const;

private:
    const CurrentPlayback& m_playback;
    PlaybackReporter* m_reporter;
    Clock& m_clock;
    QDateTime m_createdAt;
    std::optional<qint64> m_liveTickMs;
};

} // namespace ostrel
