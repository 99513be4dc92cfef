/*
 * Turns stored video records into tile items and answers a video list's page requests by way of
 * the store. Cached pages are read directly, while a server page goes through VideoLoader and is
 * then read back from its stored row. Both paths build their tiles in `item`, which fills gaps
 * from the show asked about. Watch lookups find the stored video by id first and work from that
 * record. Record reads made here use the store's main context.
 */
#include "ui/tiles/StoredVideoPages.h"

#include "content/ContentEnvironment.h"
#include "content/load/VideoLoader.h"
#include "content/model/UserRecords.h"
#include "ui/tiles/StoredItems.h"

#include <algorithm>
#include <cmath>

namespace ostrel {
namespace {

/// The loaders need only the show's id; the order is always passed explicitly.
Show showOf(const ShowRef& ref) {
    Show show;
    show.id = ref.id;
    return show;
}

// An absent season stays absent. The number is narrowed to int, so it has to fit one.
std::optional<int> seasonOf(std::optional<std::int64_t> season) {
    return season ? std::optional<int>(static_cast<int>(*season)) : std::nullopt;
}

// Both times are cut to whole seconds before subtracting, so the result counts second boundaries:
// now 100.1 and stamp 99.9 give 1, while 100.9 and 100.1 give 0. A stamp ahead of now gives a
// negative age.
std::int64_t ageOf(double now, double stamp) {
    return static_cast<std::int64_t>(std::trunc(now)) - static_cast<std::int64_t>(std::trunc(stamp));
}

} // namespace

// `env` and `videos` are kept by reference and must outlive this object. `userId` is called
// without a check, so it must hold a callable.
StoredVideoPages::StoredVideoPages(ContentEnvironment& env, VideoService& videos,
                                   std::function<std::optional<std::string>()> userId)
    : m_env(env)
    , m_videos(videos)
    , m_userId(std::move(userId)) {}

VideoItem StoredVideoPages::item(const ShowRef& show, const Video& video) const {
    VideoItem item = videoItem(m_env.records().store().mainContext(), video, m_userId());
    item.showId = show.id;
    // The show's id always replaces the item's, but its name only fills gaps. ShowRef has no full
    // title, so the short one stands in for both, and both stay absent if it is absent too.
    if (!item.showShortTitle)
        item.showShortTitle = show.shortTitle;
    if (!item.showTitle)
        item.showTitle = show.shortTitle;
    return item;
}

CachedVideos StoredVideoPages::cachedVideos(const ShowRef& show, std::int64_t season, bool fullEpisodes) {
    // The last argument is the order: newest first unless the show is classic, the same default
    // videosForShow falls back on.
    const auto stored = VideoLoader::cachedVideosForShow(m_env, showOf(show), seasonOf(season), fullEpisodes,
                                                         !show.isClassic);
    CachedVideos cached;
    if (stored.numberOfPagesCached == 0)
        return cached;
    // One clock reading serves both ages, so they can be compared. A missing timestamp leaves its
    // age absent, which VideoCollectionModel takes as stale.
    const double now = m_env.now();
    cached.isComplete = stored.isComplete;
    cached.numberOfPagesCached = stored.numberOfPagesCached;
    if (stored.firstPageTimestamp)
        cached.firstPageAge = ageOf(now, *stored.firstPageTimestamp);
    if (stored.oldestPageTimestamp)
        cached.oldestPageAge = ageOf(now, *stored.oldestPageTimestamp);
    for (const Video& video : stored.data)
        cached.videos.push_back(item(show, video));
    return cached;
}

void StoredVideoPages::videosForShow(const ShowRef& show, int page, std::optional<std::int64_t> season,
                                     bool fullEpisodes, std::optional<bool> newestFirst,
                                     Completion<VideoPageResult> done) {
    // The success and error callbacks both need the one completion, so they share it.
    auto shared = std::make_shared<Completion<VideoPageResult>>(std::move(done));
    VideoLoader::videosForShow(
        m_env, showOf(show), page, seasonOf(season), fullEpisodes, newestFirst.value_or(!show.isClassic),
        m_videos,
        [this, show, shared](const Page& stored) {
            // The callback uses `this`, so this object has to live until the loader answers. The
            // show is captured by value because the caller's reference may be gone by then.
            VideoPageResult result;
            // An unknown next page counts as none, which ends the paging in VideoCollectionModel.
            result.hasNextPage = stored.hasNextPage.value_or(false);
            auto& main = m_env.records().store().mainContext();
            for (const Video& video : main.memberRecords<Video>(Page::videos(), stored.row))
                result.videos.push_back(item(show, video));
            (*shared)(std::move(result));
        },
        [shared](const AppError& error) { (*shared)(error); });
}

std::optional<WatchProgress> StoredVideoPages::currentWatch(const VideoItem& video) {
    if (video.id.empty())
        return std::nullopt;
    Context& c = m_env.records().store().mainContext();
    const auto stored = c.first<Video>(Filter::of<Video>().eq("id", video.id));
    // The viewer is asked for at each call, so a change of user shows in the next answer.
    return stored ? watchProgress(c, *stored, m_userId()) : std::nullopt;
}

bool StoredVideoPages::showHasHistory(const VideoItem& video, const std::optional<std::string>& userId) {
    if (video.id.empty())
        return false;
    Context& c = m_env.records().store().mainContext();
    const auto stored = c.first<Video>(Filter::of<Video>().eq("id", video.id));
    if (!stored || !stored->show)
        return false;
    Filter watches = Filter::of<Watch>();
    // The filter goes from a watch through its video to that video's show, so a watch of another
    // episode counts as well.
    watches.referenceEq("video", "show", *stored->show);
    // Without a user the filter still has to ask for a null userID; leaving the condition out
    // would count every user's watches.
    if (userId)
        watches.eq("userID", *userId);
    else
        watches.isNull("userID");
    const auto records = c.fetch<Watch>(watches);
    return std::any_of(records.begin(), records.end(), [](const Watch& watch) {
        return Watch::meetsMinimumForTracking(watch.percentViewed);
    });
}

} // namespace ostrel
