#pragma once

#include "content/ContentEnvironment.h"
#include "content/model/Page.h"
#include "content/model/Video.h"

namespace ostrel {

/// The stored items of a paged list, with how complete and how old the stored pages are.
template <typename T> struct CachedData {
    bool isComplete = false;
    std::optional<double> firstPageTimestamp;
    std::optional<double> oldestPageTimestamp;
    std::vector<T> data;
    int numberOfPagesCached = 0;
};

/// Finds videos for the screens: stored copies first where the rule allows, then the content API.
namespace VideoLoader {

using VideoHandler = std::function<void(const Video&)>;
using VideosHandler = std::function<void(std::vector<Video>)>;
using FailureHandler = std::function<void(const AppError&)>;

/// A stored video is handed over before the call returns and never refreshed.
void videoForGuid(ContentEnvironment& env, const std::string& guid, VideoHandler onSuccess,
                  FailureHandler onFailure);
void videoForPermalink(ContentEnvironment& env, const std::string& permalink, VideoHandler onSuccess,
                       FailureHandler onFailure);
/// The first full episode of the show aired after `after`.
void nextVideo(ContentEnvironment& env, const std::optional<Show>& show,
               const std::optional<QDateTime>& after, VideoService& service, VideoHandler onSuccess,
               FailureHandler onFailure);
/// The videos behind watch records, in the order the service lists them. None is a failure.
void continueWatchingVideos(ContentEnvironment& env, const std::vector<WatchDTO>& watches,
                            VideosHandler onSuccess, FailureHandler onFailure);
/// Search results are stored as temporary videos.
void searchVideos(ContentEnvironment& env, const std::string& query, bool fullEpisodes, int page,
                  std::function<void(std::vector<Video>, std::optional<int>)> onSuccess,
                  FailureHandler onFailure);
/// Queues the deletion of temporary videos that no watch and no page refers to.
void deleteUnreferencedTemporaryVideos(ContentEnvironment& env);

/// The sort text of a show's page: the order asked for, else oldest first for a classic show.
std::string pageSort(const Show& show, std::optional<bool> newestFirst);
/// Fetches one page of a show's full episodes or clips and stores it.
void videosForShow(ContentEnvironment& env, const Show& show, int page, std::optional<int> seasonNumber,
                   bool fullEpisodes, std::optional<bool> newestFirst, VideoService& service,
                   std::function<void(const Page&)> onSuccess, FailureHandler onFailure);
/// Everything stored for that show, kind, season and order, page after page.
CachedData<Video> cachedVideosForShow(ContentEnvironment& env, const Show& show,
                                      std::optional<int> seasonNumber, bool fullEpisodes,
                                      std::optional<bool> newestFirst = std::nullopt);

} // namespace VideoLoader

/// The stored pages of shows' video lists.
namespace PageStore {

/// The key of a page. A season that is not given matches only pages without one.
Filter filters(const std::string& showID, std::optional<bool> fullEpisodes, std::optional<int> seasonNumber,
               std::optional<int> pageNumber, std::optional<std::string> sort);
std::vector<Page> cachedPages(ContentEnvironment& env, const std::string& showID,
                              std::optional<bool> fullEpisodes, std::optional<int> seasonNumber,
                              std::optional<int> pageNumber = std::nullopt,
                              std::optional<std::string> sort = std::nullopt, bool expirable = true);
void savePage(ContentEnvironment& env, const std::string& showID, bool fullEpisodes,
              std::optional<int> seasonNumber, int pageNumber, bool hasNextPage, const std::string& sort,
              std::vector<VideoDTO> videos, ById<ImageDTO> images,
              std::function<void(Result<std::optional<Page>>)> done);

} // namespace PageStore
} // namespace ostrel
