#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sandbox::content {

/// "yyyy-MM-dd'T'HH:mm:ss+00:00", the date form of the content API.
std::string formatDate(std::int64_t seconds);
/// Reads exactly that form with any offset ("+05:30", "-04:00"); anything else gives none.
std::optional<std::int64_t> parseDate(const std::string& text);

} // namespace sandbox::content
