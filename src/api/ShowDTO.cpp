/*
 * Builds a show from one JSON resource object, reading the identifiers directly and the
 * descriptive attributes through lenient or dropped reads into optionals. The social block and the
 * relationships are decoded into results of their own, so a failure there leaves that field unset
 * and the show still decodes. resolveTVOSProperties is a later step: it needs the relationships
 * decode has stored and a map of platform records from the caller.
 */
#include "api/ShowDTO.h"

#include "api/JsonRead.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace ostrel {

using namespace jsonread;

Result<ShowDTO::Social> ShowDTO::Social::decode(const Json& object) {
    return capture<Social>([&] {
        Social s;
        auto link = [&](std::string_view key) -> std::optional<std::string> {
            // The presence test comes first because the read below is strict: {"facebook": "a"}
            // gives one link and five empty ones.
            if (!object.contains(key))
                return std::nullopt;
            return text(object, {key});
        };
        s.facebook = link("facebook");
        s.twitter = link("twitter");
        s.pinterest = link("pinterest");
        s.googleplus = link("googleplus");
        s.youtube = link("youtube");
        s.instagram = link("instagram");
        return s;
    });
}

void ShowDTO::resolveTVOSProperties(const std::map<std::string, TVOSPropertiesDTO>& properties) {
    // The record is copied into the show, so the map need not outlive the call.
    if (const TVOSPropertiesDTO* found = relatedRecord(relationships, "tvosProperties", properties))
        tvOSPropertiesDTO = *found;
}

Result<ShowDTO> ShowDTO::decode(const Json& json) {
    return capture<ShowDTO>([&] {
        ShowDTO s;
        s.id = text(json, {"id"});
        s.internalId = integer(json, {"attributes", "internalId"});
        auto lenientText = [&](std::string_view key) {
            return text(json, {"attributes", key}, Mode::lenient);
        };
        auto droppedText = [&](std::string_view key) { return dropped([&] { return lenientText(key); }); };
        s.urlAlias = lenientText("urlAlias");
        s.shortTitle = lenientText("shortTitle");
        s.sortTitle = lenientText("sortTitle");
        s.description = lenientText("description");
        s.shortDescription = lenientText("shortDescription");
        s.type = droppedText("type");
        s.active = dropped([&] { return boolean(json, {"attributes", "active"}, Mode::lenient); });
        s.category = lenientText("category");
        s.genre = droppedText("genre");
        s.tuneIn = lenientText("tuneIn");
        // May be null, so frontends and social both test it before dereferencing.
        const Json* attributes = json::object(json, "attributes");
        s.frontends = textList(attributes ? json::member(*attributes, "frontends") : nullptr);
        if (const Json* social = attributes ? json::object(*attributes, "social") : nullptr) {
            if (auto decoded = Social::decode(*social))
                s.social = std::move(decoded).value();
        }
        // The type must already be read here, since the failure message quotes it, or prints nil
        // without one.
        auto relationships = decodeRelationships(json);
        if (relationships)
            s.relationships = std::move(relationships).value();
        else
            std::cout << "Error parsing relationships for " << (s.type ? "\"" + *s.type + "\"" : "nil")
                      << " DTO: " << relationships.error().description() << std::endl;
        s.appTuneIn = droppedText("appTuneIn");
        s.applyHighlight = dropped([&] {
            return boolean(json, {"attributes", "applyHighlight"}, Mode::lenient);
        });
        return s;
    });
}

} // namespace ostrel
