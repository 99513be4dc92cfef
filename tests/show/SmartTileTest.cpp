/*
 * Feeds relabelSmartTile a video built from each table row and checks the two labels it leaves in
 * the tile state. A full episode leads with season, episode and air date and drops its own title
 * to the subtitle, while a clip keeps its title and primary subtitle.
 */
#include "screens/show/SmartTile.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(SmartTileTest, AFullEpisodesTitleMovesBelowItsSeasonEpisodeAndAirDate) {
    struct Case {
        const char* name;
        std::optional<std::string> type, title;
        QString seasonEpisode;
        std::optional<QString> airdate;
        QString subtitle, wantTitle, wantSubtitle;
    };
    // The bar between the two halves stays when either half is missing, as in "S1 E1 | ", and the
    // type matches in any letter case.
    const Case cases[] = {
        {"full episode", "Full Episode", "Pilot", "S1 E1", "01/05/2026", "", "S1 E1 | 01/05/2026", "Pilot"},
        {"no air date", "full episode", "Pilot", "S1 E1", std::nullopt, "", "S1 E1 | ", "Pilot"},
        {"no season or episode", "Full Episode", std::nullopt, "", "01/05/2026", "", " | 01/05/2026", ""},
        {"clip", "Clip", "Behind the Pier", "", std::nullopt, "Harbour Lights", "Behind the Pier",
         "Harbour Lights"},
        {"untitled clip", "Clip", std::nullopt, "", std::nullopt, "Harbour Lights", "", "Harbour Lights"},
    };
    for (const Case& c : cases) {
        VideoItem item;
        item.guid = "guid-1";
        item.videoType = c.type;
        item.title = c.title;
        VideoViewModel video(item, VideoDisplayType::showLevel);
        video.setSeasonEpisodeSubstring(c.seasonEpisode);
        video.setAirdateSubstring(c.airdate);
        video.setSubtitlePrimaryString(c.subtitle);
        VideoTileState state;
        // Filler text in both labels exposes a label that relabelSmartTile left untouched.
        state.title = QStringLiteral("what an ordinary tile shows");
        state.subtitle = state.title;
        relabelSmartTile(video, state);
        EXPECT_EQ(state.title, c.wantTitle) << c.name;
        EXPECT_EQ(state.subtitle, c.wantSubtitle) << c.name;
    }
}

} // namespace
} // namespace ostrel
