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

Programme programmeAt(int64_t unixSeconds, const std::string& callSign) {
    static const media::MediaProfile profile = media::MediaProfile::fromEnvironment();
    const media::Programme m = media::programmeAt(profile, unixSeconds);
    Programme p;
    p.eventId = m.id;
    // The slot airs what the station has on at the slot's place in the schedule, as the stream
    // airs the network feed's (slot n stands for the half hour from n * 1800); its times are
    // taken back to the stream's clock, which runs as the schedule's with slots of 1800 s.
    const auto streamTime = [&](int64_t scheduled) { return scheduled * profile.programmeSeconds / 1800; };
    if (const auto airing = media::airingAt(callSign, m.id * 1800)) {
        p.title = airing->title;
        p.episodeTitle = airing->episodeTitle;
        p.description = airing->description;
        p.rating = airing->rating.empty() ? m.rating : airing->rating;
        p.start = streamTime(airing->start);
        p.end = streamTime(airing->end);
        p.season = airing->season;
        p.episode = airing->episode;
    } else {
        p.title = m.title;
        p.rating = m.rating;
        p.start = m.start;
        p.end = m.end;
    }
    const bool news =
        p.title.find("News") != std::string::npos || p.title.find("Edition") != std::string::npos;
    p.genres = news ? "[\"news\"]" : "[\"entertainment\"]";
    // One slot in eight is open to everyone: with the kill switch on it plays without a provider.
    p.needsAuthentication = m.needsProvider;
    return p;
}

} // namespace sandbox::platform
