/*
 * Reads one screen's style from JSON and answers for its values. Parsing stores only what the
 * object itself holds; each getter then takes the first filled field from this style up through
 * its parents. Custom properties stay as JSON until a caller asks for one as a certain type, when
 * a decodeCustomValue specialisation converts it. Faults in the fixed members throw while parsing,
 * whereas a custom value that does not decode counts as absent.
 */
#include "ui/theme/ScreenStyle.h"

#include "ui/theme/ThemeError.h"

#include <nlohmann/json.hpp>

namespace ostrel {

ActivityIndicatorStyle activityIndicatorStyleFromJson(const Json& value) {
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        if (name == "UIActivityIndicatorViewStyleGray")
            return ActivityIndicatorStyle::gray;
        if (name == "UIActivityIndicatorViewStyleWhite")
            return ActivityIndicatorStyle::white;
        if (name == "UIActivityIndicatorViewStyleWhiteLarge")
            return ActivityIndicatorStyle::whiteLarge;
    }
    throw themeError("Value " + json::dump(value) + " is not convertible to an activity indicator style");
}

StatusBarStyle statusBarStyleFromJson(const Json& value) {
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        if (name == "UIStatusBarStyleDefault")
            return StatusBarStyle::darkContent;
        if (name == "UIStatusBarStyleLightContent")
            return StatusBarStyle::lightContent;
    }
    throw themeError("Value " + json::dump(value) + " is not convertible to a status bar style");
}

std::shared_ptr<ScreenStyle> ScreenStyle::parse(const Json& object, std::shared_ptr<const Palette> palette,
                                                std::shared_ptr<const ScreenStyle> parent) {
    themejson::requireObject(object, "a screen style");
    // The parent is not consulted while parsing. A fault thrown below drops this half-filled
    // style, so callers get a complete one or none.
    auto style = std::make_shared<ScreenStyle>();
    style->m_palette = palette;
    // A colour member that is not text counts as absent; a text must be a palette name.
    const auto colour = [&](const char* key, Own<QColor> ScreenStyle::*field) {
        // An absent key leaves the field empty, and that is what sends a later read on to the
        // parent. A name that the palette does not know throws out of parse.
        if (auto name = json::string(object, key))
            style.get()->*field = palette->color(*name);
    };
    colour("background_color", &ScreenStyle::m_backgroundColor);
    colour("text_color", &ScreenStyle::m_textColor);
    colour("tint_color", &ScreenStyle::m_tintColor);
    colour("segmented_control_selected_text_color", &ScreenStyle::m_segmentSelectedColor);
    colour("button_text_color", &ScreenStyle::m_buttonTextColor);
    colour("button_highlighted_text_color", &ScreenStyle::m_buttonHighlightedTextColor);
    colour("progress_elapsed_color", &ScreenStyle::m_progressBarColor);
    colour("progress_remaining_color", &ScreenStyle::m_progressTrackColor);
    // Stricter than the colours: a number here throws, while a number given for a colour is
    // skipped.
    if (const Json* value = json::member(object, "status_bar_style"))
        style->m_statusBarStyle = statusBarStyleFromJson(*value);
    if (const Json* value = json::member(object, "activity_indicator_style"))
        style->m_activityIndicatorStyle = activityIndicatorStyleFromJson(*value);
    const auto gradient = [&](const char* key, Own<GradientColor> ScreenStyle::*field) {
        // A decoding fault is not caught here, so it ends the parse; the same decode for a custom
        // property goes through decodeSet, which turns the fault into none.
        if (const Json* value = json::member(object, key))
            style.get()->*field = GradientColor::decode(*value, *palette);
    };
    gradient("left_menu_background_color", &ScreenStyle::m_leftMenuColor);
    gradient("bottom_menu_background_color", &ScreenStyle::m_bottomMenuColor);
    gradient("navigation_background_color", &ScreenStyle::m_navigationColor);
    if (const Json* custom = json::member(object, "custom_properties")) {
        if (!custom->is_object())
            throw themeError("\"custom_properties\" must be an object");
        // Copies the object, so the style does not depend on the document staying alive after
        // loading.
        style->m_customProperties = std::make_shared<const Json>(*custom);
    }
    // Held weakly: something else must own the parent for as long as this style is read, as Theme
    // does with its common style. Once the parent is gone, lookups end at this style.
    style->m_parent = parent;
    return style;
}

std::optional<StatusBarStyle> ScreenStyle::statusBarStyle() const {
    return inherit(&ScreenStyle::m_statusBarStyle);
}
std::optional<ActivityIndicatorStyle> ScreenStyle::activityIndicatorStyle() const {
    return inherit(&ScreenStyle::m_activityIndicatorStyle);
}
std::optional<QColor> ScreenStyle::backgroundColor() const {
    return inherit(&ScreenStyle::m_backgroundColor);
}
std::optional<QColor> ScreenStyle::textColor() const {
    return inherit(&ScreenStyle::m_textColor);
}
std::optional<QColor> ScreenStyle::tintColor() const {
    return inherit(&ScreenStyle::m_tintColor);
}
std::optional<QColor> ScreenStyle::segmentSelectedColor() const {
    return inherit(&ScreenStyle::m_segmentSelectedColor);
}
std::optional<QColor> ScreenStyle::buttonTextColor() const {
    return inherit(&ScreenStyle::m_buttonTextColor);
}
std::optional<QColor> ScreenStyle::buttonHighlightedTextColor() const {
    return inherit(&ScreenStyle::m_buttonHighlightedTextColor);
}
std::optional<QColor> ScreenStyle::progressBarColor() const {
    return inherit(&ScreenStyle::m_progressBarColor);
}
std::optional<QColor> ScreenStyle::progressTrackColor() const {
    return inherit(&ScreenStyle::m_progressTrackColor);
}
std::optional<GradientColor> ScreenStyle::navigationColor() const {
    return inherit(&ScreenStyle::m_navigationColor);
}
std::optional<GradientColor> ScreenStyle::leftMenuColor() const {
    return inherit(&ScreenStyle::m_leftMenuColor);
}
std::optional<GradientColor> ScreenStyle::bottomMenuColor() const {
    return inherit(&ScreenStyle::m_bottomMenuColor);
}

std::optional<QColor> ScreenStyle::customColor(ScreenStyleKey key) const {
    // The search stops at the first style that has a text for the key. If that text is no palette
    // name the answer is none, even when a parent has a usable one; customProperty with QColor
    // would go on to the parent.
    const auto name = customProperty<std::string>(key);
    if (!name)
        return std::nullopt;
    try {
        return m_palette->color(*name);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

const Json* ScreenStyle::ownCustomJson(ScreenStyleKey key) const {
    if (!m_customProperties)
        return nullptr;
    return json::member(*m_customProperties, screenStyleKeyName(key));
}

void ScreenStyle::reportMissingRequired(ScreenStyleKey key) const {
    // The source location is taken here, not at the screen that asked, so the key in the text is
    // the clue to the caller. Absence is not cached: each failing request logs again.
    logThemeError(themeError("Unable to find value for required screen style key " +
                             std::string(screenStyleKeyName(key))));
}

template <> std::optional<bool> decodeCustomValue<bool>(const Json& value, const Palette&) {
    // The type is checked first because get throws the JSON library's own exception on a mismatch.
    // Nothing is converted: 1 and "true" both give none.
    if (!value.is_boolean())
        return std::nullopt;
    return value.get<bool>();
}

template <> std::optional<std::string> decodeCustomValue<std::string>(const Json& value, const Palette&) {
    if (!value.is_string())
        return std::nullopt;
    return value.get<std::string>();
}

template <> std::optional<QColor> decodeCustomValue<QColor>(const Json& value, const Palette& palette) {
    if (!value.is_string())
        return std::nullopt;
    try {
        return palette.color(value.get_ref<const std::string&>());
    } catch (const AppError&) {
        return std::nullopt;
    }
}

namespace {
// T must offer a static decode that takes the JSON value and the palette. Only AppError becomes
// none; another exception passes through to the caller.
template <typename T> std::optional<T> decodeSet(const Json& value, const Palette& palette) {
    try {
        return T::decode(value, palette);
    } catch (const AppError&) {
        return std::nullopt;
    }
}
} // namespace

// The header declares the general template without a body, so a new property type needs its own
// declaration there and a definition here.
template <> std::optional<GradientColor> decodeCustomValue<GradientColor>(const Json& v, const Palette& p) {
    return decodeSet<GradientColor>(v, p);
}
template <> std::optional<ButtonColor> decodeCustomValue<ButtonColor>(const Json& v, const Palette& p) {
    return decodeSet<ButtonColor>(v, p);
}
template <> std::optional<TextFieldColor> decodeCustomValue<TextFieldColor>(const Json& v, const Palette& p) {
    return decodeSet<TextFieldColor>(v, p);
}
template <> std::optional<CircleColor> decodeCustomValue<CircleColor>(const Json& v, const Palette& p) {
    return decodeSet<CircleColor>(v, p);
}

} // namespace ostrel
