#pragma once

#include "api/ContentServices.h"
#include "ui/tiles/VideoCollectionModel.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <tuple>

namespace ostrel {

/// Video pages from the content API, with the pages already answered kept for this run so
/// that a list shown again fills at once.
class ServiceVideoPages : public VideoPageSource {
public:
    explicit ServiceVideoPages(
        VideoService& videos,
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); });

    CachedVideos cachedVideos(const ShowRef& show, std::int64_t season, bool fullEpisodes) override;
    void videosForShow(const ShowRef& show, int page, std::optional<std::int64_t> season, bool fullEpisodes,
                       std::optional<bool> newestFirst, Completion<VideoPageResult> done) override;

private:
    struct StoredPage {
        VideoPageResult page;
        QDateTime at;
    };
    using Key = std::tuple<std::string, std::int64_t, bool>;

    VideoService& m_videos;
    std::function<QDateTime()> m_now;
    std::map<Key, std::map<int, StoredPage>> m_pages;
};

} // namespace ostrel
