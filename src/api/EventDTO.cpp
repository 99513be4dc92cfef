/*
 * Turns the video platform's metadata into an EventDTO field by field, with the event id and the
 * episode, season and year numbers written as text; the genres text is the one field that is
 * parsed, and the one that can fail the result.
 */
#include "api/EventDTO.h"

#include "api/JsonRead.h"
#include "nimbrel/NimbrelProgramMetaData.h"

#include <nlohmann/json.hpp>

namespace ostrel {

Result<EventDTO> EventDTO::from(const NimbrelProgramMetaData& m) {
    EventDTO e;
    e.eventId = std::to_string(m.eventId);
    e.externalId = m.externalId;
    e.title = m.title;
    e.description = m.eventDescription;
    e.timeSlotStart = double(m.tsStart);
    e.timeSlotEnd = double(m.tsEnd);
    e.episodeTitle = m.episodeTitle;
    // to_string gives text for zero as well, so this optional is set for every programme.
    e.episodeNumber = std::to_string(m.episodeNumber);
    e.externalAdId = m.ssaiAdId;
    e.episodeLongDescription = m.longDescription;
    e.releaseYear = std::to_string(m.releaseYear);
    e.rating = m.tvRating;
    e.seasonNumber = std::to_string(m.seasonNumber);
    if (m.genres) {
        if (auto parsed = json::parse(*m.genres)) {
            e.genres = jsonread::textList(&parsed.value());
            if (!e.genres)
                return jsonread::parseError().makeError("Value of genres is not a list of texts");
        }
    }
    e.displayC2AUrlString = m.displayCallToAction;
    return e;
}

} // namespace ostrel
