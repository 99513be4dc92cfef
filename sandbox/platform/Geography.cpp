#include "platform/Geography.h"

#include "media/MediaProfile.h"
#include "media/Playlists.h"
#include "stations/StationTable.h"

namespace sandbox::platform {

namespace {
Market fromStation(const stations::Station& s) {
    return {s.city, s.callSign, s.latitude, s.longitude, s.dmaCode, s.tveRights, s.mvpdRights};
}
} // namespace

const Market* marketForZip(const std::string& zip) {
    static thread_local Market found;
    const stations::Station* s = zip.size() == 5 ? stations::stationByZip(zip) : nullptr;
    if (!s)
        return nullptr;
    found = fromStation(*s);
    return &found;
}

Market marketNear(double latitude, double longitude) {
    return fromStation(stations::nearestStation(latitude, longitude));
}

Market ipMarket() {
    return fromStation(stations::allStations().front());
}

Programme programmeAt(int64_t unixSeconds) {
    static const media::MediaProfile profile = media::MediaProfile::fromEnvironment();
    const media::Programme m = media::programmeAt(profile, unixSeconds);
    Programme p;
    p.eventId = m.id;
    p.title = m.title;
    p.rating = m.rating;
    const bool news =
        m.title.find("News") != std::string::npos || m.title.find("Edition") != std::string::npos;
    p.genres = news ? "[\"news\"]" : "[\"entertainment\"]";
    p.start = m.start;
    p.end = m.end;
    p.season = 1 + m.id % 4;
    p.episodeTitle = m.episodeTitle;
    p.episode = 1 + m.id % 12;
    // One slot in eight is open to everyone: with the kill switch on it plays without a provider.
    p.needsAuthentication = m.needsProvider;
    return p;
}

} // namespace sandbox::platform
