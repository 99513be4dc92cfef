#pragma once

#include <string>

namespace ostrel {

/// What the measurement services are told about the programme being played.
struct NimbrelResearchMetadata {
    std::string appSessionId;
    std::string contentId, contentType, rating, channelId, episodeNumber, seasonNumber, streamType;
    std::string callSign, category, pubDate, streamLength, show, episodeName, syndicator;
    std::string videoDayPart, videoStatus, playbackStartPosition;
};

} // namespace ostrel
