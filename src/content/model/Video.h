#pragma once

#include "store/Context.h"

#include <QVariantMap>

namespace ostrel {

struct Watch;
struct AuthWindow;

/// One video of the network: a full episode, a clip or a movie.
struct Video {
    RowId row = 0;
    std::optional<std::string> id, guid, title, videoDescription, videoType, episodeNumber, seasonNumber,
        showTitle, channel, dayPart;
    std::optional<std::int64_t> duration;
    std::optional<std::string> entitlement, externalAdvertiseId, genre, permalink, rating;
    std::optional<double> aired, available, expires; ///< seconds since 1970
    std::optional<bool> isTemporary;
    std::optional<std::string> mediaToken;
    std::optional<RowId> show, image;

    static const Entity<Video>& entity();

    static constexpr const char* kFullEpisode = "full episode";
    static constexpr const char* kFree = "free";

    bool viewable(double now) const;
    bool isClip() const;
    bool isFullEpisode() const;
    std::string calculatedEntitlement(Context& c, double now) const;
    bool isFree(Context& c, double now) const;
    std::optional<std::int64_t> durationInMinutes() const;
    /// The user's watch from their most recent watch snapshot, when it is on the continue-watching list.
    std::optional<Watch> watchFor(Context& c, const std::optional<std::string>& userID) const;
    bool isWatchedCompletely(Context& c, const std::optional<std::string>& userID) const;
    bool shouldBeDeletedOnCollectionDelete(Context& c) const;
    /// The video's analytics description (`videoAnalyticsAttributes`), its show and windows read
    /// from the store.
    QVariantMap analyticsAttributes(Context& c, double now) const;

    /// Earliest air date first; undated videos keep their order behind all dated ones.
    static std::vector<Video> sortedByAirDate(std::vector<Video> videos);
};

/// The two kinds of viewing window.
enum class Entitlement { ostrel, tve };

/// One period in which a video may be watched under an entitlement.
struct AuthWindow {
    RowId row = 0;
    std::optional<double> start, end;
    std::optional<std::string> type, label;
    std::optional<RowId> videoWithOstrelAuthWindow, videoWithTVEAuthWindow;
    static const Entity<AuthWindow>& entity();
    bool viewable(double now) const;
    bool operator==(const AuthWindow&) const = default;
};

/// The entitlement a video needs now: a full episode's is the type of its first open TV-provider
/// window, else of its first open network window, else "free" (an open window without a type
/// passes the choice on); any other video's is its own entitlement, else "free". Windows are
/// walked in their own order.
std::string calculatedEntitlement(const std::optional<std::string>& videoType,
                                  const std::optional<std::string>& entitlement,
                                  const std::vector<AuthWindow>& tveWindows,
                                  const std::vector<AuthWindow>& ostrelWindows, double now);

/// What a video's analytics description is made of, however the video is held (a stored record,
/// a tile, a loaded document).
struct VideoAnalyticsFacts {
    std::optional<std::string> title, showShortTitle, episodeNumber, seasonNumber, guid, videoType, genre;
    std::optional<std::int64_t> durationSeconds;
    bool isFree = false;
};

/// The one analytics description of a video: "Video Detail: Episode Title", "Show" (the show's
/// short title), "Video Detail: Episode Number", "Season", "Video Detail: Video ID", "Video Detail:
/// Video Type", "Video Detail: Video Duration" (whole minutes, rounded, as a number), "Genre" and
/// "Entitlement" ("Free" or "Entitled"); "Data Not Available" stands for what is missing.
QVariantMap videoAnalyticsAttributes(const VideoAnalyticsFacts& facts);

} // namespace ostrel
