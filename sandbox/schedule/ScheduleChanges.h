#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandbox::schedule {

/// An airing a test has put into a station's schedule, over whatever was planned then.
struct Insertion {
    std::string station; // call sign, upper case, without a "-TV"
    std::int64_t start = 0;
    int minutes = 30;
    std::string title;
    std::string description;
};

/// The station's call sign of a schedule request ("wvln-tv", "WVLN"), upper case, bare.
std::string bareCallSign(const std::string& callSign);
/// The IANA zone a station's days run in; New York's for a station the table does not know.
std::string stationZone(const std::string& callSign);

/// The changes asked for so far, for every schedule the sandbox serves. Thread-safe.
void insert(Insertion insertion);
void clearInsertions();
std::vector<Insertion> insertionsFor(const std::string& callSign);

} // namespace sandbox::schedule
