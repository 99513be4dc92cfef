/*
 * Keeps one list of videos that starts from stored pages and is then overwritten from the front by
 * server pages. The usual path is a reset with a show, preloadModelUsingCache, then
 * startPagedServerLoading, after which fetchPage and handlePage call each other until the pages
 * run out or loading is stopped. `m_fromServer` marks how much of the list came from the server,
 * and `m_lastPage` is the last server page taken. Each change to the list ends in `publish`, and
 * signals go out through `post`, after the current call has returned.
 */
#include "ui/tiles/VideoCollectionModel.h"

#include "foundation/Log.h"

#include <QTimer>

namespace ostrel {

// Compared value by value, because a plain cast would accept numbers that name no segment.
std::optional<VideoSegmentType> videoSegmentTypeFromRaw(int raw) {
    if (raw == 0)
        return VideoSegmentType::episodes;
    if (raw == 1)
        return VideoSegmentType::clips;
    return std::nullopt;
}

const char* toString(VideoSegmentType type) {
    return type == VideoSegmentType::episodes ? "episodes" : "clips";
}

static std::string flag(bool value) {
    return value ? "true" : "false";
}

template <typename T> static std::string optionalText(const std::optional<T>& value) {
    return value ? std::to_string(*value) : std::string("nil");
}

// `source` is kept by reference and must outlive the model. An absent `newestFirst` is passed on
// as it is, which leaves the order to the source.
VideoCollectionModel::VideoCollectionModel(VideoSegmentType type, VideoDisplayType displayType,
                                           std::optional<bool> newestFirst, VideoPageSource& source,
                                           QObject* parent)
    : QObject(parent)
    , m_type(type)
    , m_displayType(displayType)
    , m_newestFirst(newestFirst)
    , m_source(source) {}

bool VideoCollectionModel::shouldLoadFirstPageFromServer() const {
    // True only until a server page has been taken. It also holds right after a reset, before the
    // cache is read, because the first page starts out as stale.
    return m_firstPageStale && m_lastPage == 0 && m_state != LoadState::completed;
}

bool VideoCollectionModel::shouldStartPagedServerLoading() const {
    // Only a cache that is both complete and fresh spares the server. A fresh but incomplete one
    // still needs loading, since its missing pages can come from nowhere else.
    if (m_cacheComplete && !m_cacheStale)
        return false;
    return m_state != LoadState::completed;
}

void VideoCollectionModel::reset() {
    // The show and season are kept, so this overload prepares the same list to be loaded again. A
    // load under way ends here without didEndPagedServerLoading, and signals queued earlier are
    // still delivered.
    m_videos.clear();
    publish();
    m_hasLoadedCache = false;
    m_firstPageStale = true;
    m_cacheStale = true;
    m_cacheComplete = false;
    m_state = LoadState::stopped;
    m_lastPage = 0;
    m_hasNextPage = true;
    m_fromServer = 0;
    m_pagesFromCache = 0;
    // A page asked for before the reset belongs to another show or season.
    m_pageRequest.supersede();
}

void VideoCollectionModel::reset(ShowRef show) {
    // The season set by an earlier reset stays in force.
    reset();
    m_show = std::move(show);
}

void VideoCollectionModel::reset(ShowRef show, std::optional<std::int64_t> season, bool hasSeason) {
    reset();
    m_show = std::move(show);
    m_season = season;
    // When this is false, fetchPage sends no season even if one was given, and the cache is not
    // read.
    m_hasSeason = hasSeason;
}

void VideoCollectionModel::preloadModelUsingCache(int refreshSeconds) {
    // The store is looked up by show and season, so both must be known. The last condition limits
    // the read to once per reset.
    if (!m_hasSeason || !m_season || !m_show || m_hasLoadedCache)
        return;
    CachedVideos cached = m_source.cachedVideos(*m_show, *m_season, videoTypeIsFullEpisode());
    m_pagesFromCache = cached.numberOfPagesCached;
    // An age equal to the limit is still fresh: with 300 seconds, 300 passes and 301 is stale. A
    // missing age counts as stale. The cache as a whole goes by its oldest page, and having no
    // videos makes it stale too.
    m_firstPageStale = !cached.firstPageAge || *cached.firstPageAge > refreshSeconds;
    m_cacheStale = !cached.oldestPageAge || *cached.oldestPageAge > refreshSeconds || cached.videos.empty();
    m_cacheComplete = cached.isComplete;
    if (!cached.videos.empty()) {
        m_videos.clear();
        for (auto& video : cached.videos)
            m_videos.push_back(std::make_shared<VideoViewModel>(std::move(video), m_displayType));
        publish();
    }
    LOG_DEBUG("Cache preload for videoType: " + std::string(toString(m_type)) + " isComplete: " +
              flag(cached.isComplete) + " firstPageAge: " + optionalText(cached.firstPageAge) +
              " oldPageAge: " + optionalText(cached.oldestPageAge) +
              " cacheRequiresUpdate: " + flag(m_cacheComplete ? m_cacheStale : true) +
              " cached entries: " + std::to_string(m_videos.size()));
    // Set even when nothing was stored, so the store is not asked again until a reset.
    m_hasLoadedCache = true;
}

void VideoCollectionModel::loadFirstPageFromServerOnly() {
    LOG_VERBOSE("for videoType: " + std::string(toString(m_type)));
    // This asks for the page after `m_lastPage`, which is the first only while no server page has
    // been taken; shouldLoadFirstPageFromServer tests for that.
    startPagedServerLoading(true);
}

void VideoCollectionModel::startPagedServerLoading(bool loadOnlyFirstPage) {
    // Only a load under way is turned away here. Whether loading is worthwhile is for the caller
    // to ask through shouldStartPagedServerLoading.
    if (m_state == LoadState::loading)
        return;
    LOG_VERBOSE("videoType: " + std::string(toString(m_type)) + " starting load");
    if (m_show) {
        // Set before the request, so that an answer given within the call finds the loading state;
        // otherwise handlePage would not go on to the next page.
        m_state = LoadState::loading;
        // Loading resumes where it left off: stopped after page 2, it goes on with page 3.
        fetchPage(m_lastPage + 1, loadOnlyFirstPage);
    }
    post(&VideoCollectionModel::didStartPagedServerLoading);
}

bool VideoCollectionModel::refreshWatches() {
    bool changed = false;
    for (auto& model : m_videos) {
        auto watch = m_source.currentWatch(model->video());
        // Two absent watches compare equal, so an unwatched video keeps its model.
        if (watch == model->video().watch)
            continue;
        // The item is copied and a new model takes the old one's place, leaving the old one
        // unchanged for whoever still holds it. Positions do not shift, so `m_fromServer` stays
        // valid.
        VideoItem item = model->video();
        item.watch = std::move(watch);
        model = std::make_shared<VideoViewModel>(std::move(item), m_displayType);
        changed = true;
    }
    if (changed)
        publish();
    return changed;
}

void VideoCollectionModel::stopPagedServerLoading() {
    if (m_state != LoadState::loading)
        return;
    LOG_VERBOSE("videoType: " + std::string(toString(m_type)) + " stopping load");
    // The request is not superseded, so a page already on its way is still merged. Stopped while
    // page 2 is due, the list takes page 2 but does not ask for page 3. A restart before then
    // drops that answer and asks for page 2 again.
    m_state = LoadState::stopped;
    post(&VideoCollectionModel::didEndPagedServerLoading);
}

void VideoCollectionModel::fetchPage(int page, bool loadOnlyFirstPage) {
    LOG_VERBOSE("Request: videosForShow. videoType: " + std::string(toString(m_type)) + " seasonNumber: " +
                optionalText(m_season) + " fullEpisode: " + flag(videoTypeIsFullEpisode()) +
                " page: " + std::to_string(page) + " loadOnlyFirstPage: " + flag(loadOnlyFirstPage));
    // Each page asked for drops the answers still due to the requests before it.
    m_pageRequest.supersede();
    const std::optional<std::int64_t> season = m_hasSeason ? m_season : std::nullopt;
    // A show must be set, as it is dereferenced here. startPagedServerLoading checks this before
    // the first page, and no reset clears it.
    m_source.videosForShow(
        *m_show, page, season, videoTypeIsFullEpisode(), m_newestFirst,
        m_pageRequest.bind([this, page, loadOnlyFirstPage](Result<VideoPageResult> result) {
            handlePage(page, loadOnlyFirstPage, std::move(result));
        }));
}

void VideoCollectionModel::handlePage(int page, bool loadOnlyFirstPage, Result<VideoPageResult> result) {
    // A failure leaves the list and `m_lastPage` as they were, so the next start asks for the same
    // page again.
    if (!result) {
        LOG_DEBUG("VideoViewModel: Failed to get videos for show with title '" +
                  (m_show && m_show->shortTitle ? *m_show->shortTitle : std::string("nil")) +
                  "': " + result.error().description());
        // Stop, so that the spinner ends, the error cell can show and a restart is heard.
        m_state = LoadState::stopped;
        post(&VideoCollectionModel::didEndPagedServerLoading);
        return;
    }
    LOG_VERBOSE("Response: videosForShow. videoType: " + std::string(toString(m_type)) + " seasonNumber: " +
                optionalText(m_season) + " fullEpisode: " + flag(videoTypeIsFullEpisode()) +
                " page: " + std::to_string(page) + " video count: " + std::to_string(result->videos.size()) +
                " loadOnlyFirstPage: " + flag(loadOnlyFirstPage));
    // Must be set before `merge`, which cuts off leftover cached videos only when no page follows.
    m_hasNextPage = result->hasNextPage;
    m_lastPage = page;
    merge(result->videos);
    if (page == 1)
        post(&VideoCollectionModel::didCompleteFirstPageLoad);
    post(&VideoCollectionModel::didUpdateVideoCollection);
    if (!loadOnlyFirstPage && m_hasNextPage) {
        // If loading was stopped while this page was due, the chain ends here.
        // stopPagedServerLoading has already announced the end, so no second signal is posted.
        if (m_state == LoadState::loading) {
            fetchPage(page + 1, false);
        }
        return;
    }
    // A load of one page with more to come ends as stopped, so a later start can go on from the
    // next page. Only running out of pages makes it completed.
    m_state = m_hasNextPage ? LoadState::stopped : LoadState::completed;
    post(&VideoCollectionModel::didEndPagedServerLoading);
}

void VideoCollectionModel::merge(const std::vector<VideoItem>& videos) {
    for (const auto& video : videos) {
        auto model = std::make_shared<VideoViewModel>(video, m_displayType);
        // Server videos replace cached ones by position, not by id. With 50 cached videos, a page
        // of 20 replaces 0 to 19 and the next 20 to 39; a last page of 5 brings `m_fromServer` to
        // 45, and the 5 videos left over are cut.
        if (m_fromServer < static_cast<int>(m_videos.size()))
            m_videos[m_fromServer] = std::move(model);
        else
            m_videos.push_back(std::move(model));
        ++m_fromServer;
    }
    // Until the last page, the cached tail stays to stand in for pages not yet received.
    if (!m_hasNextPage && m_fromServer < static_cast<int>(m_videos.size())) {
        LOG_VERBOSE("Resizing video array from " + std::to_string(m_videos.size()) + " to " +
                    std::to_string(m_fromServer));
        m_videos.resize(m_fromServer);
    }
    LOG_VERBOSE("videoType: " + std::string(toString(m_type)) + " has total video count: " +
                std::to_string(m_videos.size()) + " hasNextPage: " + flag(m_hasNextPage) +
                " lastPageNumberLoaded: " + std::to_string(m_lastPage));
    publish();
}

void VideoCollectionModel::publish() {
    m_tiles.setVideos(m_videos);
}

void VideoCollectionModel::post(void (VideoCollectionModel::*signal)()) {
    // Queuing lets a handler start, stop or reset loading without re-entering the method that
    // posted. The state may have moved on by the time it runs, so handlers should read it afresh.
    // With `this` as the context object, calls still pending are dropped when the model is
    // destroyed.
    QMetaObject::invokeMethod(
        this, [this, signal] { emit(this->*signal)(); }, Qt::QueuedConnection);
}

} // namespace ostrel
