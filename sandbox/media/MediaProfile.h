#pragma once

#include <string>
#include <vector>

namespace sandbox::media {

/// One encoded picture size and bit rate. Every asset is encoded in each rendition with the same
/// codec settings, so that ads and programmes can be spliced into one stream.
struct Rendition {
    std::string name; // "hi", "lo"
    int width = 0;
    int height = 0;
    int videoKbps = 0;
};

/// One source clip: a programme, an ad creative or the live loop.
struct Asset {
    std::string id;    // "ep0", "ad1", "live"
    std::string label; // drawn over the picture beside the time code
    int seconds = 0;
    int toneHz = 440;
    bool captions = true;
};

/// Sizes and lengths of the generated media. The test profile keeps first generation to a few seconds.
struct MediaProfile {
    std::string name;
    int segmentSeconds = 2;
    int frameRate = 25;
    std::vector<Rendition> renditions;
    std::vector<Asset> episodes;
    std::vector<Asset> ads;
    Asset live;
    int midrollEverySeconds = 60; // content time between mid-roll breaks
    int programmeSeconds = 1800;  // length of one live programme slot
    /// Live ad breaks open each stretch of this many seconds from the epoch (so each programme
    /// starts with one when its length is a multiple); a multiple of the segment length.
    int liveBreakEverySeconds = 900;
    int liveWindowSegments = 6;

    /// The profile named by OSTREL_MEDIA_PROFILE ("test" or the default "full").
    static MediaProfile fromEnvironment();
    static MediaProfile full();
    static MediaProfile test();

    const Rendition* rendition(const std::string& name) const;
    const Asset* episodeOrAd(const std::string& id) const;
    int segmentCount(const Asset& asset) const {
        return (asset.seconds + segmentSeconds - 1) / segmentSeconds;
    }
};

} // namespace sandbox::media
