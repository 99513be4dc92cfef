#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sandbox::stations {

/// One invented local affiliate station and the place it serves.
struct Station {
    std::string callSign;
    std::string city;
    double latitude = 0;
    double longitude = 0;
    std::string zipCode;
    int dmaCode = 0;
    /// The live stream may be watched here with TV-Everywhere rights.
    bool tveRights = true;
    bool mvpdRights = true;
    unsigned colour = 0x1d4ed8; // logo background
    /// The zone its schedule's days run in (IANA name).
    std::string timeZone = "America/New_York";
};

/// The stations, in display order. Dornfield's station has no live (TV-Everywhere) rights.
const std::vector<Station>& allStations();
/// The station whose place is nearest (great-circle) to a position.
const Station& nearestStation(double latitude, double longitude);
const Station* stationByCallSign(const std::string& callSign);
const Station* stationByZip(const std::string& zip);
/// Great-circle distance in metres.
double distanceMetres(double lat1, double lon1, double lat2, double lon2);

} // namespace sandbox::stations
