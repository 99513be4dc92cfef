#pragma once

#include "core/Clock.h"

#include <cstdint>
#include <string>

namespace sandbox::identity {

/// Lower-case hexadecimal, two digits a byte.
inline std::string hex(const unsigned char* bytes, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

} // namespace sandbox::identity
