#pragma once

#include "store/Context.h"

namespace ostrel {

struct Watch;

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
    std::vector<std::pair<std::string, std::string>> analyticsAttributes(Context& c, double now) const;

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
};

} // namespace ostrel
