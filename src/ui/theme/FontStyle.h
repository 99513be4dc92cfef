#pragma once

#include "foundation/Json.h"
#include "ui/theme/SizeClass.h"

#include <QFont>
#include <QString>

#include <array>
#include <optional>

namespace ostrel {

/// A named typographic setting: a font, a size per size class and optional line metrics.
class FontStyle {
public:
    /// {"name", "sizeForCxC", "sizeForCxR", "sizeForRxC", "sizeForRxR", and optional
    /// "leading", "maximumLineHeight", "minimumLineHeight"}; throws the first fault.
    static FontStyle parse(const Json& object);

    const QString& name() const { return m_name; }
    std::optional<double> leading() const { return m_leading; }
    std::optional<double> maximumLineHeight() const { return m_maximumLineHeight; }
    std::optional<double> minimumLineHeight() const { return m_minimumLineHeight; }
    double size(SizeClass sizeClass) const { return m_sizes[static_cast<int>(sizeClass)]; }

    /// The font at this size class's size. None without a size class, or when the font is not
    /// installed: Qt would silently substitute another, which a theme must not get. The name is
    /// a family ("Inter") or a family and style ("Inter-SemiBold").
    std::optional<QFont> font(std::optional<SizeClass> sizeClass) const;

    /// The fixed line height that the line metrics give for a font, or none when the style has
    /// none of them (the text then keeps its natural line height).
    std::optional<double> lineHeight(const QFont& font) const;

private:
    QString m_name;
    std::optional<double> m_leading;
    std::optional<double> m_maximumLineHeight;
    std::optional<double> m_minimumLineHeight;
    std::array<double, 4> m_sizes{};
};

/// Finds an installed font by "Family" or "Family-Style" name; none when it is not installed.
std::optional<QFont> installedFont(const QString& name, double pixelSize);

} // namespace ostrel
