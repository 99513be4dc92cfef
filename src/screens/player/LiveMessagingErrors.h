#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace ostrel {

/// What still keeps the live stream from playing; the player shows the message over the picture.
struct LiveMessagingErrors {
    std::int64_t rawValue = 0;

    static constexpr std::int64_t location = 1;
    static constexpr std::int64_t authentication = 2;

    bool contains(std::int64_t member) const { return (rawValue & member) == member; }
    void insert(std::int64_t member) { rawValue |= member; }
    void remove(std::int64_t member) { rawValue &= ~member; }
    bool hasMessages() const { return rawValue != 0; }
    std::optional<QString> message() const;
};

} // namespace ostrel
