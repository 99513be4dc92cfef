#pragma once

#include "content/model/Video.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// The viewer's progress through one video, as the watch records hold it.
struct WatchProgress {
    std::optional<double> percentViewed; ///< 0 to 1
    std::optional<double> watchDuration; ///< seconds
    QDateTime lastWatched;

    /// Watched within the last 90 days.
    bool hasNotExpired(const QDateTime& now) const;
    /// Rounded to hundredths, between 1 % and 95 % inclusive.
    static bool isPartiallyWatched(double fraction);
    static constexpr double kConsideredComplete = 0.95;
    bool operator==(const WatchProgress&) const = default;
};

/// One video as the tiles and lists show it: the record's own values with its show's and
/// picture's resolved, so that a tile reads nothing else.
struct VideoItem {
    std::string id;
    std::string guid;
    std::optional<std::string> title, description, videoType, seasonNumber, episodeNumber, showTitle,
        entitlement, permalink;
    /// The short title of the video's show, when the video has one.
    std::optional<std::string> showShortTitle;
    std::optional<std::string> showId, showAlias, genre;
    /// The viewing windows, which decide what the video needs at a given time.
    std::vector<AuthWindow> tveWindows, ostrelWindows;
    std::optional<std::int64_t> duration;
    std::optional<QDateTime> aired, available, expires;
    /// The 16:9 rendition's address text, when the video has a picture with one.
    std::optional<std::string> wideImageText;
    bool hasImage = false;
    std::optional<WatchProgress> watch;

    /// Its type, compared without case, is "full episode".
    bool isFullEpisode() const;
    bool isClip() const;
    bool operator==(const VideoItem&) const = default;
};

} // namespace ostrel

/// A destination's parameters may carry a video, as a content-driven sign-in fork does.
Q_DECLARE_METATYPE(ostrel::VideoItem)
