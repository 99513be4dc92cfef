#pragma once

#include "foundation/LifetimeGuard.h"
#include "foundation/Result.h"
#include "ui/tiles/VideoTileListModel.h"

#include <QObject>

namespace ostrel {

/// The two kinds of video a show page lists; the value is the segment index.
enum class VideoSegmentType { episodes = 0, clips = 1 };
std::optional<VideoSegmentType> videoSegmentTypeFromRaw(int raw);
const char* toString(VideoSegmentType type);

/// The show a video list belongs to.
struct ShowRef {
    std::string id;
    std::optional<std::string> shortTitle;
    bool isClassic = false;
};

/// The stored pages of one show, season and kind.
struct CachedVideos {
    bool isComplete = false;
    std::optional<std::int64_t> firstPageAge, oldestPageAge; ///< whole seconds
    std::vector<VideoItem> videos;                           ///< viewable ones, in page order
    int numberOfPagesCached = 0;
};

struct VideoPageResult {
    std::vector<VideoItem> videos; ///< viewable ones
    bool hasNextPage = false;
};

/// Where a video list finds its stored pages and asks the server for more.
class VideoPageSource {
public:
    virtual ~VideoPageSource() = default;
    virtual CachedVideos cachedVideos(const ShowRef& show, std::int64_t season, bool fullEpisodes) = 0;
    /// Answers once, on the GUI thread.
    virtual void videosForShow(const ShowRef& show, int page, std::optional<std::int64_t> season,
                               bool fullEpisodes, std::optional<bool> newestFirst,
                               Completion<VideoPageResult> done) = 0;
    /// The viewer's progress on a listed video as it stands now; none by default.
    virtual std::optional<WatchProgress> currentWatch(const VideoItem& /*video*/) { return std::nullopt; }
};

/// One show's videos of one kind for one season: the stored pages at once, then server pages
/// one after another, each merged in place over what is shown. Only the newest request's
/// answer counts, and every reset starts a new request generation.
class VideoCollectionModel : public QObject {
    Q_OBJECT

public:
    enum class LoadState { stopped, loading, completed };

    VideoCollectionModel(VideoSegmentType type, VideoDisplayType displayType, std::optional<bool> newestFirst,
                         VideoPageSource& source, QObject* parent = nullptr);

    VideoSegmentType videoType() const { return m_type; }
    bool videoTypeIsFullEpisode() const { return m_type == VideoSegmentType::episodes; }
    const std::vector<std::shared_ptr<VideoViewModel>>& videos() const { return m_videos; }
    /// The list as tiles, kept in step with `videos`.
    VideoTileListModel* tiles() { return &m_tiles; }
    const std::optional<ShowRef>& show() const { return m_show; }
    std::optional<std::int64_t> seasonNumber() const { return m_season; }

    bool hasLoadedCache() const { return m_hasLoadedCache; }
    bool cacheFirstPageAgeRequiresRefresh() const { return m_firstPageStale; }
    bool cacheAgeRequiresRefresh() const { return m_cacheStale; }
    bool cacheHasAllPages() const { return m_cacheComplete; }
    int numberOfPagesLoadedFromCache() const { return m_pagesFromCache; }
    LoadState serverLoadState() const { return m_state; }
    int lastPageNumberLoaded() const { return m_lastPage; }
    bool hasNextPage() const { return m_hasNextPage; }

    bool isLoading() const { return m_state == LoadState::loading; }
    bool hasVideosFromCache() const { return m_pagesFromCache >= 1 && !m_videos.empty(); }
    bool isLoadingFirstPage() const { return m_lastPage == 0 && isLoading(); }
    bool shouldLoadFirstPageFromServer() const;
    bool shouldStartPagedServerLoading() const;

    void reset();
    void reset(ShowRef show);
    /// `season` is the season's number; absent for a season without one.
    void reset(ShowRef show, std::optional<std::int64_t> season, bool hasSeason = true);

    void preloadModelUsingCache(int refreshSeconds);
    void loadFirstPageFromServerOnly();
    void startPagedServerLoading(bool loadOnlyFirstPage = false);
    void stopPagedServerLoading();
    /// Reads the viewer's progress on the listed videos again (a player recorded some); the
    /// videos whose progress changed are listed anew. True when any did.
    bool refreshWatches();

signals:
    // Always queued, in order, never from within the call that caused them.
    void didCompleteFirstPageLoad();
    void didUpdateVideoCollection();
    void didStartPagedServerLoading();
    void didEndPagedServerLoading();

private:
    void fetchPage(int page, bool loadOnlyFirstPage);
    void handlePage(int page, bool loadOnlyFirstPage, Result<VideoPageResult> result);
    void merge(const std::vector<VideoItem>& videos);
    void post(void (VideoCollectionModel::*signal)());
    void publish();

    VideoSegmentType m_type;
    VideoDisplayType m_displayType;
    std::optional<bool> m_newestFirst;
    VideoPageSource& m_source;
    std::vector<std::shared_ptr<VideoViewModel>> m_videos;
    VideoTileListModel m_tiles;
    std::optional<ShowRef> m_show;
    std::optional<std::int64_t> m_season;
    bool m_hasSeason = false;
    bool m_hasLoadedCache = false;
    bool m_firstPageStale = true;
    bool m_cacheStale = true;
    bool m_cacheComplete = false;
    int m_pagesFromCache = 0;
    LoadState m_state = LoadState::stopped;
    int m_lastPage = 0;
    bool m_hasNextPage = true;
    int m_fromServer = 0;
    /// Superseded by every page asked for and by a reset, so that only the latest page's
    /// answer is taken.
    LifetimeGuard m_pageRequest;
};

} // namespace ostrel
