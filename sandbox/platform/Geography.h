#pragma once

#include <cstdint>
#include <string>

namespace sandbox::platform {

/// A local station as the entitlement service sees it, from the stations' table.
struct Market {
    std::string city;
    std::string callSign;
    double latitude = 0;
    double longitude = 0;
    int64_t dmaCode = 0;
    bool streamingRights = true; // TV-Everywhere: the live stream may be watched there
    bool retransRights = true;   // providers may retransmit the station
};

const Market* marketForZip(const std::string& zip);
/// The station serving a position: the nearest one.
Market marketNear(double latitude, double longitude);
/// The station the service assumes when it locates a viewer by address.
Market ipMarket();

/// The live programme on at a station at a time: its id and whether it needs a provider are the
/// media service's slot's, so that they agree with the stream; what it is and when it airs are
/// the station's schedule's, so that the player describes the schedule's on-air row.
struct Programme {
    int64_t eventId = 0;
    std::string title;
    std::string rating;
    std::string episodeTitle;
    std::string description;
    std::string genres;
    int64_t start = 0;
    int64_t end = 0;
    int64_t season = 0;
    int64_t episode = 0;
    /// Whether the programme needs a TV-provider authorization (one programme is open to all).
    bool needsAuthentication = true;
};
Programme programmeAt(int64_t unixSeconds, const std::string& callSign);

} // namespace sandbox::platform
