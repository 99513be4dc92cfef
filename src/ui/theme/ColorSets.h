#pragma once

#include "foundation/Json.h"
#include "ui/theme/Vocabulary.h"

#include <QColor>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ostrel {

/// The brand's colours by palette name, filled once while the theme loads.
class Palette {
public:
    void set(PaletteColor name, QColor color) { m_colors[name] = color; }
    /// The colour of a palette name. Throws the theme error "Invalid color palette key <name>"
    /// for a text that is no palette name, or a name this brand's palette does not define.
    QColor color(std::string_view name) const;
    std::optional<QColor> find(PaletteColor name) const;
    std::size_t size() const { return m_colors.size(); }

private:
    std::unordered_map<PaletteColor, QColor> m_colors;
};

/// Control states as bits: normal 0, highlighted 1, disabled 2, selected 4.
namespace ControlState {
constexpr unsigned normal = 0;
constexpr unsigned highlighted = 1;
constexpr unsigned disabled = 2;
constexpr unsigned selected = 4;
} // namespace ControlState

/// The colours and opacity of a gradient.
struct GradientColor {
    float opacity = 1;
    std::vector<QColor> colors;

    /// {"opacity": number, "colors": [palette names]}; any fault fails the whole set.
    static GradientColor decode(const Json& value, const Palette& palette);
};

/// A button's colours per control state, with its border width and corner radius.
struct ButtonColor {
    std::map<unsigned, QColor> backgroundColors;
    std::map<unsigned, QColor> textColors;
    std::map<unsigned, QColor> borderColors;
    double borderWidth = 2.0;
    double cornerRadius = 0.0;

    static ButtonColor decode(const Json& value, const Palette& palette);

    /// The colour for the exact state value, else the normal one. Compound states
    /// (highlighted and selected, disabled) have no entry of their own and show normal.
    std::optional<QColor> background(unsigned state) const;
    std::optional<QColor> text(unsigned state) const;
    std::optional<QColor> border(unsigned state) const;
};

/// The colours of a text input.
struct TextFieldColor {
    QColor textColor;
    std::optional<QColor> placeholderColor;
    std::optional<QColor> backgroundColor;
    std::optional<QColor> cursorColor;
    double cornerRadius = 0.0;

    static TextFieldColor decode(const Json& value, const Palette& palette);
};

/// The colours of a round badge.
struct CircleColor {
    QColor textColor;
    QColor backgroundColor;
    std::optional<QColor> borderColor;
    std::optional<double> borderWidth;

    static CircleColor decode(const Json& value, const Palette& palette);
};

namespace themejson {
// Member reads that throw a theme error naming the member.
const Json& requireObject(const Json& value, std::string_view what);
std::string requireString(const Json& object, std::string_view key);
double requireNumber(const Json& object, std::string_view key);
std::int64_t requireInteger(const Json& object, std::string_view key);
/// Absent gives the default; present but not a number throws.
double numberOr(const Json& object, std::string_view key, double fallback);
std::optional<double> optionalNumber(const Json& object, std::string_view key);
/// A palette colour that may be missing or wrong: every fault gives none.
std::optional<QColor> optionalColor(const Json& object, std::string_view key, const Palette& palette);
} // namespace themejson

} // namespace ostrel
