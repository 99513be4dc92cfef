/*
 * Maps image variants to the server's dotted names and reads an image resource with the addresses
 * of those variants. One table drives the lookups in both directions, the comma-joined request
 * parameter and the walk through the nested "derivatives" object. Decoding runs inside capture,
 * which hands a thrown reader error back as a failed Result.
 */
#include "api/ImageDTO.h"

#include "api/JsonRead.h"
#include "foundation/Log.h"

#include <nlohmann/json.hpp>

namespace ostrel {

using namespace jsonread;

namespace {

struct DerivativeName {
    Derivative derivative;
    std::string_view raw;
    std::string_view parts[4];
};

// Entries must stand in the order of the Derivative enum, since nameOf uses the enum value as the
// index. The parts are the raw name split at its dots, so the two must be changed together.
constexpr DerivativeName kNames[] = {
    {Derivative::SixteenNine1920x1,
     "landscape.widescreen.size1920.x1",
     {"landscape", "widescreen", "size1920", "x1"}},
    {Derivative::SixteenNine1024x1,
     "landscape.widescreen.size1024.x1",
     {"landscape", "widescreen", "size1024", "x1"}},
    {Derivative::SixteenNine640x1,
     "landscape.widescreen.size640.x1",
     {"landscape", "widescreen", "size640", "x1"}},
    {Derivative::SixteenNine640x2,
     "landscape.widescreen.size640.x2",
     {"landscape", "widescreen", "size640", "x2"}},
    {Derivative::SixteenNine350x2,
     "landscape.widescreen.size350.x2",
     {"landscape", "widescreen", "size350", "x2"}},
    {Derivative::FiveFour1024x1, "landscape.fivefor.size1024.x1", {"landscape", "fivefor", "size1024", "x1"}},
    {Derivative::FiveFour750x1, "landscape.fivefor.size750.x1", {"landscape", "fivefor", "size750", "x1"}},
    {Derivative::FiveFour480x2, "landscape.fivefor.size480.x2", {"landscape", "fivefor", "size480", "x2"}},
    {Derivative::Square100x2, "portrait.square.size100.x2", {"portrait", "square", "size100", "x2"}},
};

const DerivativeName& nameOf(Derivative d) {
    return kNames[static_cast<int>(d)];
}

} // namespace

std::string_view rawValue(Derivative derivative) {
    return nameOf(derivative).raw;
}

std::optional<Derivative> derivativeFromRaw(std::string_view raw) {
    for (const auto& name : kNames)
        if (name.raw == raw)
            return name.derivative;
    return std::nullopt;
}

const std::array<Derivative, 9>& allDerivatives() {
    // Built once, on first use. The loop runs to a.size(), so kNames must hold at least nine
    // entries.
    static const std::array<Derivative, 9> all = [] {
        std::array<Derivative, 9> a{};
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = kNames[i].derivative;
        return a;
    }();
    return all;
}

std::string ImageDTO::derivativesParameter() {
    std::string out;
    for (Derivative d : allDerivatives()) {
        if (!out.empty())
            out += ',';
        out += rawValue(d);
    }
    return out;
}

Result<ImageDTO> ImageDTO::decode(const Json& json) {
    return capture<ImageDTO>([&] {
        ImageDTO image;
        image.id = text(json, {"id"});
        image.internalId = integer(json, {"attributes", "internalId"});
        auto relationships = decodeRelationships(json);
        // This decoder returns its error instead of throwing it, so it is thrown here to leave
        // through capture like the readers' own.
        if (!relationships)
            throw relationships.error();
        image.relationships = std::move(relationships).value();
        // Null gives none, but an absent key throws: "caption": null decodes, while a resource
        // without "caption" fails.
        auto attr = [&](std::string_view key) { return text(json, {"attributes", key}, Mode::nullTolerant); };
        image.displayName = attr("displayName");
        image.altText = attr("altText");
        image.caption = attr("caption");
        image.copyright = attr("copyright");
        image.credit = attr("credit");
        image.keywords = attr("keywords");
        image.path = dropped([&] { return attr("path"); });
        // Without "derivatives" the field stays none; an empty object gives an empty map and nine
        // warnings.
        if (object(json, {"attributes", "derivatives"}, Mode::missingTolerant)) {
            std::map<Derivative, std::string> found;
            for (const auto& name : kNames) {
                const auto& p = name.parts;
                // Only an absent key on the way to "uri" is excused and logged; a null or a value
                // of the wrong kind throws and fails the whole image.
                auto uri = text(json, {"attributes", "derivatives", p[0], p[1], p[2], p[3], "uri"},
                                Mode::missingTolerant);
                if (uri)
                    found.emplace(name.derivative, std::move(*uri));
                else
                    LOG_WARNING("Didn't find expected image derivative: " + std::string(name.raw));
            }
            image.derivatives = std::move(found);
        }
        return image;
    });
}

} // namespace ostrel
