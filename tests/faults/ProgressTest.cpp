// A replay whose ad cue list does not come keeps the viewer's place. Until the list answers, the
// stream's own time, ads and all, stands in for the content's: a place in it is none in the
// content, and keeping it would set the viewer's share back (a length with the ads in it) and
// resume them past what they have not seen.

#include "faults/Road.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

using ::testing::Contains;
using ::testing::Key;

TEST(Progress, AReplayWithoutItsAdCueListKeepsTheViewersPlace) {
    RoadStart start(DeviceIdiom::phone);
    ASSERT_EQ(start.error, "");
    auto& [error, output, journey, catalogue, road] = start;
    road.watchEpisodeFor(2000);
    ASSERT_EQ(road.play(), "");
    ASSERT_THAT(road.progress(), Contains(Key(catalogue.freeEpisode))) << "the road made no progress";
    const Progress made = road.progress().at(catalogue.freeEpisode);

    // Held past the player's wait for it, as a media service that hangs holds its first requests;
    // the list is asked for again, and the episode resumes where the viewer stopped and plays on a
    // moment before its player closes: the place kept is that one or a little later, never earlier.
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"path": "^/media/.*/cues\\.json", "action": "delay", "delayMs": 8000, "times": 1})"));
    road.watchEpisodeFor(1500);
    EXPECT_EQ(road.play(), "");
    const std::optional<Progress> kept = road.storedProgress(catalogue.freeEpisode);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->seconds >= made.seconds - 0.5 && kept->seconds < made.seconds + 5 &&
                kept->share >= made.share - 0.01)
        << "kept " << kept->share << " at " << kept->seconds << " s; it was " << made.share << " at "
        << made.seconds << " s";
    ASSERT_TRUE(journey.sandbox().control("DELETE", "/sandbox/faults"));
}

} // namespace
} // namespace ostrel::testing
