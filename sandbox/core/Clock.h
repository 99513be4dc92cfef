#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace sandbox {

/// Seconds since 1970 by the machine's clock.
inline int64_t nowSecs() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// An HTTP date ("Mon, 28 Dec 2026 12:00:00 GMT") for seconds since 1970.
inline std::string httpDate(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

} // namespace sandbox
