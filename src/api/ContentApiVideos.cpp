/*
 * Builds the query for each way of finding videos and turns the parsed answer into a result with
 * its included images and shows. Every method copies the shared settings once, fills a query from
 * the common base, and hands it to `read` with an endpoint, a parse-failure mode and a parse
 * function. The parse functions take the main records first, then the includes, then the next link
 * where paging matters, and stop at the first failure. Only the lookup by watch records can answer
 * without calling `read`.
 */
#include "api/ContentApiPipeline.h"

#include <algorithm>
#include <set>

namespace ostrel {
namespace {

/// The images and shows a video request includes, then the result.
template <typename R> Result<R> withIncludes(JsonApiParser& parser, R result) {
    auto images = parser.parseIncludedImages();
    if (!images)
        return images.error();
    auto shows = parser.parseIncludedShows();
    if (!shows)
        return shows.error();
    result.images = std::move(images).value();
    result.shows = std::move(shows).value();
    return result;
}

// The video is parsed before the includes, so a broken main record is the failure reported even
// when the includes are broken too.
Result<VideoWithIncludes> oneVideo(JsonApiParser& parser) {
    auto video = parser.parseVideo();
    if (!video)
        return video.error();
    return withIncludes(parser, VideoWithIncludes{std::move(video).value(), {}, {}});
}

Result<VideosWithIncludes> videoList(JsonApiParser& parser) {
    auto videos = parser.parseVideos();
    if (!videos)
        return videos.error();
    return withIncludes(parser, VideosWithIncludes{std::move(videos).value(), {}, {}});
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Outside mock mode one path serves both kinds, and the episode type filter the callers add to the
// query tells them apart. The mocks have one path per kind.
std::string episodesPath(const ContentApiSettings& settings, bool fullEpisodes) {
    if (!settings.useMockServices)
        return "videos";
    return fullEpisodes ? "videos-full-episode" : "videos-clips";
}

} // namespace

void ContentApiAdapter::getVideoByGuid(const std::string& guid, Completion<VideoWithIncludes> done) {
    const ContentApiSettings settings = m_shared->settings();
    Json query = videoQueryBase(true);
    query["filter[guid]"] = guid;
    query["include"] = "image,show";
    // `source_location::current()` is written out at the call so that it names this method and not
    // a helper below it.
    read<VideoWithIncludes>(m_shared, endpoint(settings, "videos", std::source_location::current()), query,
                            ParseFailure::wrapped, oneVideo, std::move(done));
}

void ContentApiAdapter::getVideoByPermalink(const std::string& permalink,
                                            Completion<VideoWithIncludes> done) {
    const ContentApiSettings settings = m_shared->settings();
    // Without a '?' `find` gives npos, and `substr` then keeps the whole permalink.
    const std::string base = permalink.substr(0, permalink.find('?'));
    const std::string other = base.find("https") != std::string::npos ? replacedAll(base, "https", "http")
                                                                      : replacedAll(base, "http", "https");
    Json query = videoQueryBase(true);
    query["filter[permalink][operator]"] = "IN";
    query["filter[permalink][value][0]"] = base;
    query["filter[permalink][value][1]"] = other;
    query["include"] = "image,show";
    read<VideoWithIncludes>(m_shared, endpoint(settings, "videos", std::source_location::current()), query,
                            ParseFailure::wrapped, oneVideo, std::move(done));
}

void ContentApiAdapter::getVideos(const std::string& showId, std::optional<int> seasonNumber,
                                  bool fullEpisodes, bool newestFirst, int page, Completion<VideoPage> done) {
    const ContentApiSettings settings = m_shared->settings();
    Json query = videoQueryBase(false);
    query["filter[show]"] = showId;
    query["include"] = "image";
    query["sort"] = newestFirst ? "-airdate" : "airdate";
    query["page[number]"] = std::to_string(page);
    query["page[size]"] = std::to_string(settings.videoPageSize);
    // The last argument is true for clips, hence the negation.
    addEpisodeTypeFilter(query, settings, !fullEpisodes);
    addTveWindow(query, settings);
    if (seasonNumber)
        query["filter[seasonNumber]"] = std::to_string(*seasonNumber);
    // Parsed inline because this request includes images only and its result has no place for
    // shows, but needs the next link.
    read<VideoPage>(
        m_shared, endpoint(settings, episodesPath(settings, fullEpisodes), std::source_location::current()),
        query, ParseFailure::direct,
        [](JsonApiParser& parser) -> Result<VideoPage> {
            auto videos = parser.parseVideos();
            if (!videos)
                return videos.error();
            auto images = parser.parseIncludedImages();
            if (!images)
                return images.error();
            auto next = parser.parseNextLink();
            if (!next)
                return next.error();
            // Two different tests: `!next` above means the link could not be parsed, while
            // `has_value()` tells whether there is one. The number of videos received plays no
            // part in `hasMore`.
            return VideoPage{std::move(videos).value(), std::move(images).value(), next->has_value()};
        },
        std::move(done));
}

void ContentApiAdapter::getVideoAfterDate(const std::string& showId, const QDateTime& after,
                                          Completion<VideoWithIncludes> done) {
    const ContentApiSettings settings = m_shared->settings();
    Json query = videoQueryBase(false);
    query["filter[show]"] = showId;
    query["filter[airdate][operator]"] = ">";
    // Whole seconds, the fraction cut toward zero.
    query["filter[airdate][value]"] = std::to_string(after.toMSecsSinceEpoch() / 1000);
    // Oldest first with a page of one leaves just the earliest video after the date.
    query["sort"] = "airdate";
    query["include"] = "image";
    query["page[number]"] = "1";
    query["page[size]"] = "1";
    addEpisodeTypeFilter(query, settings, false);
    addTveWindow(query, settings);
    // `oneVideo` also parses included shows although only images are requested here, so a failure
    // in that step fails this answer as well.
    read<VideoWithIncludes>(m_shared, endpoint(settings, "videos", std::source_location::current()), query,
                            ParseFailure::direct, oneVideo, std::move(done));
}

void ContentApiAdapter::getVideosFromShows(const std::vector<ShowDTO>& shows, int range, bool fullEpisodes,
                                           Completion<VideosWithIncludes> done) {
    const ContentApiSettings settings = m_shared->settings();
    std::vector<std::string> ids;
    ids.reserve(shows.size());
    for (const auto& show : shows)
        ids.push_back(show.id);
    // Sorting gives the same filters for the same shows in any order: "b", "a" is sent as value 0
    // = "a" and value 1 = "b". A show listed twice keeps both entries.
    std::sort(ids.begin(), ids.end());
    Json query = videoQueryBase(true);
    query["filter[show][operator]"] = "IN";
    for (std::size_t i = 0; i < ids.size(); ++i)
        query["filter[show][value][" + std::to_string(i) + "]"] = ids[i];
    query["include"] = "image,show";
    query["page[size]"] = std::to_string(range);
    query["sort"] = "-airdate";
    addEpisodeTypeFilter(query, settings, !fullEpisodes);
    addTveWindow(query, settings);
    read<VideosWithIncludes>(
        m_shared, endpoint(settings, episodesPath(settings, fullEpisodes), std::source_location::current()),
        query, ParseFailure::wrapped, videoList, std::move(done));
}

void ContentApiAdapter::getVideosFromWatches(const std::vector<WatchDTO>& watches,
                                             Completion<VideosWithIncludes> done) {
    const ContentApiSettings settings = m_shared->settings();
    // The set drops repeated ids, so several watches of one video ask for it once. Watches with a
    // missing or empty video id are passed over.
    std::set<std::string> ids;
    for (const auto& watch : watches)
        if (watch.videoId && !watch.videoId->empty())
            ids.insert(*watch.videoId);
    // Three outcomes: a failure, no ids to ask for, or the joined text. The first two call `done`
    // before this method returns, so callers must be ready for their handler to run inside the
    // call.
    auto joined = adapter::joinedIds(ids);
    if (!joined) {
        done(joined.error());
        return;
    }
    if (!joined.value()) {
        done(VideosWithIncludes{});
        return;
    }
    Json query = videoQueryBase(true);
    query["filter[type][value]"] = "full episode";
    query["include"] = "image,show";
    addTveWindow(query, settings);
    // The ids travel in the path, not in a filter. The first star opens the result, the second the
    // optional text inside it.
    read<VideosWithIncludes>(m_shared,
                             endpoint(settings, "videos/" + **joined, std::source_location::current()), query,
                             ParseFailure::direct, videoList, std::move(done));
}

void ContentApiAdapter::getVideosFromSearchQuery(const std::string& text, bool fullEpisodes, int page,
                                                 Completion<VideoSearchPage> done) {
    const ContentApiSettings settings = m_shared->settings();
    // These refer into the local settings copy and must not outlive this method, which is why the
    // parse function captures nothing but the page.
    const std::string& type = fullEpisodes ? settings.searchEpisodesType : settings.searchClipsType;
    const std::string& sort = fullEpisodes ? settings.searchEpisodesSort : settings.searchClipsSort;
    const std::string& op = fullEpisodes ? settings.searchEpisodesOperator : settings.searchClipsOperator;
    Json query = videoQueryBase(true);
    // The page goes in as a number here, whereas `getVideos` writes it as text.
    query["page[number]"] = page;
    query["page[size]"] = settings.searchPageSize;
    query["filter[query]"] = text;
    query["filter[clientType]"] = "device";
    query["filter[allowedConsumers]"] = "tv";
    query["filter[type]"] = type;
    query["sort"] = sort;
    query["include"] = "image,show";
    // An empty operator setting leaves the key out of the query altogether.
    if (!op.empty())
        query["filter[type][operator]"] = op;
    read<VideoSearchPage>(
        m_shared, endpoint(settings, "search", std::source_location::current()), query, ParseFailure::wrapped,
        [page](JsonApiParser& parser) -> Result<VideoSearchPage> {
            auto list = videoList(parser);
            if (!list)
                return list.error();
            auto next = parser.parseNextLink();
            if (!next)
                return next.error();
            VideoSearchPage result{std::move(list->videos), std::move(list->images), std::move(list->shows),
                                   std::nullopt};
            // The link only signals that more follows; the number is counted from the page asked
            // for, so page 3 with a link gives 4, and without one `nextPage` stays empty.
            if (next->has_value())
                result.nextPage = page + 1;
            return result;
        },
        std::move(done));
}

} // namespace ostrel
