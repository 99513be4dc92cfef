#pragma once

#include "content/Catalogue.h"
#include "media/MediaProfile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sandbox::media {

/// A run of consecutive segments of one asset inside a stitched stream.
struct Piece {
    const Asset* asset = nullptr;
    int segments = 0;
    int firstSegment = 0;
    bool isAd = false;
    int streamStart = 0;  // seconds into the stream
    int contentStart = 0; // content seconds before this piece
};

/// An on-demand stream: the episode with its ads spliced in between discontinuities.
/// A pre-roll, then a mid-roll every `midrollEverySeconds` of content.
std::vector<Piece> vodTimeline(const MediaProfile& profile, const std::string& guid);
/// Which episode master a guid plays; stable for a guid.
const Asset& episodeForGuid(const MediaProfile& profile, const std::string& guid);

std::string masterPlaylist(const MediaProfile& profile, const std::string& query);
std::string vodMediaPlaylist(const MediaProfile& profile, const std::vector<Piece>& timeline,
                             const std::string& rendition, const std::string& query);
/// The ad breaks of a stream: positions in stream and content time, the ads, their links.
nlohmann::json vodCues(const MediaProfile& profile, const std::vector<Piece>& timeline,
                       const std::string& guid, const std::string& origin);

/// The live window at `nowMs` (Unix milliseconds). Sequence numbers count segments since the epoch.
/// Each stretch of `liveBreakEverySeconds` opens with an ad break spliced in by the server, then
/// the loop plays from its start and repeats; each change of source is a discontinuity.
std::string liveMediaPlaylist(const MediaProfile& profile, const std::string& rendition, int64_t nowMs,
                              const std::string& query);

/// What one live sequence number plays: a segment of an ad or of the live loop.
struct LiveSegment {
    const Asset* asset = nullptr;
    int index = 0;
    bool isAd = false;
    /// The source changed here (an ad starts, the loop starts or wraps): a discontinuity before it.
    bool discontinuity = false;
};
LiveSegment liveSegment(const MediaProfile& profile, int64_t sequence);
/// Live ad breaks starting in [fromUnix, toUnix), in the cue-list form with Unix seconds for the
/// stream times.
nlohmann::json liveCues(const MediaProfile& profile, int64_t fromUnix, int64_t toUnix,
                        const std::string& channel, const std::string& origin);

/// One live programme slot. Programme ids are the slot number since the epoch in decimal, so any
/// service can tell what is on at a time: id = floor(unixSeconds / programmeSeconds).
/// Each slot airs what the network's schedule (the content catalogue's) has on at the slot's place
/// in it: slot n stands for the half hour starting at n * 1800, so with slots of 1800 s the stream
/// follows the schedule by the clock, and shorter slots run through it faster.
struct Programme {
    int64_t id = 0;
    std::string title;
    std::string episodeTitle; // "S2 E5 · <title>" for a catalogue show, else the schedule's label
    std::string rating;
    int64_t start = 0; // Unix seconds
    int64_t end = 0;
    /// Open to everyone (one slot in eight, unless pinned): it plays without a provider or a token.
    bool needsProvider = true;
};
Programme programmeAt(const MediaProfile& profile, int64_t unixSeconds);
/// What a station's schedule (the content catalogue's) has on air at a time; none when the
/// catalogue has no shows.
std::optional<content::ScheduleEntry> airingAt(const std::string& callSign, int64_t unixSeconds);
/// Which live programmes are open to everyone: as the schedule has it (one slot in eight), none or
/// all. Tests pin it so that what they see does not hang on the hour they run at.
enum class FreeProgrammes { schedule, none, all };
void setFreeProgrammes(FreeProgrammes which);
std::optional<FreeProgrammes> freeProgrammesNamed(const std::string& name);
/// The number of shows of the catalogue whose schedule the live stream airs (the sandbox's --shows).
void setLiveScheduleShows(int shows);
/// The call sign whose schedule the network's live feed follows.
inline constexpr const char* kLiveFeedCallSign = "OSTREL";
nlohmann::json programmeJson(const Programme& programme);
/// Whether a live request may play: a valid token for "live/<channel>", or none at all while the
/// programme on air needs no provider (the library then plays it free, without authorization).
bool liveRequestAllowed(const MediaProfile& profile, const std::string& token, const std::string& channel,
                        int64_t nowUnix);

} // namespace sandbox::media
