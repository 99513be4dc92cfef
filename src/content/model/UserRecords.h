#pragma once

#include "store/Context.h"

namespace ostrel {

/// A user's favourites snapshot.
struct FavoriteCollection {
    RowId row = 0;
    std::optional<std::string> userID;
    std::optional<double> timestamp;
    static const Entity<FavoriteCollection>& entity();
};

/// One user's mark that a show is a favourite. Removal is a mark too.
struct Favorite {
    RowId row = 0;
    std::optional<std::string> id, userID;
    std::optional<double> added;
    std::optional<bool> syncedWithBackend, requiresDeletion;
    /// Counts local changes, so that an answer to an older upload cannot mark a newer change synced.
    std::optional<std::int64_t> revision;
    /// An addition was sent and its answer never stored: the server may hold the favourite
    /// under an id this record does not know.
    std::optional<bool> posted;
    std::optional<RowId> show, favoriteCollection;
    static const Entity<Favorite>& entity();
    bool isSyncedWithBackend() const { return syncedWithBackend.value_or(true); }
};

/// A user's watch history snapshot.
struct WatchCollection {
    RowId row = 0;
    std::optional<std::string> userID;
    std::optional<double> timestamp;
    static const Entity<WatchCollection>& entity();
};

/// One user's progress on one video.
struct Watch {
    RowId row = 0;
    std::optional<std::string> id, mpxGUID;
    std::optional<double> percentViewed, watchDuration, dateTimeWatched, updateTimestamp;
    std::optional<bool> onContinueWatchingList;
    std::optional<std::string> userID;
    std::optional<bool> syncedWithBackend;
    std::optional<std::int64_t> revision;
    std::optional<RowId> video, watchCollection;
    static const Entity<Watch>& entity();
    bool isSyncedWithBackend() const { return syncedWithBackend.value_or(true); }

    static constexpr double kMinimumPercentageWatchedForTracking = 0.01;
    static constexpr double kPercentageWatchedConsideredComplete = 0.95;
    static bool isPartiallyWatched(std::optional<double> value);
    static bool meetsMinimumForTracking(std::optional<double> value);
    static double normalizedPercentViewed(double value);
    /// Watched within the last 90 days (at or after the cut-off).
    bool hasNotExpired(double now) const;
};

} // namespace ostrel
