/*
 * Decodes airings and programmes from JSON resources whose values sit under "attributes". Both
 * decoders read inside capture, and a schedule also parses its two times and fetches its
 * relationships through decodeRelationships. Bad times fail the schedule, bad relationships do
 * not.
 */
#include "api/ScheduleDTO.h"

#include "api/JsonRead.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace ostrel {

using namespace jsonread;

Result<ScheduleDTO> ScheduleDTO::decode(const Json& json) {
    return capture<ScheduleDTO>([&] {
        ScheduleDTO s;
        s.id = text(json, {"id"});
        s.label = text(json, {"attributes", "label"});
        s.audioDescription = boolean(json, {"attributes", "audioDescription"});
        s.isNew = boolean(json, {"attributes", "new"});
        // A null rating becomes empty text, so readers cannot tell the two apart.
        s.rating = text(json, {"attributes", "rating"}, Mode::nullTolerant).value_or("");
        // Shared by both times, so that the error names the key and quotes the raw text. The
        // dereference at its end relies on fail not returning.
        auto time = [&](std::string_view key) {
            const std::string raw = text(json, {"attributes", key});
            auto date = parseDate(raw);
            if (!date)
                fail(std::string(key) + " was not in the expected format. Was: " + raw +
                     ", expected: " + kDatePattern);
            return *date;
        };
        s.startTime = time("startTime");
        s.endTime = time("endTime");
        auto relationships = decodeRelationships(json);
        // A "relationships" member that is no object is reported on standard output and the field
        // stays none, just as when the member is absent.
        if (relationships)
            s.relationships = std::move(relationships).value();
        else
            std::cout << "Error parsing relationships for " << resourceType
                      << " DTO: " << relationships.error().description() << std::endl;
        return s;
    });
}

Result<ProgramDTO> ProgramDTO::decode(const Json& json) {
    return capture<ProgramDTO>([&] {
        ProgramDTO p;
        p.id = text(json, {"id"});
        p.title = text(json, {"attributes", "title"}, Mode::nullTolerant).value_or("");
        p.longDescription = text(json, {"attributes", "longDescription"}, Mode::nullTolerant).value_or("");
        return p;
    });
}

} // namespace ostrel
