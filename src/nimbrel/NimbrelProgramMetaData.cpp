/*
 * Turns a provider's programme document into one flat record of the programme on air. The document
 * is first brought to a common shape for channels that need it, then the fields are read from the
 * current event, its custom metadata and, for the call sign, the user block. Missing parts become
 * empty values or defaults, so a sparse document still gives a record.
 */
#include "nimbrel/NimbrelProgramMetaData.h"

#include "nimbrel/NimbrelUserEntitlement.h"

#include <nlohmann/json.hpp>

namespace ostrel {

using namespace entitlement;

namespace {
// Gives a shared empty object for anything missing or not an object, so lookups can be chained
// without checks. Otherwise the result points into parent, which must outlive it.
const Json& objectAt(const Json& parent, const char* key) {
    static const Json empty = Json::object();
    if (!parent.is_object())
        return empty;
    auto it = parent.find(key);
    return it != parent.end() && it->is_object() ? *it : empty;
}
/// A custom-metadata member: the flat form (name to value) or the list of {name, value} objects.
std::optional<std::string> custom(const Json& metadata, const char* name) {
    if (metadata.is_object())
        return readText(metadata, name);
    if (metadata.is_array())
        for (const Json& item : metadata)
            if (item.is_object() && item.value("name", Json()) == name)
                return readText(item, "value");
    return std::nullopt;
}
} // namespace

NimbrelProgramMetaData NimbrelProgramMetaData::create(const Json& document, const std::string& channelId,
                                                      std::int64_t nowSecs) {
    const Json doc = needsNormalising(channelId) ? parseRUVData(document) : document;
    const Json& event = objectAt(objectAt(doc, "station"), "current_event");
    const Json& meta = event.contains("custom_metadata") ? event["custom_metadata"] : Json::object();

    NimbrelProgramMetaData m;
    m.eventId = readInt(event, "event_id");
    m.externalId = readText(event, "externalId").value_or(custom(meta, "externalId").value_or(""));
    m.title = readText(event, "title").value_or("");
    m.eventDescription = readText(event, "description").value_or("");
    // A missing time falls back to nowSecs. With both missing, the programme starts and ends at
    // the same second.
    m.tsStart = readText(event, "ts_start") ? readInt(event, "ts_start") : nowSecs;
    m.tsEnd = readText(event, "ts_end") ? readInt(event, "ts_end") : nowSecs;
    m.episodeTitle = readText(event, "episodeTitle");
    m.episodeNumber = readInt(event, "episodeNumber");
    m.seasonNumber = readInt(event, "seasonNumber");
    m.runtime = readInt(event, "runtime");
    // The leading zero gives the parser a digit to start on: "2015" is read as 02015, decimal
    // 2015, while empty text or "n/a" gives 0.
    m.releaseYear = custom(meta, "release_year") ? std::stoll("0" + *custom(meta, "release_year")) : 0;
    m.ssaiAdId = custom(meta, "external_ad_id");
    m.longDescription = custom(meta, "rovi_long_description");
    m.tvRating = custom(meta, "rovi_tv_rating");
    m.genres = custom(meta, "rovi_genres");
    m.displayCallToAction = custom(meta, "display_call_to_action");
    m.showType = custom(meta, "show_type");
    m.category = custom(meta, "category");
    m.originalAirDate = custom(meta, "original_air_date");
    m.callSign = readText(event, "callsign");
    if (!m.callSign) {
        // The station serving the programme, as the user block names it.
        const Json& user = objectAt(doc, "user");
        // The station for the viewer's location comes before the home station, which is tried when
        // the first has no call sign.
        m.callSign = readText(objectAt(user, "geo-station"), "callsign");
        if (!m.callSign)
            m.callSign = readText(objectAt(user, "home-station"), "callsign");
    }
    // Without the entry the member keeps its default value.
    if (auto a = custom(meta, "authenticated"))
        m.authenticated = *a;
    return m;
}

// An absent call sign or rating prints as empty quotes, the same as an empty one.
std::string NimbrelProgramMetaData::description() const {
    return "NimbrelProgramMetaData: eventId=" + std::to_string(eventId) + " title='" + title +
           "' callSign='" + callSign.value_or("") + "' rating='" + tvRating.value_or("") +
           "' start=" + std::to_string(tsStart) + " end=" + std::to_string(tsEnd);
}

} // namespace ostrel
