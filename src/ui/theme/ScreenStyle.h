#pragma once

#include "foundation/Json.h"
#include "ui/theme/ColorSets.h"
#include "ui/theme/Vocabulary.h"

#include <QColor>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace ostrel {

/// Light content suits our dark screens; "default" means dark content.
enum class StatusBarStyle { darkContent, lightContent };
enum class ActivityIndicatorStyle { gray, white, whiteLarge };

/// Reads "UIActivityIndicatorViewStyleGray", "...White" and "...WhiteLarge" exactly; throws otherwise.
ActivityIndicatorStyle activityIndicatorStyleFromJson(const Json& value);
/// Reads "UIStatusBarStyleDefault" and "UIStatusBarStyleLightContent" exactly; throws otherwise.
StatusBarStyle statusBarStyleFromJson(const Json& value);

/// The parsed style of one screen. Whatever it lacks it answers from its parent (the common
/// style), whole values only. Shared by reference; built once while the theme loads.
class ScreenStyle {
public:
    /// Throws the first fault met: a colour name outside the palette, an unknown status bar or
    /// activity indicator name, a malformed gradient, custom properties that are not an object.
    static std::shared_ptr<ScreenStyle> parse(const Json& object, std::shared_ptr<const Palette> palette,
                                              std::shared_ptr<const ScreenStyle> parent = nullptr);

    std::shared_ptr<const ScreenStyle> parent() const { return m_parent.lock(); }

    std::optional<StatusBarStyle> statusBarStyle() const;
    std::optional<ActivityIndicatorStyle> activityIndicatorStyle() const;
    std::optional<QColor> backgroundColor() const;
    std::optional<QColor> textColor() const;
    std::optional<QColor> tintColor() const;
    std::optional<QColor> segmentSelectedColor() const;
    std::optional<QColor> buttonTextColor() const;
    std::optional<QColor> buttonHighlightedTextColor() const;
    std::optional<QColor> progressBarColor() const;
    std::optional<QColor> progressTrackColor() const;
    std::optional<GradientColor> navigationColor() const;
    std::optional<GradientColor> leftMenuColor() const;
    std::optional<GradientColor> bottomMenuColor() const;

    /// The custom property of this style alone, decoded as T and cached. T is bool,
    /// std::string, QColor, or a colour set (GradientColor, ButtonColor, TextFieldColor,
    /// CircleColor). A value that cannot be decoded as T counts as absent.
    template <typename T> std::optional<T> ownCustomProperty(ScreenStyleKey key) const;
    /// This style's value, else its ancestors'; a value found in an ancestor is cached there.
    template <typename T> std::optional<T> customProperty(ScreenStyleKey key) const {
        for (const ScreenStyle* style = this; style;) {
            if (auto value = style->ownCustomProperty<T>(key))
                return value;
            auto parent = style->parent();
            style = parent.get();
        }
        return std::nullopt;
    }
    /// A key every theme must supply. Without a value anywhere it logs
    /// "Unable to find value for required screen style key <key>" and gives none.
    template <typename T> std::optional<T> requiredCustomProperty(ScreenStyleKey key) const {
        auto value = customProperty<T>(key);
        if (!value)
            reportMissingRequired(key);
        return value;
    }
    /// A custom text looked up in the palette; a text that is no palette name gives none.
    std::optional<QColor> customColor(ScreenStyleKey key) const;

private:
    template <typename T> using Own = std::optional<T>;
    template <typename T> std::optional<T> inherit(Own<T> ScreenStyle::*field) const {
        for (const ScreenStyle* style = this; style;) {
            if (style->*field)
                return style->*field;
            auto parent = style->parent();
            style = parent.get();
        }
        return std::nullopt;
    }
    void reportMissingRequired(ScreenStyleKey key) const;
    const Json* ownCustomJson(ScreenStyleKey key) const;

    std::weak_ptr<const ScreenStyle> m_parent;
    std::shared_ptr<const Palette> m_palette;
    Own<StatusBarStyle> m_statusBarStyle;
    Own<ActivityIndicatorStyle> m_activityIndicatorStyle;
    Own<QColor> m_backgroundColor;
    Own<QColor> m_textColor;
    Own<QColor> m_tintColor;
    Own<QColor> m_segmentSelectedColor;
    Own<QColor> m_buttonTextColor;
    Own<QColor> m_buttonHighlightedTextColor;
    Own<QColor> m_progressBarColor;
    Own<QColor> m_progressTrackColor;
    Own<GradientColor> m_leftMenuColor;
    Own<GradientColor> m_bottomMenuColor;
    Own<GradientColor> m_navigationColor;
    std::shared_ptr<const Json> m_customProperties;
    // Decoded custom values, one per key; styling runs on the GUI thread only.
    mutable std::unordered_map<ScreenStyleKey, std::any> m_cache;
};

template <typename T> std::optional<T> decodeCustomValue(const Json& value, const Palette& palette);
template <> std::optional<bool> decodeCustomValue<bool>(const Json&, const Palette&);
template <> std::optional<std::string> decodeCustomValue<std::string>(const Json&, const Palette&);
template <> std::optional<QColor> decodeCustomValue<QColor>(const Json&, const Palette&);
template <> std::optional<GradientColor> decodeCustomValue<GradientColor>(const Json&, const Palette&);
template <> std::optional<ButtonColor> decodeCustomValue<ButtonColor>(const Json&, const Palette&);
template <> std::optional<TextFieldColor> decodeCustomValue<TextFieldColor>(const Json&, const Palette&);
template <> std::optional<CircleColor> decodeCustomValue<CircleColor>(const Json&, const Palette&);

template <typename T> std::optional<T> ScreenStyle::ownCustomProperty(ScreenStyleKey key) const {
    if (auto cached = m_cache.find(key); cached != m_cache.end()) {
        if (const T* value = std::any_cast<T>(&cached->second))
            return *value;
    }
    const Json* json = ownCustomJson(key);
    if (!json)
        return std::nullopt;
    auto decoded = decodeCustomValue<T>(*json, *m_palette);
    if (decoded)
        m_cache[key] = *decoded;
    return decoded;
}

} // namespace ostrel
