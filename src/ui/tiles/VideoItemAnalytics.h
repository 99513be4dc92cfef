#pragma once

#include "analytics/PlaybackVocabulary.h"
#include "ui/tiles/VideoItem.h"

namespace ostrel {

/// What analytics reads of a video tile's record.
analytics::AnalyticsVideo analyticsVideo(const VideoItem& video);

} // namespace ostrel
