/*
 * Copies the fields analytics needs from a tile's video into a separate record, value by value,
 * with no lookup or formatting.
 */
#include "ui/tiles/VideoItemAnalytics.h"

namespace ostrel {

analytics::AnalyticsVideo analyticsVideo(const VideoItem& video) {
    analytics::AnalyticsVideo record;
    record.guid = video.guid;
    record.title = video.title;
    record.videoType = video.videoType;
    // An absent duration leaves the record's own default untouched; a present one is converted
    // from integer to double.
    if (video.duration)
        record.duration = double(*video.duration);
    record.episodeNumber = video.episodeNumber;
    record.seasonNumber = video.seasonNumber;
    record.entitlement = video.entitlement;
    record.showTitle = video.showTitle;
    record.showShortTitle = video.showShortTitle;
    record.genre = video.genre;
    record.tveWindows = video.tveWindows;
    record.ostrelWindows = video.ostrelWindows;
    return record;
}

} // namespace ostrel
