#pragma once

#include "nimbrel/NimbrelJson.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ostrel {

/// The programme on air, from "station"."current_event" of an entitlement document.
struct NimbrelProgramMetaData {
    std::int64_t eventId = 0;
    std::string externalId;
    std::string title;
    std::string eventDescription;
    std::int64_t tsStart = 0;
    std::int64_t tsEnd = 0;
    std::optional<std::string> episodeTitle;
    std::int64_t episodeNumber = 0;
    std::int64_t seasonNumber = 0;
    std::int64_t runtime = 0;
    std::int64_t releaseYear = 0;
    std::optional<std::string> ssaiAdId;
    std::optional<std::string> longDescription;
    std::optional<std::string> tvRating;
    /// A text that holds a JSON array of texts.
    std::optional<std::string> genres;
    std::optional<std::string> displayCallToAction;
    std::optional<std::string> showType;
    std::optional<std::string> category;
    std::optional<std::string> originalAirDate;
    std::optional<std::string> callSign;
    /// Whether the programme needs a TV-provider authorization; "YES" when the document does not say.
    std::string authenticated = "YES";

    /// `nowSecs` fills the time slot when the document has none.
    static NimbrelProgramMetaData create(const Json& document, const std::string& channelId,
                                         std::int64_t nowSecs);
    /// A one-line rendering for logs and error texts.
    std::string description() const;
};

} // namespace ostrel
