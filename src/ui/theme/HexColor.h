#pragma once

#include <QColor>

#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrel {

/// Why a colour text was refused.
enum class HexColorError {
    invalidHexRepresentation = 0, ///< no hexadecimal number where one must start
    invalidHexStringLength = 1,   ///< not 6 or 8 characters after the optional "#"
};

/// Reads "#RRGGBB" or "#RRGGBBAA" (the "#" is optional, digits in either case). The text is
/// scanned as a hexadecimal number first and its length checked second, so "#12345G" reads
/// as 0x012345: only the scan's success and the total length count.
/// Returns the colour, or sets `error` and returns none.
std::optional<QColor> colorFromHexText(std::string_view text, HexColorError* error = nullptr);

/// 0xRRGGBB with a separate alpha; the top byte is ignored.
QColor colorFromHex6(std::uint32_t value, double alpha = 1.0);
/// 0xRRGGBBAA: alpha is the last byte, not the first as QColor reads eight digits.
QColor colorFromHex8(std::uint32_t value);

const char* hexColorErrorText(HexColorError error);

} // namespace ostrel
