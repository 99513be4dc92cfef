#pragma once

#include "api/ContentServices.h"
#include "ui/tiles/VideoCollectionModel.h"

#include <functional>

namespace ostrel {

class ContentEnvironment;
struct Video;

/// Video pages through the store: the pages kept from earlier runs answer at once, and every
/// page the server sends is stored before it is shown, so the next launch starts from it.
class StoredVideoPages : public VideoPageSource {
public:
    StoredVideoPages(ContentEnvironment& env, VideoService& videos,
                     std::function<std::optional<std::string>()> userId);

    CachedVideos cachedVideos(const ShowRef& show, std::int64_t season, bool fullEpisodes) override;
    void videosForShow(const ShowRef& show, int page, std::optional<std::int64_t> season, bool fullEpisodes,
                       std::optional<bool> newestFirst, Completion<VideoPageResult> done) override;
    std::optional<WatchProgress> currentWatch(const VideoItem& video) override;
    /// Whether any watch record of the stored video's show, of any of its stored videos, belongs
    /// to the viewer (none: to no viewer) and goes far enough to be tracked.
    bool showHasHistory(const VideoItem& video, const std::optional<std::string>& userId);

private:
    VideoItem item(const ShowRef& show, const Video& video) const;

    ContentEnvironment& m_env;
    VideoService& m_videos;
    std::function<std::optional<std::string>()> m_userId;
};

} // namespace ostrel
