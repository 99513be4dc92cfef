#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandbox::platform {

/// One invented television market: its ZIP prefixes, a centre, and the local station that carries the
/// network there. A market without live rights has a station that may not stream.
struct Market {
    std::string name;
    std::vector<std::string> zipPrefixes;
    double latitude = 0;
    double longitude = 0;
    std::string callSign;
    std::string website;
    int64_t dmaCode = 0;
    bool streamingRights = true;
    bool retransRights = true;
};

const std::vector<Market>& markets();
const Market* marketForZip(const std::string& zip);
/// The nearest market within 150 km (great-circle), or none.
const Market* marketNear(double latitude, double longitude);
/// The market the service assumes when it locates a viewer by address.
const Market& ipMarket();

/// One slot of the live schedule: 30-minute programmes from a fixed rotation, the same for every
/// channel, so that the app's schedule and the re-checks agree.
struct Programme {
    int64_t eventId = 0;
    std::string title;
    std::string episodeTitle;
    std::string rating;
    std::string genres;
    int64_t start = 0;
    int64_t end = 0;
    int64_t season = 0;
    int64_t episode = 0;
    bool needsAuthentication = true;
};
Programme programmeAt(int64_t unixSeconds);

double distanceKm(double lat1, double lon1, double lat2, double lon2);

} // namespace sandbox::platform
