#pragma once

#include "foundation/Json.h"
#include "foundation/Result.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace ostrel {

/// How far one user has watched one video. An empty `id` is a watch the server has not
/// stored yet. Date texts travel as text ("yyyy-MM-dd'T'HH:mm:ss+00:00" when made here).
struct WatchDTO {
    std::string id;
    double percentViewed = 0;
    std::optional<std::string> mpxGUID;
    double watchDuration = 0;
    std::string updated;
    bool onContinueWatchingList = true;
    std::optional<std::string> videoId;
    std::string dateTimeWatched;
    std::optional<std::string> showName; // read from the attribute "show"
    std::optional<std::int64_t> seasonNumber;
    std::optional<std::string> showId;

    /// What the record takes from a stored video (and its show).
    struct VideoFields {
        std::optional<std::string> guid, id, seasonNumber, showName, showId;
    };
    /// What the record takes from a stored watch.
    struct StoredWatch {
        std::optional<std::string> id;
        std::optional<VideoFields> video;
        std::optional<double> percentViewed, watchDuration;
        std::optional<QDateTime> updateTimestamp, dateTimeWatched;
        std::optional<bool> onContinueWatchingList;
    };

    /// Progress of `video` now; `existingWatchId` is the id of the user's earlier watch of it.
    static WatchDTO forProgress(const std::optional<std::string>& existingWatchId, const VideoFields& video,
                                double percentViewed, double watchDuration, bool onContinueWatchingList,
                                const QDateTime& now);
    /// A stored watch to upload; missingWatchDataError names the first value it lacks.
    static Result<WatchDTO> fromStored(const StoredWatch& watch);

    /// Copies every field but `id` from `other`.
    void assignFields(const WatchDTO& other);

    static constexpr const char* resourceType = "watches";
    /// Fails only without a text "id"; other fields fall back to their defaults.
    static Result<WatchDTO> decode(const Json& json);
};

/// Reads a season number as stored ("12", "+3"); anything else gives none.
std::optional<std::int64_t> parseSignedDecimal(std::string_view text);

} // namespace ostrel
