#pragma once

#include <chrono>
#include <cstdint>

namespace sandbox {

/// Seconds since 1970 by the machine's clock.
inline int64_t nowSecs() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace sandbox
