#pragma once

#include "api/RelationshipDTO.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// Where decoders hand errors that support should see although decoding goes on
/// (the app's error reporter). May be empty.
using ErrorReport = std::function<void(const AppError&)>;

/// One video resource ("videos"): a full episode, clip, movie and the like. Strict about the
/// video's identity and availability dates, lenient about whatever only enriches it.
struct VideoDTO {
    /// One viewing window of the video.
    struct AuthWindow {
        std::string label;
        std::string type;
        QDateTime start;
        QDateTime end;
        static Result<AuthWindow> decode(const Json& json);
    };

    std::string id;
    std::int64_t internalId = 0;
    std::string guid;
    std::string mediaId;
    std::optional<Relationships> relationships;
    std::optional<std::string> description;
    std::optional<std::int64_t> runTime;
    std::optional<std::string> entitlement;
    std::vector<AuthWindow> ostrelAuthWindows;
    std::vector<AuthWindow> tveAuthWindows;
    std::optional<std::string> externalAdId;
    std::optional<bool> showNavigation;
    std::optional<std::string> vChipRating;
    QDateTime available;
    QDateTime expiration;
    std::optional<QDateTime> airdate;
    std::optional<std::string> mediaUrl;
    std::optional<std::string> embedUrl;
    std::optional<std::string> permalink;
    std::optional<std::string> updated;
    std::optional<std::string> seasonNumber;
    std::optional<std::string> episodeNumber;
    std::optional<std::string> type;
    std::optional<std::string> title;
    std::optional<std::string> dayPart;
    std::optional<std::vector<std::string>> categories;
    std::optional<std::string> genre;

    /// "Full Episode", compared without case.
    bool isFullEpisode() const;

    static constexpr const char* resourceType = "videos";
    /// The attributes the decoder reads, for "fields[videos]".
    static constexpr const char* fields =
        "internalId,guid,mediaId,description,runTime,entitlement,externalAdId,showNavigation,vChipRating,"
        "mediaUrl,embedUrl,permalink,updated,seasonNumber,episodeNumber,type,title,dayPart,genre,available,"
        "expiration,airdate,categories,ostrelAuthWindow,tveAuthWindow";

    /// Bad dates are handed to `report` as well as logged.
    static Result<VideoDTO> decode(const Json& json, const ErrorReport& report);
};

} // namespace ostrel
