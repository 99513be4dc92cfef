#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ostrel::testing {

/// An airing of a station's listings, as the schedule screen reads them from the content API.
struct ListedAiring {
    std::string title; // the show's, or the station's own programme's
    std::int64_t start = 0;
    std::int64_t end = 0;
};

/// What the station's listings at the sandbox under `origin` have on air at a time (Unix seconds).
std::optional<ListedAiring> listedAiring(const std::string& origin, const std::string& callSign,
                                         std::int64_t at);

} // namespace ostrel::testing
