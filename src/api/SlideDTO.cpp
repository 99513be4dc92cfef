/*
 * Decodes carousel slides and their platform image records from JSON, and maps call-to-action
 * destinations to and from their raw texts. A slide takes its first call to action and its
 * relationships when they decode and goes without them otherwise. The destination stays raw text
 * in the decoded action; turning it into the enum is a separate call to
 * callToActionDestinationFromRaw.
 */
#include "api/SlideDTO.h"

#include "api/JsonRead.h"

#include <nlohmann/json.hpp>

namespace ostrel {

using namespace jsonread;

namespace {
// Rows must stay in the order of the enumerators, because rawValue uses the enumerator's number as
// the index: Trial is 4 and picks the fifth row, "trial".
constexpr std::pair<CallToActionDestinationType, std::string_view> kDestinations[] = {
    {CallToActionDestinationType::Video, "file:mpx_video_1"},
    {CallToActionDestinationType::Show, "node:tv_show"},
    {CallToActionDestinationType::Page, "node:page"},
    {CallToActionDestinationType::External, "_external"},
    {CallToActionDestinationType::Trial, "trial"},
    {CallToActionDestinationType::Unknown, "Unknown"},
};
} // namespace

std::string_view rawValue(CallToActionDestinationType type) {
    return kDestinations[static_cast<int>(type)].second;
}

// Matches the exact text, case included. "Unknown" gives the Unknown enumerator, while an unlisted
// text such as "Trial" gives none, so a caller can tell the two apart.
std::optional<CallToActionDestinationType> callToActionDestinationFromRaw(std::string_view raw) {
    for (const auto& [type, text] : kDestinations)
        if (text == raw)
            return type;
    return std::nullopt;
}

Result<SlideDTO::CallToAction> SlideDTO::CallToAction::decode(const Json& json) {
    return capture<CallToAction>([&] {
        CallToAction c;
        c.ctaTitle = text(json, {"ctaTitle"}, Mode::nullTolerant);
        c.ctaLink = text(json, {"ctaLink"}, Mode::nullTolerant);
        c.ctaColor = text(json, {"ctaColor"}, Mode::nullTolerant);
        c.destinationType = text(json, {"destinationType"}, Mode::nullTolerant);
        return c;
    });
}

Result<SlideDTO> SlideDTO::decode(const Json& json) {
    return capture<SlideDTO>([&] {
        SlideDTO s;
        s.id = text(json, {"id"});
        s.internalId = integer(json, {"attributes", "internalId"});
        auto attr = [&](std::string_view key) { return text(json, {"attributes", key}, Mode::nullTolerant); };
        s.label = attr("label");
        s.isTVESlide = boolean(json, {"attributes", "isTVESlide"}, Mode::nullTolerant);
        s.isCustomColor = boolean(json, {"attributes", "isCustomColor"}, Mode::nullTolerant);
        s.showName = attr("showName");
        s.showColor = attr("showColor");
        s.tuneIn = attr("tuneIn");
        s.tuneInColor = attr("tuneInColor");
        s.headline = attr("headline");
        s.headlineColor = attr("headlineColor");
        s.description = attr("description");
        s.descriptionColor = attr("descriptionColor");
        const Json* attributes = json::object(json, "attributes");
        const Json* actions = attributes ? json::array(*attributes, "callToAction") : nullptr;
        // The emptiness test guards front(), which is undefined on an empty array. Further actions
        // after the first are ignored.
        if (actions && !actions->empty()) {
            if (auto action = CallToAction::decode(actions->front()))
                s.callToAction = std::move(action).value();
        }
        // A failure here is silent, whereas IOSSlideDTO logs the same failure; in both cases the
        // record is kept without relationships.
        if (auto relationships = decodeRelationships(json))
            s.relationships = std::move(relationships).value();
        return s;
    });
}

Result<IOSSlideDTO> IOSSlideDTO::decode(const Json& json) {
    return capture<IOSSlideDTO>([&] {
        IOSSlideDTO s;
        s.id = text(json, {"id"});
        auto relationships = decodeRelationships(json);
        if (relationships)
            s.relationships = std::move(relationships).value();
        else
            logAppError(parseError().makeError("Error parsing " + std::string(resourceType) + " relationship",
                                               {}, relationships.error()));
        return s;
    });
}

} // namespace ostrel
