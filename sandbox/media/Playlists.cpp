/*
 * Works out what plays when, and writes it as HLS playlists, ad cue lists and programme entries.
 * On-demand streams are laid out as a list of pieces, from which both the playlist and the cues
 * are built, so the two agree. Live streams keep no position: a segment's number is its time since
 * the epoch divided by the segment length, and clip, ad break and discontinuity count are computed
 * from that number. The state kept here is the show count, the free-programme setting and a
 * catalogue built on first use.
 */
#include "media/Playlists.h"

#include "media/MediaToken.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>

namespace sandbox::media {

namespace {

std::string withQuery(std::string uri, const std::string& query) {
    return query.empty() ? uri : uri + "?" + query;
}

std::string extinf(double seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "#EXTINF:%.3f,", seconds);
    return text;
}

// The last segment takes what is left of the clip. A 45-second clip in 2-second segments has 23 of
// them, and index 22 lasts 45 - 44 = 1 second. The index must be below the segment count.
int segmentSeconds(const MediaProfile& p, const Asset& a, int index) {
    const int last = p.segmentCount(a) - 1;
    return index < last ? p.segmentSeconds : a.seconds - last * p.segmentSeconds;
}

// UTC with milliseconds, so 1500 gives 1970-01-01T00:00:01.500Z. Expects a time that is not
// negative.
std::string isoTime(int64_t ms) {
    const time_t secs = static_cast<time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

} // namespace

// The same guid gives the same episode throughout a run, so separate playlist and cue requests
// agree without anything being stored. The profile needs at least one episode.
const Asset& episodeForGuid(const MediaProfile& profile, const std::string& guid) {
    return profile.episodes[std::hash<std::string>{}(guid) % profile.episodes.size()];
}

// Lays out an opening ad, then stretches of the episode with an ad between them and none at the
// end. With 60 seconds between breaks, 30-second ads and a 150-second episode, content starts at
// stream seconds 30, 120 and 210, and ads at 0, 90 and 180. Pieces point at the profile's clips,
// so the profile must outlive them.
std::vector<Piece> vodTimeline(const MediaProfile& p, const std::string& guid) {
    const Asset& episode = episodeForGuid(p, guid);
    std::vector<Piece> pieces;
    int stream = 0, content = 0, adIndex = 0;
    auto addAd = [&] {
        // Ads are taken in turn and start over when they run out, so the profile needs at least
        // one.
        const Asset& ad = p.ads[adIndex++ % p.ads.size()];
        pieces.push_back({&ad, p.segmentCount(ad), 0, true, stream, content});
        // An ad moves the stream position but not the content position; content pieces move both.
        stream += ad.seconds;
    };
    addAd();
    // Counted in whole segments, 60 / 2 = 30 for example. It must come to at least 1, since the
    // loop below advances by it.
    const int perBreak = p.midrollEverySeconds / p.segmentSeconds;
    const int total = p.segmentCount(episode);
    for (int first = 0; first < total; first += perBreak) {
        if (first > 0)
            addAd();
        const int count = std::min(perBreak, total - first);
        int seconds = 0;
        for (int i = first; i < first + count; ++i)
            seconds += segmentSeconds(p, episode, i);
        pieces.push_back({&episode, count, first, false, stream, content});
        stream += seconds;
        content += seconds;
    }
    return pieces;
}

std::string masterPlaylist(const MediaProfile& p, const std::string& query) {
    std::string out = "#EXTM3U\n#EXT-X-VERSION:4\n";
    out += "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,"
           "AUTOSELECT=YES,FORCED=NO,URI=\"" +
           withQuery("captions.m3u8", query) + "\"\n";
    for (const auto& r : p.renditions) {
        // BANDWIDTH is in bits per second, so a video rate of 800 gives (800 + 80) * 1000 =
        // 880000.
        out += "#EXT-X-STREAM-INF:BANDWIDTH=" + std::to_string((r.videoKbps + 80) * 1000) +
               ",RESOLUTION=" + std::to_string(r.width) + "x" + std::to_string(r.height) +
               ",CODECS=\"avc1.42c01e,mp4a.40.2\",SUBTITLES=\"subs\"\n";
        // The link is relative to the master playlist, and the name must be one the service has a
        // route for.
        out += withQuery(r.name + ".m3u8", query) + "\n";
    }
    return out;
}

// Captions go through the same pieces and durations as the video, which keeps the two playlists in
// step. No segment is longer than the profile's segment length, so that length serves as the
// target duration.
std::string vodMediaPlaylist(const MediaProfile& p, const std::vector<Piece>& timeline,
                             const std::string& rendition, const std::string& query) {
    const bool captions = rendition == "captions";
    std::string out = "#EXTM3U\n#EXT-X-VERSION:4\n#EXT-X-TARGETDURATION:" + std::to_string(p.segmentSeconds) +
                      "\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n";
    for (size_t k = 0; k < timeline.size(); ++k) {
        const Piece& piece = timeline[k];
        // Each piece comes from a different clip than the one before, so the player is told to
        // expect a break in timestamps.
        if (k > 0)
            out += "#EXT-X-DISCONTINUITY\n";
        // The index counts within the clip and not within the playlist, so an episode resumes
        // after an ad where it left off, at segment 30 for example.
        for (int i = piece.firstSegment; i < piece.firstSegment + piece.segments; ++i) {
            out += extinf(segmentSeconds(p, *piece.asset, i)) + "\n";
            const std::string file = captions ? std::to_string(i) + ".vtt" : std::to_string(i) + ".ts";
            out += withQuery("seg/" + piece.asset->id + "/" + rendition + "/" + file, query) + "\n";
        }
    }
    return out + "#EXT-X-ENDLIST\n";
}

// Adds up durations from the same segments the playlist lists. streamStart counts ads and
// contentPosition does not: a break after 60 seconds of content and one 30-second ad has 90 and
// 60.
nlohmann::json vodCues(const MediaProfile& p, const std::vector<Piece>& timeline, const std::string& guid,
                       const std::string& origin) {
    nlohmann::json breaks = nlohmann::json::array();
    int streamDuration = 0, contentDuration = 0;
    for (const Piece& piece : timeline) {
        int seconds = 0;
        for (int i = piece.firstSegment; i < piece.firstSegment + piece.segments; ++i)
            seconds += segmentSeconds(p, *piece.asset, i);
        streamDuration += seconds;
        if (!piece.isAd) {
            contentDuration += seconds;
            continue;
        }
        const std::string adBase = origin + "/media/ads/" + piece.asset->id;
        const std::string track = adBase + "/track?guid=" + guid + "&event=";
        nlohmann::json ad = {{"id", piece.asset->id},
                             {"title", piece.asset->label},
                             {"streamStart", piece.streamStart},
                             {"duration", seconds},
                             {"clickThrough", adBase + "/visit"},
                             {"tracking",
                              {{"impression", track + "impression"},
                               {"firstQuartile", track + "firstQuartile"},
                               {"midpoint", track + "midpoint"},
                               {"thirdQuartile", track + "thirdQuartile"},
                               {"complete", track + "complete"},
                               {"click", track + "click"}}}};
        // The size is read before the new entry goes in, so ids start at break-0. Content position
        // 0 marks the opening ad, as later ones follow some content.
        breaks.push_back({{"id", "break-" + std::to_string(breaks.size())},
                          {"type", piece.contentStart == 0 ? "ZRAdBreakTypePreroll" : "ZRAdBreakTypeMidroll"},
                          {"streamStart", piece.streamStart},
                          {"duration", seconds},
                          {"contentPosition", piece.contentStart},
                          {"ads", nlohmann::json::array({ad})}});
    }
    return {{"guid", guid},
            {"streamDuration", streamDuration},
            {"contentDuration", contentDuration},
            {"breaks", breaks}};
}

namespace {

// A chunk is the stretch from one live ad break to the next, 900 / 2 = 450 segments for example.
// The floor of 1 keeps the divisions by this number valid.
int64_t liveChunkSegments(const MediaProfile& p) {
    return std::max<int64_t>(1, p.liveBreakEverySeconds / p.segmentSeconds);
}

// The ad depends on the chunk number alone, so playlists, segments and cues name the same one.
const Asset& liveAdOfChunk(const MediaProfile& p, int64_t chunk) {
    return p.ads[static_cast<size_t>(chunk % static_cast<int64_t>(p.ads.size()))];
}

// The ad segments that open a chunk; a chunk always keeps one loop segment.
int64_t liveAdSegments(const MediaProfile& p, int64_t chunk) {
    // An ad too long for its chunk is cut short. In a chunk of one segment there is no ad at all.
    return std::min<int64_t>(p.segmentCount(liveAdOfChunk(p, chunk)), liveChunkSegments(p) - 1);
}

// Discontinuities at offsets 0..offset of a chunk: the ad's start, the loop's start and each wrap.
int64_t liveChunkDiscontinuities(const MediaProfile& p, int64_t chunk, int64_t offset) {
    const int64_t ad = liveAdSegments(p, chunk);
    const int64_t loop = p.segmentCount(p.live);
    int64_t count = ad > 0 ? 1 : 0;
    // With 15 ad segments and a loop of 45, offset 0 gives 1, offset 15 gives 2 and offset 60, the
    // first wrap, gives 3.
    if (offset >= ad)
        count += 1 + (offset - ad) / loop;
    return count;
}

// Discontinuities at sequences 0..sequence, so a window can say how many lie before it.
int64_t liveDiscontinuitiesThrough(const MediaProfile& p, int64_t sequence) {
    const int64_t per = liveChunkSegments(p);
    const int64_t chunk = sequence / per;
    const auto n = static_cast<int64_t>(p.ads.size());
    int64_t cycle = 0;
    // Chunks repeat their counts once the ads have all had a turn, so whole rounds are multiplied
    // and not walked through. With 2 ads and chunk 5, two rounds cover chunks 0 to 3, the loop
    // adds chunk 4, and the last term adds the part of chunk 5 reached so far.
    for (int64_t i = 0; i < n; ++i)
        cycle += liveChunkDiscontinuities(p, i, per - 1);
    int64_t count = chunk / n * cycle;
    for (int64_t c = chunk / n * n; c < chunk; ++c)
        count += liveChunkDiscontinuities(p, c, per - 1);
    return count + liveChunkDiscontinuities(p, chunk, sequence % per);
}

} // namespace

// Maps a sequence number, which must not be negative, to a clip and an index in it. With
// 450-segment chunks and a 15-segment ad, 460 is segment 10 of the ad, and 470 is segment 5 of the
// loop. The loop starts afresh after each ad.
LiveSegment liveSegment(const MediaProfile& p, int64_t sequence) {
    const int64_t per = liveChunkSegments(p);
    const int64_t chunk = sequence / per;
    const int64_t offset = sequence % per;
    const int64_t ad = liveAdSegments(p, chunk);
    if (offset < ad)
        return {&liveAdOfChunk(p, chunk), static_cast<int>(offset), true, offset == 0};
    const int64_t loop = p.segmentCount(p.live);
    const int64_t index = (offset - ad) % loop;
    return {&p.live, static_cast<int>(index), false, index == 0};
}

std::string liveMediaPlaylist(const MediaProfile& p, const std::string& rendition, int64_t nowMs,
                              const std::string& query) {
    const bool captions = rendition == "captions";
    const int64_t segMs = p.segmentSeconds * 1000LL;
    // At 21500 ms with 2-second segments, number 10 is still under way, so 9 is the newest and a
    // window of 6 runs from 4 to 9.
    const int64_t newest = nowMs / segMs - 1; // the newest segment that is complete
    const int64_t first = std::max<int64_t>(0, newest - p.liveWindowSegments + 1);
    // The tags before the window's first segment, its own included (it is listed without one).
    const int64_t before = liveDiscontinuitiesThrough(p, first) - 1;
    std::string out = "#EXTM3U\n#EXT-X-VERSION:4\n#EXT-X-TARGETDURATION:" + std::to_string(p.segmentSeconds) +
                      "\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(first) +
                      "\n#EXT-X-DISCONTINUITY-SEQUENCE:" + std::to_string(std::max<int64_t>(0, before)) +
                      "\n";
    for (int64_t s = first; s <= newest; ++s) {
        if (liveSegment(p, s).discontinuity && s != first)
            out += "#EXT-X-DISCONTINUITY\n";
        // Sequence numbers count from the epoch, so the number times the length is the segment's
        // start time.
        out += "#EXT-X-PROGRAM-DATE-TIME:" + isoTime(s * segMs) + "\n";
        // Live segments are all listed at full length, so live clips need lengths that are
        // multiples of the segment length.
        out += extinf(p.segmentSeconds) + "\n";
        out += withQuery("seg/" + rendition + "/" + std::to_string(s) + (captions ? ".vtt" : ".ts"), query) +
               "\n";
    }
    // There is no end tag, which tells players to keep fetching the playlist.
    return out;
}

nlohmann::json liveCues(const MediaProfile& p, int64_t fromUnix, int64_t toUnix, const std::string& channel,
                        const std::string& origin) {
    nlohmann::json breaks = nlohmann::json::array();
    // Taken from the whole number of segments and not from the profile's seconds, so cues start
    // exactly where the ad segments do.
    const int64_t every = liveChunkSegments(p) * p.segmentSeconds;
    // Rounds up to the first break at or after the start, and leaves out one that falls on the
    // end. From 1000 to 2700 with 900 between breaks gives just the one at 1800.
    for (int64_t chunk = (std::max<int64_t>(0, fromUnix) + every - 1) / every; chunk * every < toUnix;
         ++chunk) {
        const Asset& ad = liveAdOfChunk(p, chunk);
        const int64_t start = chunk * every;
        const int64_t seconds = liveAdSegments(p, chunk) * p.segmentSeconds;
        if (seconds <= 0)
            continue;
        const std::string adBase = origin + "/media/ads/" + ad.id;
        const std::string track = adBase + "/track?guid=live-" + channel + "&event=";
        nlohmann::json tracking = nlohmann::json::object();
        for (const char* event :
             {"impression", "firstQuartile", "midpoint", "thirdQuartile", "complete", "click"})
            tracking[event] = track + event;
        // Live positions are Unix seconds. The id comes from the chunk number, so overlapping
        // requests give a break the same id.
        breaks.push_back({{"id", "live-break-" + std::to_string(chunk)},
                          {"type", "ZRAdBreakTypeMidroll"},
                          {"streamStart", start},
                          {"duration", seconds},
                          {"contentPosition", 0},
                          {"ads", nlohmann::json::array({{{"id", ad.id},
                                                          {"title", ad.label},
                                                          {"streamStart", start},
                                                          {"duration", seconds},
                                                          {"clickThrough", adBase + "/visit"},
                                                          {"tracking", tracking}}})}});
    }
    return breaks;
}

namespace {
// Atomic because request handlers read these settings while another request may be changing them.
std::atomic<int> g_scheduleShows{40};
std::atomic<FreeProgrammes> g_freeProgrammes{FreeProgrammes::schedule};

// Built on the first call and kept for the rest of the run, so a show count set later has no
// effect on it.
const content::Catalogue& scheduleCatalogue() {
    // The schedule's titles depend on the show count only, so this agrees with the content service.
    static const content::Catalogue catalogue(g_scheduleShows.load(),
                                              static_cast<int64_t>(std::time(nullptr)));
    return catalogue;
}
} // namespace

void setFreeProgrammes(FreeProgrammes which) {
    g_freeProgrammes = which;
}

// Names must match exactly. An empty result means an unknown name, which is different from the
// setting called none.
std::optional<FreeProgrammes> freeProgrammesNamed(const std::string& name) {
    if (name == "schedule")
        return FreeProgrammes::schedule;
    if (name == "none")
        return FreeProgrammes::none;
    if (name == "all")
        return FreeProgrammes::all;
    return std::nullopt;
}

void setLiveScheduleShows(int shows) {
    g_scheduleShows = std::max(1, shows);
}

// The schedule moves on by half an hour per slot, however long a slot lasts. With 60-second slots,
// second 600 is slot 10 and shows what the schedule has at 18000. With 1800-second slots the two
// times coincide.
Programme programmeAt(const MediaProfile& p, int64_t unixSeconds) {
    const int64_t slot = unixSeconds / p.programmeSeconds;
    const int64_t placeInSchedule = slot * 1800;
    Programme programme{slot, "", "", "TV-G", slot * p.programmeSeconds, (slot + 1) * p.programmeSeconds,
                        true};
    const FreeProgrammes free = g_freeProgrammes.load();
    // Under the schedule rule one slot in eight is free: 7, 15, 23 and so on. With all, nothing
    // needs a provider.
    programme.needsProvider =
        free == FreeProgrammes::none || (free == FreeProgrammes::schedule && slot % 8 != 7);
    // If nothing is on, the title falls back to a fixed one below and the rating stays at TV-G.
    if (const auto airing = airingAt(kLiveFeedCallSign, placeInSchedule)) {
        programme.title = airing->title;
        programme.episodeTitle = airing->label;
        if (!airing->rating.empty())
            programme.rating = airing->rating;
    }
    if (programme.title.empty())
        programme.title = "Ostrel Live";
    return programme;
}

std::optional<content::ScheduleEntry> airingAt(const std::string& callSign, int64_t unixSeconds) {
    // Nothing in the schedule lasts longer than a day, so the day before covers what is on.
    const auto airings = scheduleCatalogue().schedule(callSign, unixSeconds - 86400, unixSeconds);
    // Searches from the back, so of two entries that cover the moment the later one in the list
    // wins. An entry that ends at this very second is already over.
    for (auto it = airings.rbegin(); it != airings.rend(); ++it)
        if (it->start <= unixSeconds && unixSeconds < it->end)
            return *it;
    return std::nullopt;
}

// A token that is present is always judged, even while the programme is free, so an expired one
// fails where none at all would pass.
bool liveRequestAllowed(const MediaProfile& p, const std::string& token, const std::string& channel,
                        int64_t nowUnix) {
    if (token.empty())
        return !programmeAt(p, nowUnix).needsProvider;
    return checkMediaToken(token, "live/" + channel, nowUnix) == TokenCheck::valid;
}

// The id is the slot number as text, and the times are Unix seconds. Whether a provider is needed
// is not part of the answer.
nlohmann::json programmeJson(const Programme& programme) {
    return {{"id", std::to_string(programme.id)},
            {"title", programme.title},
            {"episodeTitle", programme.episodeTitle},
            {"rating", programme.rating},
            {"start", programme.start},
            {"end", programme.end}};
}

} // namespace sandbox::media
