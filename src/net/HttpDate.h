#pragma once

#include <QDateTime>

#include <optional>
#include <string_view>

namespace ostrel {

/// Reads an HTTP "Date" value ("Sun, 06 Nov 1994 08:49:37 GMT") in the C locale; anything
/// else gives none.
std::optional<QDateTime> parseHttpDate(std::string_view text);

} // namespace ostrel
