// The sandbox's live stream: ads spliced in between discontinuities, numbered the same in every
// window, and open without a token only while a programme that needs no provider is on air.
#include "content/Catalogue.h"
#include "media/MediaToken.h"
#include "media/Playlists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

using namespace sandbox::media;
namespace content = sandbox::content;

namespace {

/// Sequence number → discontinuity number, as a player reads them from one live playlist.
std::map<int64_t, int64_t> discontinuityNumbers(const std::string& playlist) {
    std::map<int64_t, int64_t> out;
    std::istringstream in(playlist);
    std::string line;
    int64_t sequence = 0, discontinuity = 0;
    while (std::getline(in, line)) {
        if (line.starts_with("#EXT-X-MEDIA-SEQUENCE:"))
            sequence = std::stoll(line.substr(22));
        else if (line.starts_with("#EXT-X-DISCONTINUITY-SEQUENCE:"))
            discontinuity = std::stoll(line.substr(30));
        else if (line == "#EXT-X-DISCONTINUITY")
            ++discontinuity;
        else if (!line.empty() && line[0] != '#')
            out[sequence++] = discontinuity;
    }
    return out;
}

} // namespace

TEST(LivePlaylist, EveryWindowNumbersEachSegmentsDiscontinuityTheSame) {
    const MediaProfile p = MediaProfile::test();
    std::map<int64_t, int64_t> seen;
    const int64_t start = 1'767'000'000'000; // ms
    for (int64_t ms = start; ms < start + 120'000; ms += 2'000) {
        for (const auto& [sequence, number] : discontinuityNumbers(liveMediaPlaylist(p, "hi", ms, ""))) {
            const auto [it, fresh] = seen.emplace(sequence, number);
            EXPECT_EQ(it->second, number) << "segment " << sequence << " at " << ms;
        }
    }
    // Each 10 s stretch opens with a 4 s ad, then the loop starts again from its beginning.
    const int64_t chunk = start / 1000 / 10 * 5 + 5; // the first segment of a stretch
    EXPECT_TRUE(liveSegment(p, chunk).isAd && liveSegment(p, chunk).discontinuity);
    EXPECT_TRUE(liveSegment(p, chunk + 1).isAd && !liveSegment(p, chunk + 1).discontinuity);
    const LiveSegment loop = liveSegment(p, chunk + 2);
    EXPECT_FALSE(loop.isAd);
    EXPECT_EQ(loop.index, 0);
    EXPECT_TRUE(loop.discontinuity);
    EXPECT_EQ(seen.at(chunk + 2), seen.at(chunk) + 1);
}

TEST(LivePlaylist, TheCueListNamesEachSplicedBreakAtItsWallClockTime) {
    const MediaProfile p = MediaProfile::test();
    const auto breaks = liveCues(p, 1'767'000'001, 1'767'000'031, "ostrel", "http://sandbox");
    ASSERT_EQ(breaks.size(), 3u); // at ...010, ...020 and ...030
    for (const auto& b : breaks) {
        const int64_t at = b["streamStart"];
        EXPECT_EQ(at % 10, 0);
        EXPECT_EQ(b["duration"], 4);
        EXPECT_TRUE(liveSegment(p, at / 2).isAd);
        EXPECT_FALSE(liveSegment(p, at / 2 + 2).isAd);
        EXPECT_NE(b["ads"][0]["tracking"]["impression"].get<std::string>().find("guid=live-ostrel"),
                  std::string::npos);
    }
}

TEST(LivePlaylist, ATokenIsNeededUnlessTheProgrammeOnAirNeedsNoProvider) {
    const MediaProfile p = MediaProfile::test();
    int64_t open = 0, closed = 0;
    for (int64_t t = 1'767'000'000; (!open || !closed) && t < 1'767'000'000 + 8 * p.programmeSeconds;
         t += p.programmeSeconds)
        (programmeAt(p, t).needsProvider ? closed : open) = t;
    ASSERT_TRUE(open && closed);
    EXPECT_TRUE(liveRequestAllowed(p, "", "ostrel", open));
    EXPECT_FALSE(liveRequestAllowed(p, "", "ostrel", closed));
    EXPECT_TRUE(liveRequestAllowed(p, issueMediaToken("live/ostrel", closed + 60), "ostrel", closed));
    // A token that is given must still be right, also for a programme open to all.
    EXPECT_FALSE(liveRequestAllowed(p, issueMediaToken("live/other", open + 60), "ostrel", open));
    EXPECT_FALSE(liveRequestAllowed(p, issueMediaToken("live/ostrel", open - 1), "ostrel", open));
}

TEST(LivePlaylist, ProgrammesAirTheFeedsScheduleAndChangeWithTheSlot) {
    MediaProfile p = MediaProfile::full();
    const content::Catalogue catalogue(40, 1'767'000'000);
    const int64_t t = 1'767'000'000 - 1'767'000'000 % 1800 + 600;
    const auto airings = catalogue.schedule(kLiveFeedCallSign, t - 86400, t);
    const auto on = std::find_if(airings.rbegin(), airings.rend(),
                                 [&](const auto& a) { return a.start <= t && t < a.end; });
    ASSERT_NE(on, airings.rend());
    const Programme now = programmeAt(p, t);
    EXPECT_EQ(now.title, on->title);
    EXPECT_EQ(now.start, t - 600);
    EXPECT_EQ(now.end, t + 1200);
    // Short slots run through the same schedule: slot n airs the half hour from n * 1800.
    p.programmeSeconds = 20;
    std::set<std::string> titles;
    for (int64_t slot = 0; slot < 16; ++slot)
        titles.insert(programmeAt(p, (t / 1800 + slot) * 20).title);
    EXPECT_GT(titles.size(), 3u);
    EXPECT_EQ(programmeAt(p, (t / 1800) * 20).title, now.title);
}
