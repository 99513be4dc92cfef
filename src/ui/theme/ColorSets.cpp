/*
 * Decodes theme JSON into colour sets for gradients, buttons, text fields and circles, resolving
 * colour names through the Palette. Required members are read through helpers that throw a theme
 * error, while optional colours quietly become empty. The palette must be filled before decoding,
 * because the sets store resolved colours and do not look names up again. ButtonColor also answers
 * queries by control state, falling back to its normal colour.
 */
#include "ui/theme/ColorSets.h"

#include "ui/theme/ThemeError.h"

#include <nlohmann/json.hpp>

namespace ostrel {

QColor Palette::color(std::string_view name) const {
    const auto type = paletteColorFromName(name);
    // An unknown name and a known name without a colour both end up as the end iterator, so one
    // check and one message cover both.
    const auto found = type ? m_colors.find(*type) : m_colors.end();
    if (found == m_colors.end())
        throw themeError("Invalid color palette key " + std::string(name));
    return found->second;
}

// Takes an enumerator rather than a text, so the only failure is a colour that was not set,
// reported as empty instead of thrown.
std::optional<QColor> Palette::find(PaletteColor name) const {
    const auto found = m_colors.find(name);
    if (found == m_colors.end())
        return std::nullopt;
    return found->second;
}

namespace themejson {

// Hands back the same reference it was given, so the check can be used inside an expression;
// `what` completes the error message.
const Json& requireObject(const Json& value, std::string_view what) {
    if (!value.is_object())
        throw themeError("Expected an object for " + std::string(what));
    return value;
}

std::string requireString(const Json& object, std::string_view key) {
    auto value = json::string(object, key);
    if (!value)
        throw themeError("Missing or invalid string member \"" + std::string(key) + "\"");
    return *value;
}

double requireNumber(const Json& object, std::string_view key) {
    auto value = json::number(object, key);
    if (!value)
        throw themeError("Missing or invalid number member \"" + std::string(key) + "\"");
    return *value;
}

std::int64_t requireInteger(const Json& object, std::string_view key) {
    auto value = json::integer(object, key);
    if (!value)
        throw themeError("Missing or invalid integer member \"" + std::string(key) + "\"");
    return *value;
}

double numberOr(const Json& object, std::string_view key, double fallback) {
    // Presence is tested apart from type, so only an absent member gets the fallback:
    // "border_width": "2" throws instead of silently becoming 2.0.
    if (!json::member(object, key))
        return fallback;
    return requireNumber(object, key);
}

// Draws the same line as numberOr, with an empty result in place of the default.
std::optional<double> optionalNumber(const Json& object, std::string_view key) {
    if (!json::member(object, key))
        return std::nullopt;
    return requireNumber(object, key);
}

std::optional<QColor> optionalColor(const Json& object, std::string_view key, const Palette& palette) {
    const auto name = json::string(object, key);
    if (!name)
        return std::nullopt;
    try {
        // Palette::color throws for a name it cannot resolve. Catching that here lets a misspelt
        // optional colour drop out without failing the whole set.
        return palette.color(*name);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

} // namespace themejson

using namespace themejson;

GradientColor GradientColor::decode(const Json& value, const Palette& palette) {
    requireObject(value, "a gradient");
    GradientColor gradient;
    gradient.opacity = static_cast<float>(requireNumber(value, "opacity"));
    const Json* colors = json::array(value, "colors");
    if (!colors)
        throw themeError("Missing or invalid array member \"colors\"");
    for (const Json& element : *colors) {
        // Checked before get, which would otherwise throw the JSON library's own exception type
        // instead of a theme error. An empty array passes and gives a gradient without colours.
        if (!element.is_string())
            throw themeError("Gradient colours must be palette colour names");
        gradient.colors.push_back(palette.color(element.get<std::string>()));
    }
    return gradient;
}

ButtonColor ButtonColor::decode(const Json& value, const Palette& palette) {
    requireObject(value, "a button colour set");
    ButtonColor set;
    struct Member {
        const char* key;
        // A pointer to one of the three colour maps, which lets a single loop fill them all.
        std::map<unsigned, QColor> ButtonColor::*map;
        unsigned state;
        bool required;
    };
    // Each row ties a JSON member to a map and a state: "selected_text_color" fills textColors[4].
    // Only the normal background and text colours are required. Another state colour needs just a
    // row here, as the loop does the rest.
    static const Member members[] = {
        {"background_color", &ButtonColor::backgroundColors, ControlState::normal, true},
        {"highlighted_background_color", &ButtonColor::backgroundColors, ControlState::highlighted, false},
        {"selected_background_color", &ButtonColor::backgroundColors, ControlState::selected, false},
        {"text_color", &ButtonColor::textColors, ControlState::normal, true},
        {"highlighted_text_color", &ButtonColor::textColors, ControlState::highlighted, false},
        {"selected_text_color", &ButtonColor::textColors, ControlState::selected, false},
        {"border_color", &ButtonColor::borderColors, ControlState::normal, false},
        {"highlighted_border_color", &ButtonColor::borderColors, ControlState::highlighted, false},
        {"selected_border_color", &ButtonColor::borderColors, ControlState::selected, false},
    };
    for (const Member& member : members) {
        // A missing required colour throws. A missing optional one leaves no entry, and that gap
        // is what makes stateColor fall back to normal.
        if (member.required) {
            (set.*member.map)[member.state] = palette.color(requireString(value, member.key));
        } else if (auto color = optionalColor(value, member.key, palette)) {
            (set.*member.map)[member.state] = *color;
        }
    }
    // These defaults repeat the initialisers in the struct; change both together so that decoded
    // and default-built sets agree.
    set.borderWidth = numberOr(value, "border_width", 2.0);
    set.cornerRadius = numberOr(value, "corner_radius", 0.0);
    return set;
}

namespace {
// States are matched as whole values, not bit by bit: 5 (highlighted 1 plus selected 4) finds no
// entry and shows the colour at 0, even when 1 and 4 both have one. The result is empty only if
// normal is missing too, which after decoding can happen only for borders.
std::optional<QColor> stateColor(const std::map<unsigned, QColor>& map, unsigned state) {
    if (auto found = map.find(state); found != map.end())
        return found->second;
    if (auto found = map.find(ControlState::normal); found != map.end())
        return found->second;
    return std::nullopt;
}
} // namespace

std::optional<QColor> ButtonColor::background(unsigned state) const {
    return stateColor(backgroundColors, state);
}
std::optional<QColor> ButtonColor::text(unsigned state) const {
    return stateColor(textColors, state);
}
std::optional<QColor> ButtonColor::border(unsigned state) const {
    return stateColor(borderColors, state);
}

// Only the text colour is required; the other colours stay empty when absent or unresolvable, but
// a corner radius that is not a number throws.
TextFieldColor TextFieldColor::decode(const Json& value, const Palette& palette) {
    requireObject(value, "a text-field colour set");
    TextFieldColor set;
    set.textColor = palette.color(requireString(value, "text_color"));
    set.placeholderColor = optionalColor(value, "placeholder_color", palette);
    set.backgroundColor = optionalColor(value, "background_color", palette);
    set.cursorColor = optionalColor(value, "cursor_color", palette);
    set.cornerRadius = numberOr(value, "corner_radius", 0.0);
    return set;
}

CircleColor CircleColor::decode(const Json& value, const Palette& palette) {
    requireObject(value, "a circle colour set");
    CircleColor set;
    set.textColor = palette.color(requireString(value, "text_color"));
    set.backgroundColor = palette.color(requireString(value, "background_color"));
    set.borderColor = optionalColor(value, "border_color", palette);
    // Read directly, so a value that is not a number leaves the width empty, where optionalNumber
    // would throw.
    set.borderWidth = json::number(value, "border_width");
    return set;
}

} // namespace ostrel
