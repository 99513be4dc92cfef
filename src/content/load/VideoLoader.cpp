/*
 * Finds videos in the record store or through the video service, and keeps the pages of each
 * show's video list. Fetched DTOs are first saved as records, and callers receive those records,
 * never the DTOs. Videos are matched by guid when saved, so a video that arrives by several routes
 * updates one record. PageStore keys a page by show, kind, season, number and order; videosForShow
 * writes such pages and cachedVideosForShow joins them into one list. Callbacks from the services
 * are bound to the environment's lifetime.
 */
#include "content/load/VideoLoader.h"

#include "content/build/RecordBuilders.h"
#include "content/model/UserRecords.h"
#include "foundation/ErrorDefinitions.h"

#include <QTextStream>

#include <algorithm>

namespace ostrel {

using AllErrorDefinitions::dataModelError;
using AllErrorDefinitions::serviceNoData;

namespace VideoLoader {

namespace {

// The shared answer stays alive until the save has used its video, images and shows. A failed save
// reaches done as an empty optional, without the error, so callers supply their own.
void saveVideo(ContentEnvironment& env, std::shared_ptr<VideoWithIncludes> answer,
               std::function<void(std::optional<Video>)> done) {
    const BuildContext b = env.buildContext();
    env.records().save<Video>(
        Filter::of<Video>().eq("guid", answer->video.guid), false,
        [answer, b](Video& v, Context& c) {
            build::configureVideo(c, v, answer->video, &answer->images, &answer->shows, std::nullopt, b);
        },
        [done](Result<std::optional<Video>> r) { done(r.ok() ? r.value() : std::nullopt); }, &env);
}

// Saves the whole answer in one request, each DTO matched by its own guid. A failed save gives an
// empty list, which callers can't tell from an answer that held no videos.
void saveVideos(ContentEnvironment& env, std::shared_ptr<VideosWithIncludes> answer,
                std::optional<bool> isTemporary, std::function<void(std::vector<Video>)> done) {
    const BuildContext b = env.buildContext();
    env.records().saveAll<Video, VideoDTO>(
        answer->videos, [](const VideoDTO& dto) { return Filter::of<Video>().eq("guid", dto.guid); },
        [answer, isTemporary, b](const VideoDTO& dto, Video& v, Context& c) {
            build::configureVideo(c, v, dto, &answer->images, &answer->shows, isTemporary, b);
        },
        [done](Result<std::vector<Video>> r) { done(r.ok() ? std::move(r).value() : std::vector<Video>{}); },
        &env);
}

// The stored path calls onSuccess before returning, so a caller must be ready for its handler to
// run inside the call. The column is used only for this first lookup. The save matches by guid, so
// a permalink miss can still update a record already stored under that guid.
void lookUp(ContentEnvironment& env, const char* column, const std::string& value,
            const std::function<void(Completion<VideoWithIncludes>)>& fetch, VideoHandler onSuccess,
            FailureHandler onFailure, std::function<void(const AppError&)> beforeFailure) {
    if (auto stored = env.records().readFirst<Video>(Filter::of<Video>().eq(column, value))) {
        LOG_DEBUG("Returning saved video: " + stored->title.value_or(""));
        onSuccess(*stored);
        return;
    }
    fetch(env.lifetime().bind([&env, onSuccess, onFailure, beforeFailure](Result<VideoWithIncludes> r) {
        if (!r.ok()) {
            // The hook may be empty, and calling an empty std::function throws. It runs for a
            // failed fetch but not for a failed save.
            if (beforeFailure)
                beforeFailure(r.error());
            onFailure(r.error());
            return;
        }
        saveVideo(env, std::make_shared<VideoWithIncludes>(std::move(r).value()),
                  [onSuccess, onFailure](std::optional<Video> v) {
                      if (!v) {
                          onFailure(serviceNoData.makeError("Unable to save video"));
                          return;
                      }
                      LOG_DEBUG("Returning fresh video: " + v->title.value_or(""));
                      onSuccess(*v);
                  });
    }));
}

} // namespace

void videoForGuid(ContentEnvironment& env, const std::string& guid, VideoHandler onSuccess,
                  FailureHandler onFailure) {
    // The guid is captured by value, so the fetch function does not depend on the caller's string.
    // No extra step is wanted before a failure, hence the empty last argument.
    lookUp(env, "guid", guid,
           [&env, guid](auto done) { env.services().videos->getVideoByGuid(guid, std::move(done)); },
           std::move(onSuccess), std::move(onFailure), {});
}

void videoForPermalink(ContentEnvironment& env, const std::string& permalink, VideoHandler onSuccess,
                       FailureHandler onFailure) {
    lookUp(
        env, "permalink", permalink,
        [&env, permalink](auto done) {
            env.services().videos->getVideoByPermalink(permalink, std::move(done));
        },
        std::move(onSuccess), std::move(onFailure),
        [](const AppError& e) {
            QTextStream(stdout) << "ERROR: Unable to fetch Show data: "
                                << QString::fromStdString(e.description()) << Qt::endl;
        });
}

void nextVideo(ContentEnvironment& env, const std::optional<Show>& show,
               const std::optional<QDateTime>& after, VideoService& service, VideoHandler onSuccess,
               FailureHandler onFailure) {
    // All three parts are needed for the request. If one is missing, onFailure runs before the
    // call returns and the service is not asked.
    if (!show || !show->id || !after) {
        onFailure(dataModelError.makeError("Unable to retrieve data from video"));
        return;
    }
    // Asks the service passed in, not the environment's own, and does not look in the store first.
    service.getVideoAfterDate(
        *show->id, *after, env.lifetime().bind([&env, onSuccess, onFailure](Result<VideoWithIncludes> r) {
            if (!r.ok()) {
                onFailure(r.error());
                return;
            }
            // Only the saved record is handed on, so a video that was fetched but could not be
            // stored counts as a failure.
            saveVideo(env, std::make_shared<VideoWithIncludes>(std::move(r).value()),
                      [onSuccess, onFailure](std::optional<Video> v) {
                          if (v)
                              onSuccess(*v);
                          else
                              onFailure(dataModelError.makeError("Unable to create data model from DTO"));
                      });
        }));
}

void continueWatchingVideos(ContentEnvironment& env, const std::vector<WatchDTO>& watches,
                            VideosHandler onSuccess, FailureHandler onFailure) {
    env.services().videos->getVideosFromWatches(
        watches, env.lifetime().bind([&env, onSuccess, onFailure](Result<VideosWithIncludes> r) {
            if (!r.ok()) {
                onFailure(r.error());
                return;
            }
            saveVideos(env, std::make_shared<VideosWithIncludes>(std::move(r).value()), std::nullopt,
                       [onSuccess, onFailure](std::vector<Video> videos) {
                           // Covers both an empty answer and a failed save, since saveVideos
                           // reports the two alike.
                           if (videos.empty())
                               onFailure(dataModelError.makeError(
                                   "No videos were retrieved from request to get continueWatchingVideos"));
                           else
                               onSuccess(std::move(videos));
                       });
        }));
}

void searchVideos(ContentEnvironment& env, const std::string& query, bool fullEpisodes, int page,
                  std::function<void(std::vector<Video>, std::optional<int>)> onSuccess,
                  FailureHandler onFailure) {
    env.services().videos->getVideosFromSearchQuery(
        query, fullEpisodes, page,
        env.lifetime().bind([&env, query, onSuccess, onFailure](Result<VideoSearchPage> r) {
            if (!r.ok()) {
                // The service's error is passed along as the cause, beneath a message that names
                // the query.
                onFailure(dataModelError.makeError("Unable to fetch videos based on query of " + query, {},
                                                   r.error()));
                return;
            }
            // The page number is copied out because the response is gone by the time the save
            // completes. The rest is moved into the shape saveVideos takes, which has no place for
            // it.
            const auto nextPage = r.value().nextPage;
            auto answer = std::make_shared<VideosWithIncludes>(VideosWithIncludes{
                std::move(r.value().videos), std::move(r.value().images), std::move(r.value().shows)});
            // Passing true marks the results as temporary, which lets
            // deleteUnreferencedTemporaryVideos remove them later. A search with no hits ends in
            // onFailure, not in onSuccess with an empty list.
            saveVideos(env, answer, true, [query, nextPage, onSuccess, onFailure](std::vector<Video> videos) {
                if (videos.empty())
                    onFailure(
                        dataModelError.makeError("Unable to parse video results based on query of " + query));
                else
                    onSuccess(std::move(videos), nextPage);
            });
        }));
}

// The conditions apply together: a temporary video stays as long as one watch refers to it or one
// page lists it.
void deleteUnreferencedTemporaryVideos(ContentEnvironment& env) {
    env.records().removeWhere<Video>(Filter::of<Video>()
                                         .eq("isTemporary", std::int64_t(1))
                                         .noReferrers(Watch::entity(), "video")
                                         .notMember(Page::videos()));
}

// An explicit order wins over the show's kind. With none given, a classic show yields oldestFirst
// and another show newestFirst. The text is part of a page's key, so storing and reading pages
// must both get it from here, or stored pages would not be found.
std::string pageSort(const Show& show, std::optional<bool> newestFirst) {
    const bool newest = newestFirst.value_or(!show.isClassic());
    return newest ? "newestFirst" : "oldestFirst";
}

void videosForShow(ContentEnvironment& env, const Show& show, int page, std::optional<int> seasonNumber,
                   bool fullEpisodes, std::optional<bool> newestFirst, VideoService& service,
                   std::function<void(const Page&)> onSuccess, FailureHandler onFailure) {
    // Without an id there is neither a request to make nor a key to store under, so the failure is
    // reported before the call returns.
    if (!show.id) {
        onFailure(dataModelError.makeError("Unable to fetch show, show.id is nil for show=Show(row " +
                                           std::to_string(show.row) + ", name " + show.name.value_or("nil") +
                                           ")"));
        return;
    }
    // The order is settled once. The service gets it as a flag and the page is stored with the
    // text, so the two can't disagree.
    const std::string sort = pageSort(show, newestFirst);
    const std::string showID = *show.id;
    // The callback captures the id and not the show, which is only a reference and may be gone
    // when the answer comes.
    service.getVideos(showID, seasonNumber, fullEpisodes, sort == "newestFirst", page,
                      env.lifetime().bind([&env, showID, seasonNumber, fullEpisodes, page, sort, onSuccess,
                                           onFailure](Result<VideoPage> r) {
                          if (!r.ok()) {
                              onFailure(r.error());
                              return;
                          }
                          PageStore::savePage(env, showID, fullEpisodes, seasonNumber, page,
                                              r.value().hasMore, sort, std::move(r.value().videos),
                                              std::move(r.value().images),
                                              [onSuccess, onFailure](Result<std::optional<Page>> saved) {
                                                  // The save can succeed and still yield no page, so
                                                  // both are checked before the value is used.
                                                  if (saved.ok() && saved.value())
                                                      onSuccess(*saved.value());
                                                  else
                                                      onFailure(dataModelError.makeError(
                                                          "Unable to persist video page data"));
                                              });
                      }));
}

// Reads only the store and starts no fetch. If no pages are stored, the result is incomplete, with
// no timestamps and a page count of 0.
CachedData<Video> cachedVideosForShow(ContentEnvironment& env, const Show& show,
                                      std::optional<int> seasonNumber, bool fullEpisodes,
                                      std::optional<bool> newestFirst) {
    LOG_VERBOSE("using cache purge time: " + std::to_string(env.settings().cacheExpireSeconds));
    CachedData<Video> out;
    // A show without an id can have no pages, so the empty list is reported as complete.
    if (!show.id) {
        out.isComplete = true;
        return out;
    }
    // One season (or none), one order, in page order: the list the show page will extend.
    auto pages = PageStore::cachedPages(env, *show.id, fullEpisodes, seasonNumber, std::nullopt,
                                        pageSort(show, newestFirst));
    // The order matters beyond the sequence of videos, because the loop takes isComplete from the
    // last page it visits. A page without a number counts as 0 and comes first.
    std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) {
        return a.pageNumber.value_or(0) < b.pageNumber.value_or(0);
    });
    // One time is used for all pages, so every video is judged viewable or not at the same moment.
    const double now = env.now();
    for (const Page& page : pages) {
        auto videos = env.records().store().read<std::vector<Video>>(
            [&](Context& c) { return c.memberRecords<Video>(Page::videos(), page.row); });
        // A page whose members can't be read adds no videos, but its timestamp and completeness
        // still count below.
        if (videos.ok())
            for (auto& v : videos.value())
                if (v.viewable(now))
                    out.data.push_back(std::move(v));
        // Each turn overwrites the value, so the highest page decides. An unknown hasNextPage does
        // not equal false, so the list then counts as incomplete.
        out.isComplete = page.hasNextPage == false;
        if (page.pageNumber == 1)
            out.firstPageTimestamp = page.timestamp.value_or(0);
        // Keeps the smallest timestamp seen. With page 1 stored at 500 and page 2 at 300,
        // firstPageTimestamp is 500 and oldestPageTimestamp 300. A page without a timestamp counts
        // as 0 and so becomes the oldest.
        const double stamp = page.timestamp.value_or(0);
        if (!out.oldestPageTimestamp || stamp < *out.oldestPageTimestamp)
            out.oldestPageTimestamp = stamp;
    }
    // Counts stored pages, even those whose videos were all left out as not viewable, so it can't
    // be worked out from the size of data.
    out.numberOfPagesCached = static_cast<int>(pages.size());
    return out;
}

} // namespace VideoLoader

namespace PageStore {

// A missing kind, page number or order adds no condition and so matches any value, unlike a
// missing season. Show s1 with full episodes, no season, no page number and newestFirst gives four
// conditions and matches every page number of that all-seasons list.
Filter filters(const std::string& showID, std::optional<bool> fullEpisodes, std::optional<int> seasonNumber,
               std::optional<int> pageNumber, std::optional<std::string> sort) {
    Filter f = Filter::of<Page>().eq("showID", showID);
    if (fullEpisodes)
        f.eq("fullEpisodes", std::int64_t(*fullEpisodes ? 1 : 0));
    // An all-seasons list is its own list: it never matches, or overwrites, one season's pages.
    if (seasonNumber)
        f.eq("seasonNumber", std::int64_t(*seasonNumber));
    else
        f.isNull("seasonNumber");
    if (pageNumber)
        f.eq("pageNumber", std::int64_t(*pageNumber));
    if (sort)
        f.eq("sort", *sort);
    return f;
}

// Passes the result on in the order the store returns it; a caller that needs page order has to
// sort, as cachedVideosForShow does.
std::vector<Page> cachedPages(ContentEnvironment& env, const std::string& showID,
                              std::optional<bool> fullEpisodes, std::optional<int> seasonNumber,
                              std::optional<int> pageNumber, std::optional<std::string> sort,
                              bool expirable) {
    return env.records().read<Page>(filters(showID, fullEpisodes, seasonNumber, pageNumber, std::move(sort)),
                                    std::nullopt, expirable);
}

// All parts of the key except the season are always given, so the filter describes one page, and
// saving that page again replaces its contents.
void savePage(ContentEnvironment& env, const std::string& showID, bool fullEpisodes,
              std::optional<int> seasonNumber, int pageNumber, bool hasNextPage, const std::string& sort,
              std::vector<VideoDTO> videos, ById<ImageDTO> images,
              std::function<void(Result<std::optional<Page>>)> done) {
    // The DTOs are shared because the callback below copies what it captures; only the pointer is
    // copied, and the data lives until the save is done.
    auto dtos = std::make_shared<std::pair<std::vector<VideoDTO>, ById<ImageDTO>>>(std::move(videos),
                                                                                   std::move(images));
    const BuildContext b = env.buildContext();
    env.records().save<Page>(
        filters(showID, fullEpisodes, seasonNumber, pageNumber, sort), false,
        [=](Page& page, Context& c) {
            // The key fields are written with the values the filter used, so the next lookup finds
            // this page.
            page.showID = showID;
            page.fullEpisodes = fullEpisodes;
            page.pageNumber = pageNumber;
            // Leaving the season unset keeps the page in the all-seasons list, which filters
            // recognises by the null.
            if (seasonNumber)
                page.seasonNumber = *seasonNumber;
            page.sort = sort;
            // This is the time of the build context, taken before the save was requested, not the
            // time the save runs.
            page.timestamp = b.now;
            page.hasNextPage = hasNextPage;
            // Looked up once for the whole page. If the show is not stored, the page is still
            // saved, but its videos get no show link.
            auto show = c.first<Show>(Filter::of<Show>().eq("id", showID));
            std::vector<RowId> members;
            for (const auto& dto : dtos->first)
                if (auto v = build::video(c, dto, &dtos->second, nullptr, b)) {
                    // No shows are passed to the builder, so the link is set here by row. The
                    // update then writes the changed record back.
                    v->show = show ? std::optional(show->row) : std::nullopt;
                    c.update(*v);
                    members.push_back(v->row);
                }
            // Set after the loop, so the page lists its videos in the order of the answer, without
            // those that could not be built.
            c.setMembers(Page::videos(), page.row, members);
        },
        std::move(done), &env);
}

} // namespace PageStore
} // namespace ostrel
