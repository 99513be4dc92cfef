#pragma once

#include <cstdint>
#include <string>

namespace sandbox::content {

/// A show's invented identity: its title, genre, era and premise.
struct ShowIdea {
    std::string title;
    std::string genre;
    bool classic = false;
    std::string premise;
};

/// The show idea for a position in the catalogue: the hand-written ones first, then
/// combinations that stay readable for thousands of shows.
ShowIdea showIdea(int index, std::uint64_t seed);

/// The title of a show's n-th episode (counted from 0 over all seasons) and a one-line synopsis,
/// both fitting the show's genre. Titles do not repeat within a show until the list runs out.
std::string episodeTitle(const std::string& genre, std::uint64_t showSeed, int ordinal);
std::string episodeSynopsis(const std::string& showTitle, const std::string& genre, std::uint64_t seed);
std::string clipTitle(const std::string& showTitle, std::uint64_t seed);

/// A programme of the station's day that belongs to no show of the catalogue.
struct StationProgramme {
    std::string title;
    std::string description;
    int minutes;
};
StationProgramme stationProgramme(int hour, std::uint64_t seed);

/// Lower-case words joined by dashes, for URL aliases.
std::string slug(const std::string& text);

/// A deterministic 64-bit mix of a value (splitmix64).
std::uint64_t mix(std::uint64_t value);

} // namespace sandbox::content
