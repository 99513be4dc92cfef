#pragma once

#include "foundation/Result.h"

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

struct NimbrelProgramMetaData;

/// The programme on air at the viewer's local station, from the video platform's metadata.
struct EventDTO {
    std::string eventId;
    std::string externalId;
    std::string title;
    std::string description;
    double timeSlotStart = 0;
    double timeSlotEnd = 0;
    std::optional<std::string> episodeTitle;
    std::optional<std::string> episodeNumber;
    std::optional<std::string> externalAdId;
    std::optional<std::string> episodeLongDescription;
    std::optional<std::string> releaseYear;
    std::optional<std::string> rating;
    std::optional<std::string> seasonNumber;
    std::optional<std::string> displayC2AUrlString;
    std::optional<std::vector<std::string>> genres;

    bool operator==(const EventDTO&) const = default;

    /// Fails only when the genres text is JSON but no list of texts; invalid JSON gives none.
    /// Texts the platform left out are empty.
    static Result<EventDTO> from(const NimbrelProgramMetaData& metadata);
};

} // namespace ostrel
