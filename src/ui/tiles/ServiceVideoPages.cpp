/*
 * Fetches pages of a show's videos and keeps the answers that belong to a season, filed by show,
 * season and episode kind, then by page number. A later look joins the kept pages from page 1 on
 * and reports their ages, leaving it to the caller whether they are fresh enough. The answer
 * handler uses this object, so it must outlive its requests.
 */
#include "ui/tiles/ServiceVideoPages.h"

#include "ui/tiles/ContentItems.h"

namespace ostrel {

ServiceVideoPages::ServiceVideoPages(VideoService& videos, std::function<QDateTime()> now)
    : m_videos(videos)
    , m_now(std::move(now)) {}

CachedVideos ServiceVideoPages::cachedVideos(const ShowRef& show, std::int64_t season, bool fullEpisodes) {
    CachedVideos cached;
    auto it = m_pages.find({show.id, season, fullEpisodes});
    if (it == m_pages.end())
        return cached;
    const QDateTime now = m_now();
    int expected = 1;
    // The map walks page numbers in ascending order. With pages 1, 2 and 4 kept, the first two are
    // joined and the gap ends the run; without page 1 nothing is given.
    for (const auto& [number, stored] : it->second) {
        if (number != expected++)
            break; // only an unbroken run from page 1 counts
        const std::int64_t age = stored.at.secsTo(now);
        if (number == 1)
            cached.firstPageAge = age;
        cached.oldestPageAge = std::max(cached.oldestPageAge.value_or(0), age);
        cached.videos.insert(cached.videos.end(), stored.page.videos.begin(), stored.page.videos.end());
        ++cached.numberOfPagesCached;
        // Overwritten by each page, so the last one joined decides.
        cached.isComplete = !stored.page.hasNextPage;
    }
    return cached;
}

void ServiceVideoPages::videosForShow(const ShowRef& show, int page, std::optional<std::int64_t> season,
                                      bool fullEpisodes, std::optional<bool> newestFirst,
                                      Completion<VideoPageResult> done) {
    // Without an explicit order, classic shows are not asked for newest first, and all others are.
    const bool newest = newestFirst.value_or(!show.isClassic);
    const std::optional<int> seasonNumber =
        season ? std::optional<int>(static_cast<int>(*season)) : std::nullopt;
    m_videos.getVideos(
        show.id, seasonNumber, fullEpisodes, newest, page,
        [this, show, season, fullEpisodes, page, done = std::move(done)](Result<VideoPage> answer) {
            if (!answer) {
                done(answer.error());
                return;
            }
            VideoPageResult result;
            result.hasNextPage = answer->hasMore;
            // The show is already known from the request, so the item is built without a show
            // record and its show fields are filled in below.
            const ById<ShowDTO> noShows;
            for (const auto& video : answer->videos) {
                VideoItem item = videoItem(video, answer->images, noShows);
                item.showShortTitle = show.shortTitle;
                item.showTitle = show.shortTitle;
                item.showId = show.id;
                result.videos.push_back(std::move(item));
            }
            // Stored before the caller is told, so a cache look from within its callback already
            // finds this page. A page answered again replaces the older one and its time.
            if (season)
                m_pages[{show.id, *season, fullEpisodes}][page] = {result, m_now()};
            done(std::move(result));
        });
}

} // namespace ostrel
