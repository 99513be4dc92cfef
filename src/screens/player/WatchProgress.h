#pragma once

#include <QString>

#include <optional>
#include <string>

namespace ostrel {

/// How far through a video the viewer is, 0 to 1; none unless both numbers are finite and the
/// duration is above zero (a zero duration would otherwise count as fully watched).
std::optional<double> watchedShare(double position, double duration);

/// One report of progress on a full episode.
struct WatchProgress {
    std::string guid;
    std::string title;
    std::optional<std::string> showId;
    double share = 0;
    double position = 0;
    double duration = 0;
};

/// Where the player keeps progress, so that continue watching and a later resume find it. The
/// app connects it to the store.
class WatchRecorder {
public:
    virtual ~WatchRecorder() = default;
    virtual void record(const WatchProgress& progress) = 0;
    /// Seconds to resume at, when the viewer stopped part of the way through.
    virtual std::optional<double> resumePosition(const std::string& guid) const = 0;
};

/// What the player reports about playback; the app connects it to the analytics tracker.
class PlaybackReporter {
public:
    virtual ~PlaybackReporter() = default;
    /// "resumeTime" is always among the properties, 0 for a fresh start.
    virtual void videoStarted(const QString& guid, const QString& title, double resumeTime, bool live) = 0;
    virtual void videoEnded(const QString& guid, double position, double duration) = 0;
    virtual void playbackError(const QString& guid, const QString& fCode, const QString& message) = 0;

    /// One ad of a break within a video; the player knows its id, break type and length.
    struct Ad {
        QString id;
        QString breakType;
        std::optional<double> duration;
    };
    /// An ad began; `position` is the interrupted video's playhead in seconds.
    virtual void adStarted(const QString& /*guid*/, double /*position*/, const Ad& /*ad*/) {}
    virtual void adEnded(const QString& /*guid*/, double /*position*/, const Ad& /*ad*/) {}
    /// The live stream moved on to its next programme.
    virtual void programmeChanged() {}
    /// Seconds of the live stream played since the previous report.
    virtual void liveSecondsPlayed(double /*seconds*/) {}
};

} // namespace ostrel
