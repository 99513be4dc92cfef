/*
 * Builds a catalogue of invented shows from a count and a day, then derives videos, slides, named
 * collections and station schedules from it on request. The constructor fills m_shows once;
 * lookups turn ids such as "video-3-12" back into list positions, so ids, numbers and the order of
 * the lists have to stay in step. Variety comes from seeds mixed out of a show's index, a season
 * and an episode, which is why a video list and a schedule agree on an episode's title and
 * synopsis. Video lists are kept in m_cache, which changes after construction and is used under
 * m_cacheMutex.
 */
#include "content/Catalogue.h"

#include "content/Names.h"
#include "schedule/ScheduleChanges.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_map>

namespace sandbox::content {

namespace {

constexpr Seconds kDay = 86400;
// A plain 365 days: leap days are ignored, so a date some years on drifts by a day or so from the
// calendar.
constexpr Seconds kYear = 365 * kDay;
// Upper bound on the video lists held in m_cache; videos() drops the one used longest ago to make
// room.
constexpr std::size_t kVideoCacheShows = 64;
// Shared by the constructor, which highlights this many leading shows, and by slides(), which
// makes one slide for each of them, so the two cover the same shows.
constexpr int kSlideCount = 6;

// The UTC year, whatever the machine's own zone; tm_year counts from 1900.
int yearOf(Seconds t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    return tm.tm_year + 1900;
}

/// Midnight UTC of 1 September of a year: when a classic season premiered.
Seconds septemberFirst(int year) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    // Months count from zero here, so 8 is September.
    tm.tm_mon = 8;
    tm.tm_mday = 1;
    // timegm reads the fields as UTC, where mktime would apply the machine's zone and shift every
    // classic premiere.
    return static_cast<Seconds>(timegm(&tm));
}

// Packs a colour as 0xRRGGBB from a hue in degrees from 0 up to 360 and a saturation and value
// from 0 to 1. The strongest channel gets c, the next x, and m lifts all three to the wanted
// brightness. For hue 0, saturation 0.6 and value 0.11, c is 0.066, x is 0 and m is 0.044, so red
// becomes 28, green and blue 11: 0x1C0B0B.
std::uint32_t hsv(double h, double s, double v) {
    const double c = v * s, x = c * (1 - std::abs(std::fmod(h / 60.0, 2) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    if (h < 60)
        r = c, g = x;
    else if (h < 120)
        r = x, g = c;
    else if (h < 180)
        g = c, b = x;
    else if (h < 240)
        g = x, b = c;
    else if (h < 300)
        r = x, b = c;
    else
        r = c, b = x;
    // Captures m by reference and cuts the fraction off; the clamp keeps a rounding error from
    // spilling into the neighbouring channel when the bytes are shifted together.
    const auto byte = [&](double part) {
        return static_cast<std::uint32_t>(std::clamp((part + m) * 255.0, 0.0, 255.0));
    };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Genres are matched by exact spelling. A genre not named here falls to the last line, and the
// seed only chooses between the two ratings its group allows, with Crime and Thriller leaning two
// to one to TV-14.
std::string ratingFor(const std::string& genre, std::uint64_t seed) {
    if (genre == "Family" || genre == "Food" || genre == "Nature" || genre == "Travel" ||
        genre == "Lifestyle")
        return seed % 2 ? "TV-G" : "TV-PG";
    if (genre == "Crime" || genre == "Thriller")
        return seed % 3 ? "TV-14" : "TV-MA";
    return seed % 2 ? "TV-PG" : "TV-14";
}

constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Uses the low 16 bits alone and pads to four capital digits, so 0xAB gives "00AB". Guids are
// compared as text, so width and case must not change.
std::string hex4(std::uint64_t value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(value & 0xFFFF));
    return buf;
}

} // namespace

// Reads "<prefix>-<a>", or "<prefix>-<a>-<b>" when b is given, and accepts the id only if nothing
// is left over: "video-3-12" yields 3 and 12, while "show-3x" fails. Range checks are left to the
// callers, since "show-0" parses. On failure a may already have been written, so use the outputs
// only after true.
bool parseIdNumbers(const std::string& id, const std::string& prefix, int& a, int* b) {
    // At least one character must follow the dash, which also makes the index into id on the next
    // line valid.
    if (id.size() <= prefix.size() + 1 || id.compare(0, prefix.size(), prefix) != 0 ||
        id[prefix.size()] != '-')
        return false;
    const auto readNumber = [&](std::size_t& pos, int& out) {
        const auto start = pos;
        long long value = 0;
        // Nine digits at most keep the value within an int. A tenth digit is left unread, and the
        // end or dash check then refuses the id.
        while (pos < id.size() && id[pos] >= '0' && id[pos] <= '9' && pos - start < 9)
            value = value * 10 + (id[pos++] - '0');
        // Refuses an empty number and leading zeros, so that each number has one spelling: "0" and
        // "10" pass, "01" does not.
        if (pos == start || (id[start] == '0' && pos - start > 1))
            return false;
        out = static_cast<int>(value);
        return true;
    };
    std::size_t pos = prefix.size() + 1;
    if (!readNumber(pos, a))
        return false;
    if (!b)
        return pos == id.size();
    if (pos >= id.size() || id[pos] != '-')
        return false;
    ++pos;
    return readNumber(pos, *b) && pos == id.size();
}

// Cuts the time down to midnight UTC, so everything dated from m_today stays the same for the
// whole day. Shows depend on their index and on the current year; showCount must not be negative,
// as it is cast to an unsigned size below.
Catalogue::Catalogue(int showCount, Seconds today)
    : m_today(today - today % kDay) {
    const int thisYear = yearOf(m_today);
    std::unordered_map<std::string, int> aliases;
    m_shows.reserve(static_cast<std::size_t>(showCount));
    for (int i = 0; i < showCount; ++i) {
        Show show;
        show.index = i;
        // Made from the index alone, so a show keeps its seed when the catalogue is built with
        // another count or on another day.
        show.seed = mix(static_cast<std::uint64_t>(i) * 7919u + 17u);
        const auto idea = showIdea(i, show.seed);
        // Public ids count from one while indexes count from zero; showById takes the one off
        // again.
        show.id = "show-" + std::to_string(i + 1);
        show.internalId = 41000 + i;
        show.title = idea.title;
        show.alias = slug(idea.title);
        // The first show with a title keeps the plain slug, and a later one gets its number added:
        // a repeat at index 7 ends in "-8". Without it showByAlias, which stops at the first
        // match, could not reach the later show.
        if (aliases[show.alias]++ > 0)
            show.alias += "-" + std::to_string(i + 1);
        // Drops a leading "The " so that sorting goes by the next word.
        show.sortTitle = idea.title.rfind("The ", 0) == 0 ? idea.title.substr(4) : idea.title;
        show.category = idea.classic ? "Classic" : "Current";
        show.genre = idea.genre;
        show.description = idea.premise;
        // A premise of 90 bytes or more is cut at its first comma or full stop and closed with a
        // full stop; one with neither is kept whole.
        const auto cut = idea.premise.find_first_of(",.");
        show.shortDescription = idea.premise.size() < 90 || cut == std::string::npos
                                    ? idea.premise
                                    : idea.premise.substr(0, cut) + ".";
        // One mixed number feeds the choices below, each from its own shift, so that they vary
        // apart from one another. Moving a shift or changing a modulus changes the shows, their
        // number of videos and with it the video ids.
        const auto r = mix(show.seed ^ 0xA5);
        const bool halfHour = show.genre == "Comedy" || show.genre == "Family" || show.genre == "Food" ||
                              show.genre == "Lifestyle" || show.genre == "Travel";
        show.runMinutes = halfHour ? 22 : 43;
        // Three to eight seasons for a classic, one to five for a current show. Together with the
        // episode and clip counts below this stays under 200 videos a show, which the internal ids
        // in append() rely on.
        show.seasons = idea.classic ? 3 + static_cast<int>(r % 6) : 1 + static_cast<int>(r % 5);
        show.episodesPerSeason =
            halfHour ? 10 + static_cast<int>((r >> 8) % 10) : 8 + static_cast<int>((r >> 8) % 6);
        show.clipsPerSeason = 2 + static_cast<int>((r >> 16) % 3);
        // Counts back from the last season. A classic's last season lies 8 to 32 years ago; a
        // current show's falls in this year. With thisYear 2024 and 3 seasons, a current show
        // starts in 2022, so season 3 is 2024.
        show.firstYear = idea.classic ? thisYear - 8 - static_cast<int>((r >> 24) % 25) - show.seasons + 1
                                      : thisYear - show.seasons + 1;
        show.rating = ratingFor(show.genre, r >> 32);
        const auto weekday = kWeekdays[(r >> 40) % 7];
        show.tuneIn = idea.classic ? "Every season streaming"
                                   : std::string("New episodes ") + weekday + "s at " +
                                         (halfHour ? "8:30/7:30c" : "9/8c");
        show.appTuneIn =
            idea.classic ? "All seasons available" : std::string("New episodes ") + weekday + "s";
        show.applyHighlight = i < kSlideCount;
        // Leaves out one show in 23, starting with index 22, so that lists have inactive shows to
        // skip. The carousel's shows at the front are all active.
        show.active = i % 23 != 22;
        // Neighbouring shows get hues far apart (the golden angle), so rows never look alike.
        const double hue = std::fmod(i * 137.508 + static_cast<double>(r % 24), 360.0);
        // Three tones: a near-black, a strong colour of the same hue and a pale one 35 degrees
        // further round. The second fmod brings a hue past 360 back to the start of the circle.
        show.palette = {hsv(hue, 0.6, 0.11), hsv(hue, 0.72, 0.74), hsv(std::fmod(hue + 35, 360), 0.42, 0.96)};
        m_shows.push_back(std::move(show));
    }
}

const Show* Catalogue::show(int index) const {
    // Any index is accepted and one outside the list gives null, so callers can pass a parsed
    // number minus one unchecked. The pointer leads into m_shows and is valid only while the
    // catalogue lives.
    return index >= 0 && index < showCount() ? &m_shows[static_cast<std::size_t>(index)] : nullptr;
}

const Show* Catalogue::showById(const std::string& id) const {
    int number = 0;
    return parseIdNumbers(id, "show", number) ? show(number - 1) : nullptr;
}

const Show* Catalogue::showByAlias(const std::string& alias) const {
    for (const auto& s : m_shows)
        if (s.alias == alias)
            return &s;
    return nullptr;
}

namespace {

/// When a show's episodes air. The latest season of a current show airs weekly; its newest aired
/// episode is days old and the last two are still to come. Earlier seasons aired weekly from
/// 1 September of their year.
struct AirDates {
    // A reference, not a copy: the show must outlive this object.
    const Show& show;
    bool current;
    int lastSeasonAired; // the last episode of the weekly season that has aired
    int thisYear;
    Seconds lastAir;

    // True for the latest season of a current show alone; the other seasons take the September
    // dates in of().
    bool airsWeekly(int season) const { return current && season == show.seasons; }
    Seconds of(int season, int episode) const {
        // Counts weeks back or forward from the newest aired episode. With 10 episodes
        // lastSeasonAired is 8, so episode 8 falls on lastAir, episode 1 is 49 days earlier and
        // episode 10 is 14 days later.
        if (airsWeekly(season))
            return lastAir - static_cast<Seconds>(lastSeasonAired - episode) * 7 * kDay;
        const int year = show.firstYear + season - 1;
        return septemberFirst(std::min(year, thisYear - 1)) + static_cast<Seconds>(episode - 1) * 7 * kDay +
               3600;
    }
};

AirDates airDatesOf(const Show& show, Seconds today) {
    const bool current = show.category == "Current";
    // The values follow the order of the struct's fields. The last aired episode lands one to six
    // days before today, at 01:00 UTC, so the next weekly one is still ahead; max() keeps at least
    // one episode aired.
    return {show, current, current ? std::max(1, show.episodesPerSeason - 2) : show.episodesPerSeason,
            yearOf(today), today - static_cast<Seconds>(1 + mix(show.seed ^ 0x77) % 6) * kDay + 3600};
}

/// Where an episode may be watched: the newest are free for a month after they air, then for
/// provider customers only; the other free ones stay free; the rest need a provider.
void openWindows(Video& v, bool newest, bool free, Seconds today) {
    // The caller must have set available and expiration, as the windows are built from them. This
    // first value is replaced below for the newest episodes.
    v.entitlement = free ? "free" : "auth";
    if (newest) {
        v.ostrelWindows.push_back({"Free", "free", v.available, v.available + 30 * kDay});
        v.tveWindows.push_back({"Free", "free", v.available, v.available + 30 * kDay});
        v.tveWindows.push_back({"TVE", "auth", v.available + 30 * kDay, v.expiration});
        // The month of free viewing ends exactly 30 days after available: at that moment the
        // entitlement is already "auth", matching the start of the TVE window.
        v.entitlement = v.available + 30 * kDay > today ? "free" : "auth";
    } else if (free) {
        v.ostrelWindows.push_back({"Free", "free", v.available, v.expiration});
        v.tveWindows.push_back({"Free", "free", v.available, v.expiration});
    } else {
        // Leaves ostrelWindows empty: an episode that needs a provider has no window there.
        v.tveWindows.push_back({"TVE", "auth", v.available, v.expiration});
    }
}

Video fullEpisode(const Show& show, const AirDates& airdates, Seconds today, int season, int episode) {
    // showAiring uses the same formula for its synopsis, so change both together. The factor 131
    // is larger than any episode number, which keeps season 1 episode 2 and season 2 episode 1
    // from sharing a sum.
    const auto seed =
        mix(show.seed + static_cast<std::uint64_t>(season) * 131u + static_cast<std::uint64_t>(episode));
    Video v;
    v.type = "Full Episode";
    v.season = season;
    v.episode = episode;
    // Titles go by the running number across seasons, from zero: with 10 episodes a season, season
    // 2 episode 3 is number 12.
    v.title = episodeTitle(show.genre, show.seed, (season - 1) * show.episodesPerSeason + episode - 1);
    v.description = episodeSynopsis(show.title, show.genre, seed);
    v.runTime = show.runMinutes * 60 + static_cast<Seconds>(seed % 120);
    v.airdate = airdates.of(season, episode);
    // Five hours after the airing, so 06:00 UTC for an airing at 01:00.
    v.available = v.airdate + 5 * 3600;
    // Every episode the catalogue lists is still on offer: a current show's old seasons
    // run at least a year more, whatever their three years from airing would say, so
    // that their windows pass the window filter of a continue-watching lookup.
    const Seconds stillOffered = today + kYear + static_cast<Seconds>(seed % 90) * kDay;
    v.expiration = airdates.current ? std::max(v.available + 3 * kYear, stillOffered)
                                    : today + 2 * kYear + static_cast<Seconds>(seed % 90) * kDay;
    v.dayPart = "Primetime";
    // Covers the last two aired episodes and those still to come: with 10 episodes and 8 aired,
    // these are 7 to 10.
    const bool newest = airdates.airsWeekly(season) && episode > airdates.lastSeasonAired - 2;
    const bool premiere = season == 1 && episode == 1;
    // Comes last because the windows need both dates. Free are the newest episodes, the very first
    // episode of any show and the whole first season of a classic.
    openWindows(v, newest, newest || premiere || (!airdates.current && season == 1), today);
    return v;
}

/// A clip of a season, out two days before the episode it previews.
Video clipOf(const Show& show, const AirDates& airdates, int season, int clip) {
    const auto seed =
        mix(show.seed ^ (static_cast<std::uint64_t>(season) << 20) ^ static_cast<std::uint64_t>(clip));
    Video v;
    v.type = "Clip";
    v.season = season;
    v.title = clipTitle(show.title, seed);
    v.description = "From season " + std::to_string(season) + " of " + show.title + ".";
    v.runTime = 45 + static_cast<Seconds>(seed % 200);
    // Clips preview episodes 3, 6, 9 and so on, held to the last one of the season: clip 4 of a
    // season of 10 belongs to episode 10.
    const int episode = std::min(show.episodesPerSeason, clip * 3);
    // In the weekly season the episode is held to the last one aired, so that a clip is not dated
    // by an episode still to come. With 8 episodes and 6 aired, clip 3 aims at 8 and is dated two
    // days before episode 6.
    v.airdate = airdates.of(season, airdates.airsWeekly(season) ? std::min(episode, airdates.lastSeasonAired)
                                                                : episode) -
                2 * kDay;
    v.available = v.airdate;
    v.expiration = v.available + 10 * kYear;
    v.dayPart = "Daytime";
    v.entitlement = "free";
    v.ostrelWindows.push_back({"Free", "free", v.available, v.expiration});
    v.tveWindows.push_back({"Free", "free", v.available, v.expiration});
    return v;
}

/// Adds a video at the end of its show's list, numbered and named by its place there.
void append(std::vector<Video>& out, const Show& show, Video v) {
    v.showIndex = show.index;
    // The number is the place in the list plus one, and videoById relies on that to index straight
    // into it. Append in a fixed order and do not remove or sort afterwards.
    v.number = static_cast<int>(out.size()) + 1;
    v.id = "video-" + std::to_string(show.index + 1) + "-" + std::to_string(v.number);
    // Each show has a block of 1000 numbers, so ids of two shows do not meet while a show has
    // fewer than 1000 videos. Video 5 of the show at index 2 gets 902005, and its media id is
    // "m902005".
    v.internalId = 900000 + static_cast<std::int64_t>(show.index) * 1000 + v.number;
    const auto h = mix(show.seed + static_cast<std::uint64_t>(v.number));
    // The four digits at the end come from the seed and act as a check: videoByGuid rebuilds the
    // video and compares the whole guid.
    v.guid = "OST" + std::to_string(show.index + 1) + "-" + std::to_string(v.number) + "-" + hex4(h);
    v.mediaId = "m" + std::to_string(v.internalId);
    out.push_back(std::move(v));
}

} // namespace

std::vector<Video> Catalogue::makeVideos(const Show& show) const {
    // Holds a reference to show, which stays valid for the length of this call.
    const AirDates airdates = airDatesOf(show, m_today);
    std::vector<Video> out;
    // All episodes come first, season by season, then all clips. This order sets the ids: with 2
    // seasons of 10 episodes, season 2 episode 1 is number 11 and the first clip is 21.
    for (int season = 1; season <= show.seasons; ++season)
        for (int episode = 1; episode <= show.episodesPerSeason; ++episode)
            append(out, show, fullEpisode(show, airdates, m_today, season, episode));
    for (int season = 1; season <= show.seasons; ++season)
        for (int clip = 1; clip <= show.clipsPerSeason; ++clip)
            append(out, show, clipOf(show, airdates, season, clip));
    return out;
}

// Gives each caller its own copy, so a list dropped from the cache later does not affect anyone
// still using one. An index outside the catalogue gives an empty list.
std::vector<Video> Catalogue::videos(int showIndex) const {
    const Show* s = show(showIndex);
    if (!s)
        return {};
    {
        // Held for the lookup alone. A miss builds its list between the two locks, so other
        // threads can use the cache meanwhile.
        std::lock_guard lock(m_cacheMutex);
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
            if (it->first == showIndex) {
                // A hit moves to the back, which keeps the vector ordered from least to most
                // recently used. The entry is taken out before erase() shifts the rest, and the
                // function returns at once because the iterators are no longer valid.
                auto entry = std::move(*it);
                m_cache.erase(it);
                m_cache.push_back(std::move(entry));
                return m_cache.back().second;
            }
    }
    auto made = makeVideos(*s);
    std::lock_guard lock(m_cacheMutex);
    // The front is the entry used longest ago, given the reordering on each hit.
    if (m_cache.size() >= kVideoCacheShows)
        m_cache.erase(m_cache.begin());
    m_cache.emplace_back(showIndex, made);
    return made;
}

// Both numbers count from one. An unknown show gives an empty list from videos(), so the range
// check below covers that case as well.
std::optional<Video> Catalogue::videoById(const std::string& id) const {
    int showNumber = 0, number = 0;
    if (!parseIdNumbers(id, "video", showNumber, &number))
        return std::nullopt;
    auto all = videos(showNumber - 1);
    if (number < 1 || number > static_cast<int>(all.size()))
        return std::nullopt;
    return all[static_cast<std::size_t>(number - 1)];
}

std::optional<Video> Catalogue::videoByGuid(const std::string& guid) const {
    // "OST<show>-<number>-<check>"
    if (guid.size() < 8 || guid.compare(0, 3, "OST") != 0)
        return std::nullopt;
    // The last dash parts the check from the numbers. For "OST3-12-9F0A" it is at position 7, so
    // the four characters from position 3 give "3-12" and the lookup is for "video-3-12".
    const auto dash = guid.rfind('-');
    if (dash == std::string::npos)
        return std::nullopt;
    auto video = videoById("video-" + guid.substr(3, dash - 3));
    // The numbers alone are not enough: the rebuilt guid must match to the last character, so a
    // wrong check finds nothing.
    if (!video || video->guid != guid)
        return std::nullopt;
    return video;
}

// The site is joined as it stands and so has to end in a slash.
std::string Catalogue::permalink(const Video& video, const std::string& site) const {
    const Show* s = show(video.showIndex);
    return site + "shows/" + (s ? s->alias : std::string("show")) + "/video/" + video.guid + "/" +
           slug(video.title);
}

std::vector<Slide> Catalogue::slides() const {
    std::vector<Slide> out;
    // A catalogue with fewer shows than slides gives one slide a show.
    const int count = std::min(kSlideCount, showCount());
    for (int i = 0; i < count; ++i) {
        const Show& s = m_shows[static_cast<std::size_t>(i)];
        Slide slide;
        slide.number = i + 1;
        slide.id = "slide-" + std::to_string(i + 1);
        slide.showIndex = i;
        const bool current = s.category == "Current";
        // The first slide leads to an episode and the others to a show, so label, headline, button
        // and destination type all branch on i == 0 and have to change together.
        slide.label = i == 0 ? "New Episode" : current ? "New Season" : "Streaming Now";
        slide.headline = i == 0    ? "A new episode, free to watch"
                         : current ? s.tuneIn
                                   : "Every episode, start to finish";
        slide.description = s.shortDescription;
        slide.ctaTitle = i == 0 ? "Watch Now" : "Explore the Show";
        slide.destinationType = i == 0 ? "file:mpx_video_1" : "node:tv_show";
        out.push_back(std::move(slide));
    }
    return out;
}

std::optional<Slide> Catalogue::slideById(const std::string& id) const {
    int number = 0;
    if (!parseIdNumbers(id, "slide", number))
        return std::nullopt;
    // Slides are built afresh for each lookup; there are at most six.
    auto all = slides();
    if (number < 1 || number > static_cast<int>(all.size()))
        return std::nullopt;
    return all[static_cast<std::size_t>(number - 1)];
}

std::vector<std::string> Catalogue::featuredShowIds(int count, int offset) const {
    std::vector<std::string> ids;
    // Starts at the offset, wraps round the end and makes one pass at most, so no show appears
    // twice and the result may be shorter than count. Offset 3 and count 8 in a catalogue of 40
    // give show-4 to show-11. With no shows the loop does not run, so the modulo by zero is not
    // reached.
    for (int i = 0; i < showCount() && static_cast<int>(ids.size()) < count; ++i) {
        const auto& s = m_shows[static_cast<std::size_t>((i + offset) % showCount())];
        if (s.active)
            ids.push_back(s.id);
    }
    return ids;
}

std::vector<std::string> Catalogue::collectionNames() const {
    // The fixed names only: the rows of single shows, the "tv-art-<n>" pictures and the other
    // names in canonicalName are found by collectionByName without being listed here.
    return {"home-carousel",
            "home-page",
            "home-dynamic-carousel",
            "home-latest-episodes",
            "home-featured-shows",
            "home-just-added",
            "home-latest-clips",
            "home-classics",
            "home-comedy",
            "home-crime",
            "home-recent-episodes",
            "home-recent-clips",
            "available-shows",
            "end-card-recommendations",
            "default-search-show-collection",
            "tv-row-1",
            "tv-row-2",
            "tv-row-3",
            "tv-row-4"};
}

namespace {

/// Other names the clients know some collections by.
std::string canonicalName(const std::string& name) {
    if (name == "homepageCollection")
        return "home-carousel";
    if (name == "home")
        return "home-page";
    if (name == "ostrel-app-collection-of-end-card-recommendations")
        return "end-card-recommendations";
    // Any other name passes through unchanged, known or not; the lookups decide.
    return name;
}

/// Whether a show is of a category ("Current" or "Classic"), or of one of some genres.
std::function<bool(const Show&)> inCategory(std::string category) {
    // The text moves into the lambda, so the test owns it and can outlive this call.
    return [category = std::move(category)](const Show& s) { return s.category == category; };
}
std::function<bool(const Show&)> inGenres(std::vector<std::string> genres) {
    return [genres = std::move(genres)](const Show& s) {
        return std::find(genres.begin(), genres.end(), s.genre) != genres.end();
    };
}

} // namespace

std::optional<Collection> Catalogue::collectionByName(const std::string& requested) const {
    // The lookups see the canonical name, and the first of the three that knows it wins.
    const std::string name = canonicalName(requested);
    auto c = homeCollection(name);
    if (!c)
        c = televisionRow(name);
    if (!c)
        c = showCollection(name);
    if (!c)
        return std::nullopt;
    // The result carries the name that was asked for, not the canonical one: "home" comes back as
    // "collection-home", which collectionById resolves to the same rows.
    c->name = requested;
    c->id = "collection-" + requested;
    return c;
}

// Members are bare ids, and elementType says which kind they are and so which lookup resolves
// them. An unknown name gives none, which lets collectionByName try the next lookup.
std::optional<Collection> Catalogue::homeCollection(const std::string& name) const {
    if (name == "home-carousel" || name == "home-dynamic-carousel") {
        std::vector<std::string> slideIds;
        for (const auto& slide : slides())
            slideIds.push_back(slide.id);
        return Collection{.title = "Featured", .elementType = "slides", .members = std::move(slideIds)};
    }
    if (name == "home-page") {
        std::vector<std::string> rows;
        // Each name becomes a collection id for collectionById, so it has to be one that
        // collectionByName knows; the order here is the order of the rows.
        for (const auto& child :
             {"home-dynamic-carousel", "home-latest-episodes", "home-featured-shows", "home-just-added",
              "home-latest-clips", "home-classics", "home-comedy", "home-crime"})
            rows.push_back(std::string("collection-") + child);
        return Collection{.title = "Home", .elementType = "collections", .members = std::move(rows)};
    }
    if (name == "home-latest-episodes" || name == "home-recent-episodes")
        return Collection{.title = "Latest Episodes",
                          .subtitle = "Fresh from last night",
                          .elementType = "shows",
                          .members = activeShowIds(inCategory("Current"), 12)};
    if (name == "home-featured-shows")
        return Collection{.title = "Featured Shows",
                          .tagline = "Hand-picked by our editors",
                          .elementType = "shows",
                          .members = featuredShowIds(12, 0)};
    if (name == "home-just-added")
        return Collection{.title = "Just Added", .elementType = "videos", .members = newestEpisodeIds(16)};
    if (name == "home-latest-clips" || name == "home-recent-clips")
        return Collection{.title = "Latest Clips", .elementType = "shows", .members = featuredShowIds(8, 3)};
    if (name == "home-classics")
        return Collection{.title = "Timeless Classics",
                          .subtitle = "Every season, start to finish",
                          .elementType = "shows",
                          .members = activeShowIds(inCategory("Classic"), 16)};
    if (name == "home-comedy")
        return Collection{.title = "Comedy Nights",
                          .elementType = "shows",
                          .members = activeShowIds(inGenres({"Comedy", "Family"}), 16)};
    if (name == "home-crime")
        return Collection{.title = "Crime & Mystery",
                          .elementType = "shows",
                          .members = activeShowIds(inGenres({"Crime", "Thriller", "Mystery"}), 16)};
    // The cast of -1 gives the largest size there is, which means no limit.
    if (name == "available-shows")
        return Collection{.title = "All Shows",
                          .elementType = "shows",
                          .members =
                              activeShowIds([](const Show&) { return true; }, static_cast<std::size_t>(-1))};
    // Offered by search when a text finds nothing.
    if (name == "default-search-show-collection")
        return Collection{
            .title = "Popular Shows", .elementType = "shows", .members = featuredShowIds(10, 1)};
    if (name == "end-card-recommendations")
        return Collection{
            .title = "You May Also Like", .elementType = "shows", .members = featuredShowIds(10, 5)};
    return std::nullopt;
}

std::optional<Collection> Catalogue::televisionRow(const std::string& name) const {
    // The television rows: "tv-row-<n>" pairs a row's content with "tv-art-<n>", its picture.
    int row = 0;
    // Rows run from 1 to 4, matching the contents table below; the check keeps contents[row - 1]
    // inside it.
    if (!(parseIdNumbers(name, "tv-row", row) || parseIdNumbers(name, "tv-art", row)) || row < 1 || row > 4)
        return std::nullopt;
    static const char* const contents[] = {"home-featured-shows", "home-just-added", "home-classics",
                                           "home-comedy"};
    if (name.rfind("tv-row", 0) == 0)
        return Collection{.title = "Row " + std::to_string(row),
                          .elementType = "collections",
                          .members = {std::string("collection-") + contents[row - 1],
                                      "collection-tv-art-" + std::to_string(row)}};
    // Steps seven shows a row so that the pictures differ, wrapping in a small catalogue: row 2 of
    // 40 shows gives 14 % 40 + 1, so "image-show-15-poster". max() avoids a modulo by zero when
    // there are no shows.
    return Collection{
        .title = "Row " + std::to_string(row) + " art",
        .elementType = "images",
        .members = {"image-show-" + std::to_string((row * 7) % std::max(1, showCount()) + 1) + "-poster"}};
}

std::optional<Collection> Catalogue::showCollection(const std::string& name) const {
    // Per show: "show-<n>-page" (its editorial rows), "show-<n>-more-like-this", "show-<n>-extras".
    const auto showBefore = [&](const std::string& suffix) -> const Show* {
        if (name.size() <= suffix.size() || !name.ends_with(suffix))
            return nullptr;
        // What stands before the suffix must be a whole show id: "show-3-page" finds show 3, while
        // "show-3-extras-page" leaves "show-3-extras", which does not parse.
        return showById(name.substr(0, name.size() - suffix.size()));
    };
    if (const Show* s = showBefore("-page"))
        return Collection{
            .title = s->title,
            .elementType = "collections",
            .members = {"collection-" + s->id + "-extras", "collection-" + s->id + "-more-like-this"}};
    // Same genre, without the show itself; the list is empty when no other active show shares the
    // genre.
    if (const Show* s = showBefore("-more-like-this"))
        return Collection{.title = "More Like " + s->title,
                          .elementType = "shows",
                          .members = activeShowIds(
                              [s](const Show& o) { return o.index != s->index && o.genre == s->genre; }, 12)};
    if (const Show* s = showBefore("-extras")) {
        std::vector<std::string> extras;
        // Judged against midnight UTC of the catalogue's day, not the clock at the time of the
        // request.
        for (const auto& v : videos(s->index))
            if (!v.isFullEpisode() && v.available <= m_today)
                extras.push_back(v.id);
        return Collection{.title = "Extras",
                          .subtitle = "Clips and previews",
                          .elementType = "videos",
                          .members = std::move(extras)};
    }
    return std::nullopt;
}

std::vector<std::string> Catalogue::activeShowIds(const std::function<bool(const Show&)>& keep,
                                                  std::size_t limit) const {
    std::vector<std::string> ids;
    // Keeps the catalogue's order, so a limit favours the shows with the lowest numbers. The
    // filter is asked about active shows only.
    for (const auto& s : m_shows)
        if (s.active && keep(s) && ids.size() < limit)
            ids.push_back(s.id);
    return ids;
}

std::vector<std::string> Catalogue::newestEpisodeIds(std::size_t limit) const {
    // Of the first thirty current shows that have one.
    std::vector<Video> newest;
    for (const auto& s : m_shows) {
        if (s.category != "Current" || !s.active)
            continue;
        // An empty id stands for "none found yet", since append() gives every listed video one.
        Video best;
        // The extra day admits what becomes available in the course of today. The next weekly
        // episode stays out, as it becomes available at least a day and six hours after m_today.
        for (const auto& v : videos(s.index))
            if (v.isFullEpisode() && v.available <= m_today + kDay && v.airdate > best.airdate)
                best = v;
        if (!best.id.empty())
            newest.push_back(best);
        // Stops before sorting, which also limits how many video lists one call has to build.
        if (newest.size() >= 30)
            break;
    }
    // Ties are common, as the newest episodes fall on one of six days; std::sort promises no order
    // among them.
    std::sort(newest.begin(), newest.end(),
              [](const Video& a, const Video& b) { return a.airdate > b.airdate; });
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < newest.size() && i < limit; ++i)
        ids.push_back(newest[i].id);
    return ids;
}

std::optional<Collection> Catalogue::collectionById(const std::string& id) const {
    if (id.rfind("collection-", 0) != 0)
        return std::nullopt;
    // Skips the 11 characters of "collection-".
    return collectionByName(id.substr(11));
}

std::vector<int> Catalogue::episodeSeasons(const Show& show) const {
    std::vector<int> seasons;
    for (int s = 1; s <= show.seasons; ++s)
        seasons.push_back(s);
    return seasons;
}

std::vector<int> Catalogue::clipSeasons(const Show& show) const {
    // Each season has the same number of clips, so a show has them in all its seasons or in none.
    return show.clipsPerSeason > 0 ? episodeSeasons(show) : std::vector<int>{};
}

namespace {

/// A programme of the station's own: news, the morning show, the overnight hours.
struct OwnProgramme {
    std::string title, description, rating;
    // The length in minutes, which also decides when the next programme starts.
    int minutes = 60;
};

/// The station's own programme at a minute of its local day; none for a slot that airs a show of
/// the catalogue. Friday and Saturday nights end with a film that runs past midnight.
std::optional<OwnProgramme> ownProgramme(int minute, int weekday, std::uint64_t seed) {
    // Takes the local minute of the day, 0 to 1439, and a weekday where Sunday is 0. The branches
    // go by the start alone, so a slot can begin late or be skipped: a show of an hour from 11:30
    // ends at 12:30, and Newsroom at Noon does not air that day.
    if (minute < 5 * 60) {
        if (minute >= 3 * 60 && minute < 4 * 60)
            return OwnProgramme{"Paid Programming", "", "", 30}; // the guide carries no text for it
        return OwnProgramme{"Overnight Classics", "Favourites from the archive, through the night.", "TVPG",
                            60};
    }
    if (minute < 9 * 60)
        return OwnProgramme{"Wake Up Westerly", "Weather, traffic and the first headlines of the day.", "",
                            120};
    if (minute >= 12 * 60 && minute < 12 * 60 + 30)
        return OwnProgramme{"Newsroom at Noon", "The midday news from the region and around the world.", "",
                            30};
    if (minute >= 12 * 60 + 30 && minute < 13 * 60)
        return OwnProgramme{"Market Watch", "Prices, trade and the week's business news.", "TVG", 30};
    if (minute >= 17 * 60 && minute < 19 * 60)
        return OwnProgramme{"Channel Seven Evening News",
                            "The day's news, sport and a look at tomorrow's weather.", "", 60};
    if (minute >= 23 * 60) {
        // Friday and Saturday. A film from 23:00 runs 150 minutes, to 01:30, and the overnight
        // hours go on from there.
        if (weekday == 5 || weekday == 6) {
            static constexpr std::array<const char*, 4> films = {
                "The Lighthouse Keeper", "Night Train to Arden", "A Winter in Calloway",
                "The Long Road Home"};
            return OwnProgramme{std::string("Late Night Movie: ") + films[seed % films.size()],
                                "A feature film to end the week.", seed % 2 ? "TV14" : "TVPG", 150};
        }
        if (minute < 23 * 60 + 30)
            return OwnProgramme{"Late Edition", "The late news and a look at the morning papers.", "", 30};
        return OwnProgramme{"The Late Talk", "Guests, music and conversation.", "TV14", 30};
    }
    // Leaves 9:00 to 12:00, 13:00 to 17:00 and 19:00 to 23:00 to the shows of the catalogue.
    return std::nullopt;
}

/// The station's own programme as an airing from a start.
ScheduleEntry ownAiring(const OwnProgramme& own, Seconds start, int minute) {
    ScheduleEntry e;
    e.start = start;
    e.end = start + own.minutes * 60;
    e.title = own.title;
    e.description = own.description;
    e.rating = own.rating;
    e.label = minute < 5 * 60 ? "Overnight" : "Live";
    // Goes by words in the title, so renaming a programme can change its flag; "Newsroom at Noon"
    // counts through its first four letters.
    e.isNew = own.title.find("News") != std::string::npos || own.title.find("Edition") != std::string::npos;
    return e;
}

/// An episode of a show of the catalogue as an airing from a start: current shows in prime time,
/// any by day.
ScheduleEntry showAiring(const std::vector<Show>& shows, Seconds start, bool prime, std::uint64_t seed) {
    const Show* pickShow = nullptr;
    // Walks on from a seeded place until a show fits. The 64th try takes whatever it finds, so
    // pickShow is set even with no current show at hand. The list must not be empty; schedule()
    // checks that first.
    for (int tries = 0; tries < 64 && !pickShow; ++tries) {
        const Show& s = shows[(seed + static_cast<std::uint64_t>(tries)) % shows.size()];
        if (!prime || s.category == "Current" || tries == 63)
            pickShow = &s;
    }
    const auto episodes = pickShow->seasons * pickShow->episodesPerSeason;
    // Picks an episode by its running number and splits it into season and episode: 23 with 10 a
    // season gives season 3, episode 4, and the title below is looked up by 23 again.
    const auto episodeSeed = mix(seed) % static_cast<std::uint64_t>(episodes);
    const int season = 1 + static_cast<int>(episodeSeed) / pickShow->episodesPerSeason;
    const int episode = 1 + static_cast<int>(episodeSeed) % pickShow->episodesPerSeason;
    // The same sum as in fullEpisode, so the guide shows the synopsis the video has.
    const auto titleSeed =
        mix(pickShow->seed + static_cast<std::uint64_t>(season) * 131u + static_cast<std::uint64_t>(episode));
    ScheduleEntry e;
    e.start = start;
    // The slot is rounded up to leave room around the episode: 43 minutes fill an hour, 22 half an
    // hour.
    e.end = start + (pickShow->runMinutes > 30 ? 60 : 30) * 60;
    e.title = pickShow->title;
    e.episodeTitle = episodeTitle(pickShow->genre, pickShow->seed,
                                  (season - 1) * pickShow->episodesPerSeason + episode - 1);
    e.description = episodeSynopsis(pickShow->title, pickShow->genre, titleSeed);
    e.label = "S" + std::to_string(season) + " E" + std::to_string(episode) + " \xC2\xB7 " + e.episodeTitle;
    e.rating = pickShow->rating;
    e.season = season;
    e.episode = episode;
    e.seriesId = "series-" + std::to_string(pickShow->index + 1);
    e.isNew = prime && pickShow->category == "Current" && seed % 3 == 0;
    e.audioDescription = seed % 4 == 0;
    return e;
}

/// A test's insertion cuts short what was on when it starts, and takes over from there.
ScheduleEntry withInsertions(ScheduleEntry e, const std::vector<schedule::Insertion>& insertions,
                             const std::string& stationSlug) {
    // Whatever the order of the insertions, the earliest one inside the programme sets the end,
    // since each cut narrows the range the next is tested against. One that starts with the
    // programme is not a cut but the replacement below.
    for (const auto& insertion : insertions)
        if (insertion.start > e.start && insertion.start < e.end)
            e.end = insertion.start;
    // Matches on the exact start. That works because schedule() begins the next programme where
    // the cut one ended, which is the insertion's start.
    const auto over = std::find_if(insertions.begin(), insertions.end(),
                                   [&](const schedule::Insertion& i) { return i.start == e.start; });
    if (over == insertions.end())
        return e;
    ScheduleEntry changed;
    changed.start = over->start;
    // 60LL makes the product 64 bits wide before it is added to the start.
    changed.end = over->start + over->minutes * 60LL;
    changed.title = over->title;
    changed.description = over->description;
    changed.label = "Live";
    changed.isNew = true;
    changed.id = "schedule-" + stationSlug + "-" + std::to_string(changed.start) + "-changed";
    changed.programId = "program-" + stationSlug + "-" + std::to_string(changed.start);
    return changed;
}

/// The seed of a station's schedule, from the slug of its bare call sign (FNV-1a).
std::uint64_t stationSeed(const std::string& stationSlug) {
    std::uint64_t station = 1469598103934665603ull;
    // Reads bytes as unsigned, so one above 127 is not sign-extended into the upper bits. The
    // product wraps at 64 bits, as this kind of hash intends.
    for (unsigned char ch : stationSlug)
        station = (station ^ ch) * 1099511628211ull;
    return station;
}

} // namespace

// Chains programmes one after another, each starting where the last ended, and keeps those that
// start between from and to, both included. Seeds depend on the station and the start time, so the
// same start gives the same pick whatever window is asked for. An inverted window or a catalogue
// with no shows gives an empty list.
std::vector<ScheduleEntry> Catalogue::schedule(const std::string& callSign, Seconds from, Seconds to) const {
    std::vector<ScheduleEntry> out;
    if (to < from || m_shows.empty())
        return out;
    // Seeded by the slug, so that a programme id ("program-<slug>-<start>") finds its airing again;
    // the slug of the bare call sign, so that "KOST-TV" airs what "KOST" does.
    const std::string stationSlug = slug(schedule::bareCallSign(callSign));
    const std::uint64_t station = stationSeed(stationSlug);
    // The station's days run in its own zone, 23 or 25 hours long where the clocks change.
    const QTimeZone zone(QByteArray::fromStdString(schedule::stationZone(callSign)));
    const auto insertions = schedule::insertionsFor(callSign);
    // Each day is built whole, from the day before, so that a window that starts mid-programme
    // still sees it and a film that runs past midnight starts the next day where it ends.
    const QDate first = QDateTime::fromSecsSinceEpoch(from, zone).date().addDays(-2);
    const QDate last = QDateTime::fromSecsSinceEpoch(to, zone).date();
    // Building starts early because a day's beginning depends on the night before. Begun at
    // midnight, a Saturday runs 00:00, 01:00, 02:00, 03:00, 03:30, 04:00; after a film that ended
    // at 01:30 it runs 01:30, 02:30, 03:30, 04:00. The two meet at 04:00, so barring insertions
    // the choice of first day no longer shows by the days asked for.
    Seconds t = QDateTime(first, QTime(0, 0), zone).toSecsSinceEpoch();
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        // Taken from the next local midnight rather than by adding kDay, which would be an hour
        // out on days when the clocks change.
        const Seconds dayEnd = QDateTime(date.addDays(1), QTime(0, 0), zone).toSecsSinceEpoch();
        while (t < dayEnd) {
            const QTime local = QDateTime::fromSecsSinceEpoch(t, zone).time();
            const int minute = local.hour() * 60 + local.minute();
            const auto seed = mix(station ^ static_cast<std::uint64_t>(t));
            // Qt numbers Monday 1 to Sunday 7; the modulo turns Sunday into 0, as ownProgramme
            // expects.
            const auto own = ownProgramme(minute, date.dayOfWeek() % 7, seed);
            ScheduleEntry e =
                own ? ownAiring(*own, t, minute) : showAiring(m_shows, t, minute >= 19 * 60, seed);
            // Only a programme longer than an hour, the weekend's late film, runs past midnight.
            if (e.end - e.start <= 3600)
                e.end = std::min(e.end, dayEnd);
            e.id = "schedule-" + stationSlug + "-" + std::to_string(t);
            e.programId = "program-" + stationSlug + "-" + std::to_string(t);
            // Comes after the cut at midnight, so an insertion keeps its full length even across
            // it, and after the ids, since a replacement brings its own.
            e = withInsertions(std::move(e), insertions, stationSlug);
            // Has to follow the insertions: a shortened programme makes the next round start
            // exactly when the insertion does.
            t = e.end;
            if (e.start >= from && e.start <= to)
                out.push_back(std::move(e));
        }
    }
    return out;
}

} // namespace sandbox::content
