/*
 * Holds the fixed station table and answers lookups over it by position, call sign or postal code.
 * The lookups scan the one vector that allStations() owns and hand out references or pointers into
 * it, so callers share the table and own nothing. nearestStation() ranks entries with
 * distanceMetres().
 */
#include "stations/StationTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace sandbox::stations {

const std::vector<Station>& allStations() {
    // Built once, on the first call, and const afterwards, so pointers into it stay valid. In each
    // row the first flag is tveRights and the second mvpdRights.
    static const std::vector<Station> stations = {
        {"KOST", "Harbor City", 37.8044, -122.2712, "94607", 807, true, true, 0x1d4ed8,
         "America/Los_Angeles"},
        {"WVLN", "Valley Falls", 40.7506, -73.9935, "10001", 501, true, true, 0xb91c1c, "America/New_York"},
        {"KBRK", "Brook Mesa", 34.0537, -118.2428, "90012", 803, true, true, 0x047857, "America/Los_Angeles"},
        {"WDRN", "Dornfield", 41.8827, -87.6233, "60601", 602, false, true, 0x6d28d9, "America/Chicago"},
        {"KMRL", "Marlow Springs", 39.7392, -104.9903, "80202", 751, true, false, 0xc2410c, "America/Denver"},
    };
    return stations;
}

double distanceMetres(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kEarth = 6371008.8, kRad = 3.14159265358979323846 / 180.0;
    const double dLat = (lat2 - lat1) * kRad, dLon = (lon2 - lon1) * kRad;
    // Haversine formula. One degree of latitude alone gives about 111195 metres.
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root just above 1 for opposite points, where asin would give NaN.
    return 2 * kEarth * std::asin(std::min(1.0, std::sqrt(a)));
}

const Station& nearestStation(double latitude, double longitude) {
    const auto& all = allStations();
    // The table is not empty, so the dereference holds; a tie goes to the earlier row.
    return *std::min_element(all.begin(), all.end(), [&](const Station& a, const Station& b) {
        return distanceMetres(latitude, longitude, a.latitude, a.longitude) <
               distanceMetres(latitude, longitude, b.latitude, b.longitude);
    });
}

const Station* stationByCallSign(const std::string& callSign) {
    std::string upper = callSign;
    // The table's call signs are upper case, so "kost" finds KOST.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    for (const Station& s : allStations())
        if (s.callSign == upper)
            return &s;
    return nullptr;
}

const Station* stationByZip(const std::string& zip) {
    for (const Station& s : allStations())
        if (s.zipCode == zip)
            return &s;
    return nullptr;
}

} // namespace sandbox::stations
