#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace sandbox {

/// The text with its ASCII letters in lower case, for matching names the way the real services do.
inline std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace sandbox
