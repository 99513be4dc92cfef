#include "platform/Geography.h"

#include <cmath>

namespace sandbox::platform {

const std::vector<Market>& markets() {
    static const std::vector<Market> all = {
        {"Calder Bay",
         {"940", "941", "943", "945"},
         37.7749,
         -122.4194,
         "KCBX",
         "https://kcbx.example.test",
         807},
        {"Marrow Falls", {"606", "607", "600"}, 41.8781, -87.6298, "WMFT", "https://wmft.example.test", 602},
        {"Dunmere",
         {"100", "101", "102", "112"},
         40.7128,
         -74.0060,
         "WDNM",
         "https://wdnm.example.test",
         501},
        {"Saltmarsh", {"770", "772", "773"}, 29.7604, -95.3698, "KSLT", "https://kslt.example.test", 618},
        // The place with no live rights: a station, but no streaming of the network there.
        {"Hollow Reach",
         {"590", "591", "592", "593", "594"},
         46.8721,
         -113.9940,
         "KHRX",
         "https://khrx.example.test",
         762,
         false,
         false},
    };
    return all;
}

const Market* marketForZip(const std::string& zip) {
    if (zip.size() != 5)
        return nullptr;
    for (const Market& m : markets())
        for (const std::string& prefix : m.zipPrefixes)
            if (zip.compare(0, prefix.size(), prefix) == 0)
                return &m;
    return nullptr;
}

double distanceKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double r = 6371.0;
    constexpr double rad = 3.14159265358979323846 / 180.0;
    const double dlat = (lat2 - lat1) * rad;
    const double dlon = (lon2 - lon1) * rad;
    const double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * r * std::asin(std::sqrt(a));
}

const Market* marketNear(double latitude, double longitude) {
    const Market* best = nullptr;
    double bestKm = 150;
    for (const Market& m : markets()) {
        const double km = distanceKm(latitude, longitude, m.latitude, m.longitude);
        if (km <= bestKm) {
            best = &m;
            bestKm = km;
        }
    }
    return best;
}

const Market& ipMarket() {
    return markets().front();
}

Programme programmeAt(int64_t unixSeconds) {
    struct Show {
        const char* title;
        const char* episode;
        const char* rating;
        const char* genres;
        bool authenticated;
    };
    static const Show rotation[] = {
        {"Harbour Lights", "The Long Tide", "TVPG", "[\"drama\"]", true},
        {"Night Desk", "Late Edition", "TV14", "[\"news\",\"talk\"]", true},
        {"Copper & Pine", "Sawdust", "TVG", "[\"reality\"]", true},
        {"The Quiet Orbit", "Signal Lost", "TV14", "[\"science fiction\"]", true},
        // A programme open to everyone: with the kill switch on it plays without a provider.
        {"Morning Commons", "Open House", "TVG", "[\"lifestyle\"]", false},
        {"Fieldstone", "First Frost", "TVPG", "[\"drama\",\"family\"]", true},
    };
    constexpr int64_t slot = 1800;
    const int64_t index = unixSeconds / slot;
    const Show& show = rotation[index % (sizeof rotation / sizeof rotation[0])];
    Programme p;
    p.eventId = index;
    p.title = show.title;
    p.episodeTitle = show.episode;
    p.rating = show.rating;
    p.genres = show.genres;
    p.start = index * slot;
    p.end = p.start + slot;
    p.season = 1 + index % 4;
    p.episode = 1 + index % 12;
    p.needsAuthentication = show.authenticated;
    return p;
}

} // namespace sandbox::platform
