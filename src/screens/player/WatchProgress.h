#pragma once

#include "api/VideoDTO.h"
#include "station/LocalAffiliate.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace ostrel {

/// How far through a video the viewer is, 0 to 1; none unless both numbers are finite and the
/// duration is above zero (a zero duration would otherwise count as fully watched).
std::optional<double> watchedShare(double position, double duration);

/// One report of progress on an on-demand video, whatever its type: the preview pass counts
/// every video watched, continue watching only full episodes.
struct WatchReport {
    std::string guid;
    std::string title;
    std::string showTitle;
    /// The video's type as the content API spells it ("Full Episode", "Clip", ...).
    std::string type;
    bool free = false;
    /// The share watched; none when position or duration cannot give one.
    std::optional<double> share;
    double position = 0;
    double duration = 0;
};

/// The report for a position of a video; a given share (1 for a video watched to its end) stands
/// in for the one the numbers give.
WatchReport watchReport(const VideoDTO& video, const std::string& showTitle, double position, double duration,
                        std::optional<double> share = std::nullopt);

/// Where the player keeps progress, so that continue watching and a later resume find it. The
/// app connects it to the store.
class WatchRecorder {
public:
    virtual ~WatchRecorder() = default;
    /// `recorded` runs once the watch is stored; never when none was written.
    virtual void record(const WatchReport& report, std::function<void()> recorded) = 0;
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
    /// The viewer closed the player after waiting `waited` seconds for a video that never played,
    /// which would have started at `resumeTime`.
    virtual void closedBeforeVideoPlayed(const QString& /*guid*/, double /*waited*/, double /*resumeTime*/) {}

    /// One ad of a break within a video; the player knows its id, break type and length.
    struct Ad {
        QString id;
        QString breakType;
        std::optional<double> duration;
    };
    /// An ad began; `position` is the interrupted video's playhead in seconds.
    virtual void adStarted(const QString& /*guid*/, double /*position*/, const Ad& /*ad*/) {}
    virtual void adEnded(const QString& /*guid*/, double /*position*/, const Ad& /*ad*/) {}
    /// The end card chose the next video: it plays from another origin (the card's countdown or a
    /// tap on it), found as the recommendation kind ("Mid-Series", "Favorites", ...), when known.
    virtual void nextVideoChosen(const QString& /*origin*/,
                                 const std::optional<std::string>& /*recommendationType*/) {}
    /// The live stream moved on to its next programme; `station` is the record now applied, with
    /// that programme.
    virtual void programmeChanged(const LocalAffiliateDTO& /*station*/) {}

    /// How the viewer left the end card: "Close", "Auto-Play" (the countdown ran out) or "Play Now".
    struct EndCardOutcome {
        QString outcome;
        /// The countdown's total and the seconds that had run down.
        int totalSeconds = 0;
        int secondsRunDown = 0;
        std::optional<VideoDTO> next;
        std::optional<std::string> recommendationType;
        /// The recommended show, when the card offered one instead of a video.
        std::optional<std::string> nextShowId, nextShowTitle;
    };
    /// The end card of the video `guid` was left.
    virtual void endCardLeft(const QString& /*guid*/, const EndCardOutcome& /*outcome*/) {}
    /// Seconds of the live stream played since the previous report.
    virtual void liveSecondsPlayed(double /*seconds*/) {}
    /// The live stream was authorised for the provider `mvpd` (with its user id as pass guid) at the
    /// station's market `dma`, and the viewer's home station is `homeCallSign` (empty when none).
    virtual void streamAuthorised(const QString& /*mvpd*/, const QString& /*passGuid*/,
                                  const QString& /*dma*/, const QString& /*homeCallSign*/) {}
    /// The viewer's home station, "Not Set" when none was found.
    virtual void homeStation(const QString& /*callSign*/) {}
    /// The home station already known for the viewer, in upper case.
    virtual std::optional<QString> homeCallSign() const { return std::nullopt; }
};

} // namespace ostrel
