#include "nimbrel/playback/PlaylistTraits.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// A variant may name its caption group first among its attributes or anywhere after.
TEST(PlaylistTraits, CaptionsLeaveAMasterWhereverItsVariantsNameThem) {
    const QByteArray master = "#EXTM3U\n#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"s\",URI=\"s.m3u8\"\n"
                              "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",URI=\"a.m3u8\"\n"
                              "#EXT-X-STREAM-INF:SUBTITLES=\"s\",BANDWIDTH=1\nv1.m3u8\n"
                              "#EXT-X-STREAM-INF:BANDWIDTH=2,SUBTITLES=\"s\",AUDIO=\"a\"\nv2.m3u8\n";
    EXPECT_EQ(withoutCaptions(master),
              QByteArray("#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",URI=\"a.m3u8\"\n"
                         "#EXT-X-STREAM-INF:BANDWIDTH=1\nv1.m3u8\n"
                         "#EXT-X-STREAM-INF:BANDWIDTH=2,AUDIO=\"a\"\nv2.m3u8\n"));
    // In place, for a playlist passed on piece by piece: at its length, the audio left as it was.
    QByteArray inPlace = master;
    EXPECT_TRUE(leaveOutCaptions(inPlace.data(), inPlace.size()));
    EXPECT_EQ(inPlace.size(), master.size());
    EXPECT_FALSE(inPlace.contains("SUBTITLES=\"")) << inPlace.constData();
    EXPECT_FALSE(inPlace.contains("#EXT-X-MEDIA:TYPE=SUBTITLES")) << inPlace.constData();
    EXPECT_TRUE(inPlace.contains("#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",URI=\"a.m3u8\"\n"));
}

} // namespace
} // namespace ostrel
