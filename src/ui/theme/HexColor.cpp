/*
 * Turns a theme's colour text into a QColor in two passes: the text is scanned as a hexadecimal
 * number, then its character count picks the six-digit or eight-digit layout. A failed pass sets
 * the caller's error, if there is one, and gives no colour.
 */
#include "ui/theme/HexColor.h"

#include "foundation/Text.h"

#include <QString>

#include <cctype>
#include <limits>

namespace ostrel {
namespace {

using text::hexDigit;

// Leading white space, an optional 0x, then hex digits up to the first other character.
// Saturates on overflow, as the platform scanner did.
std::optional<std::uint32_t> scanHex(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // The prefix counts only when a hex digit follows, so "0xZ" scans as 0 and stops at the x.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] | 0x20) == 'x' && hexDigit(text[i + 2]) >= 0)
        i += 2;
    std::uint64_t value = 0;
    bool any = false;
    for (; i < text.size() && hexDigit(text[i]) >= 0; ++i) {
        any = true;
        value = value * 16 + static_cast<std::uint64_t>(hexDigit(text[i]));
        // Clamping after each digit keeps the value below 2^36 at this point, so the 64-bit sum
        // cannot wrap however long the text is.
        if (value > std::numeric_limits<std::uint32_t>::max())
            value = std::numeric_limits<std::uint32_t>::max();
    }
    if (!any)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::optional<QColor> colorFromHexText(std::string_view text, HexColorError* error) {
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    const auto value = scanHex(text);
    if (!value) {
        if (error)
            *error = HexColorError::invalidHexRepresentation;
        return std::nullopt;
    }
    // Characters as a reader sees them, not bytes.
    const auto characters =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4().size();
    // The six include a prefix or white space: "0x12AB" counts as six and gives 0x0012AB.
    if (characters == 6)
        return colorFromHex6(*value);
    if (characters == 8)
        return colorFromHex8(*value);
    if (error)
        *error = HexColorError::invalidHexStringLength;
    return std::nullopt;
}

QColor colorFromHex6(std::uint32_t value, double alpha) {
    // 0x3366CC gives 51, 102 and 204, or 0.2, 0.4 and 0.8 of full scale.
    return QColor::fromRgbF(((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f,
                            (value & 0xFF) / 255.0f, static_cast<float>(alpha));
}

QColor colorFromHex8(std::uint32_t value) {
    // 0x3366CC80 gives red 51, green 102, blue 204 and alpha 128.
    return QColor(static_cast<int>(value >> 24), static_cast<int>((value >> 16) & 0xFF),
                  static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
}

const char* hexColorErrorText(HexColorError error) {
    return error == HexColorError::invalidHexRepresentation ? "invalidHexRepresentation"
                                                            : "invalidHexStringLength";
}

} // namespace ostrel
