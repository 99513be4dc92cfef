/*
 * Keeps timestamped snapshots of the latest videos from a collection's shows. A request goes
 * through CachedLoad, which is given a way to read the newest stored snapshot and a way to refresh
 * it. A refresh gets the collection's shows unless the caller supplied them, picks the eligible
 * ones, asks for their videos and saves the answer as a snapshot. Its result or error is submitted
 * to videoCollectionQueue under the request's key, and the handler then reads the member videos
 * from the main context.
 */
#include "content/load/VideoCollections.h"

#include "content/build/RecordBuilders.h"
#include "content/load/CachedLoad.h"
#include "foundation/ErrorDefinitions.h"

namespace ostrel::VideoCollections {

using AllErrorDefinitions::dataModelError;
using AllErrorDefinitions::serviceAPIError;

// Leaves the timestamp out, so it matches every snapshot of the name, range and kind. Callers
// either add a timestamp to reach one snapshot or sort by it to get the newest.
Filter filters(const std::string& name, int range, bool isFullEpisodes) {
    return Filter::of<VideoCollection>()
        .eq("name", name)
        .eq("range", std::int64_t(range))
        .eq("isFullEpisodes", std::int64_t(isFullEpisodes ? 1 : 0));
}

// Writes the name, range, kind and timestamp that the lookups filter on, so the values passed here
// must equal those in the filter that found or made the record.
void configure(Context& c, VideoCollection& collection, const CollectionDTO& dto, int range,
               bool isFullEpisodes, double timestamp, const std::vector<VideoDTO>& videos,
               const ById<ImageDTO>* images, const ById<ShowDTO>* shows, const BuildContext& b) {
    collection.id = dto.id;
    collection.name = dto.name;
    collection.range = range;
    collection.isFullEpisodes = isFullEpisodes;
    collection.timestamp = timestamp;
    collection.displayTitle = dto.displayTitle;
    collection.displaySubtitle = dto.displaySubtitle;
    collection.tagline = dto.tagline;
    // A poster that can't be built leaves the one already on the record in place.
    if (auto poster = build::posterImage(c, dto, b))
        collection.posterImage = poster;
    // Members keep the order of the DTOs, and a video that can't be built is skipped: three DTOs
    // with a bad second one give the rows of the first and third.
    std::vector<RowId> rows;
    for (const auto& v : videos)
        if (auto video = build::video(c, v, images, shows, b))
            rows.push_back(video->row);
    c.setMembers(VideoCollection::videos(), collection.row, rows);
}

// Works directly in the given context. The timestamp is part of the lookup, so the same four key
// values find the same record again, while another timestamp makes a separate snapshot.
VideoCollection model(Context& c, const CollectionDTO& dto, int range, bool isFullEpisodes, double timestamp,
                      const std::vector<VideoDTO>& videos, const ById<ImageDTO>* images,
                      const ById<ShowDTO>* shows, const BuildContext& b) {
    return findOrCreate<VideoCollection>(
        c, filters(dto.name, range, isFullEpisodes).eq("timestamp", timestamp), false, false,
        [&](VideoCollection& v, Context& cc) {
            configure(cc, v, dto, range, isFullEpisodes, timestamp, videos, images, shows, b);
        });
}

std::optional<VideoCollection> newestCollection(Context& c, const std::string& name, int range,
                                                bool isFullEpisodes) {
    return c.first<VideoCollection>(filters(name, range, isFullEpisodes), Sort{"timestamp", false});
}

std::vector<Video> videos(Context& c, const VideoCollection& collection) {
    return c.memberRecords<Video>(VideoCollection::videos(), collection.row);
}

namespace {

/// One refresh of a collection's latest videos: the collection's shows, their videos, then the store.
struct LatestVideos {
    ContentEnvironment* e;
    ModelRequest key;
    std::string name;
    int range = 0;
    bool isFullEpisodes = false;
    std::function<CollectionDTO(CollectionDTO)> beforeCreate;

    void fail(AppError error) const {
        e->videoCollectionQueue.submitResponse(key, std::nullopt, std::move(error));
    }

    // The hook runs before the filter is built, so the snapshot is keyed by the name the hook
    // returns. The stored lookup uses the name the request began with, so a hook has to keep the
    // name for its snapshots to be found again.
    void store(CollectionDTO dto, VideosWithIncludes answer) const {
        if (beforeCreate)
            dto = beforeCreate(std::move(dto));
        // Shared ownership keeps the DTOs alive until the save has run, without copying them along
        // with the callback.
        auto data =
            std::make_shared<std::pair<CollectionDTO, VideosWithIncludes>>(std::move(dto), std::move(answer));
        const BuildContext b = e->buildContext();
        // One reading of the clock serves both the filter and configure. Reading it twice could
        // give the record a timestamp other than the one it was looked up by.
        const double t = e->now();
        e->records().save<VideoCollection>(
            filters(data->first.name, range, isFullEpisodes).eq("timestamp", t), false,
            [data, range = range, isFullEpisodes = isFullEpisodes, t, b](VideoCollection& v, Context& c) {
                configure(c, v, data->first, range, isFullEpisodes, t, data->second.videos,
                          &data->second.images, &data->second.shows, b);
            },
            [self = *this](Result<std::optional<VideoCollection>> saved) {
                if (!saved.ok() || !saved.value())
                    return self.fail(
                        dataModelError.makeError("Unable to save videos for collection: " + self.name));
                LOG_INFO("returning fresh VideoCollection");
                // The timestamp can be dereferenced because configure has just set it. The cast
                // drops the fraction, so 1500.75 is reported as 1500.
                self.e->videoCollectionQueue.submitResponse(
                    self.key,
                    ResponseData<VideoCollection>{saved.value(), saved.value(), true, true,
                                                  static_cast<std::int64_t>(*saved.value()->timestamp)});
            },
            e);
    }

    /// The collection's shows that the TV front end offers.
    std::optional<std::vector<ShowDTO>> candidates(const CollectionDTO& dto,
                                                   const ById<ShowDTO>& showDTOs) const {
        const auto ids = dto.showIds();
        if (!ids) {
            fail(serviceAPIError.makeError("There were no showIDs in the collection: " + name));
            return std::nullopt;
        }
        std::vector<ShowDTO> out;
        for (const auto& [id, show] : showDTOs)
            if (std::find(ids->begin(), ids->end(), id) != ids->end() && show.frontends &&
                std::find(show.frontends->begin(), show.frontends->end(), "tv") != show.frontends->end())
                out.push_back(show);
        if (out.empty()) {
            fail(serviceAPIError.makeError("No videos returned for collection: " + name));
            return std::nullopt;
        }
        return out;
    }

    // The collection is copied into the callback, as the reference may not last until the videos
    // arrive.
    void fetch(const CollectionDTO& dto, const std::optional<ById<ShowDTO>>& showDTOs) const {
        if (!showDTOs)
            return fail(serviceAPIError.makeError(
                "No shows were available to fetch episodes for collection: " + name));
        auto shows = candidates(dto, *showDTOs);
        if (!shows)
            return;
        e->services().videos->getVideosFromShows(
            *shows, range, isFullEpisodes,
            e->lifetime().bind([self = *this, dto](Result<VideosWithIncludes> r) {
                if (!r.ok())
                    return self.fail(serviceAPIError.makeError(std::nullopt, {}, r.error()));
                self.store(dto, std::move(r).value());
            }));
    }

    // Shows supplied by the caller save a request. An empty map still counts as supplied: nothing
    // is fetched in its place, and candidates ends the refresh with an error.
    void refresh(const CollectionDTO& collection, const std::optional<ById<ShowDTO>>& shows) const {
        if (shows)
            return fetch(collection, shows);
        e->services().shows->getShowsFromCollectionByName(
            collection.name, e->lifetime().bind([self = *this, collection](Result<NamedCollectionShows> r) {
                if (!r.ok())
                    return self.fail(serviceAPIError.makeError(std::nullopt, {}, r.error()));
                self.fetch(collection, r.value().shows);
            }));
    }

    // Returns the snapshot along with its time in full precision; the response itself carries
    // whole seconds. A snapshot without a timestamp reports 0.
    std::optional<std::pair<ResponseData<VideoCollection>, double>> stored() const {
        auto copy = e->records().readFirst<VideoCollection>(filters(name, range, isFullEpisodes),
                                                            Sort{"timestamp", false}, true);
        if (!copy)
            return std::nullopt;
        ResponseData<VideoCollection> r{std::nullopt, *copy, false, true,
                                        static_cast<std::int64_t>(copy->timestamp.value_or(0))};
        return std::pair{r, copy->timestamp.value_or(0)};
    }
};

} // namespace

void latestVideosFromShowsFromCollection(ContentEnvironment& env, const CollectionDTO& collection, int range,
                                         bool isFullEpisodes, std::optional<ById<ShowDTO>> shows,
                                         std::function<CollectionDTO(CollectionDTO)> beforeCreate,
                                         std::function<void(std::vector<Video>)> onSuccess,
                                         std::function<void(const AppError&)> onFailure) {
    const std::string name = collection.name;
    // The key holds the same three values as filters. The shows and the hook are not in it, so
    // requests that differ only in those have equal keys.
    const ModelRequest key{
        "VideoCollection",
        "latestVideosFromShowsFromCollection(_:range:videoTypeIsFullEpisode:shows:appContext:"
        "collectionBeforeCreateHook:onSuccess:onFailure:)",
        {name, std::int64_t(range), isFullEpisodes}};
    auto* e = &env;
    auto handler = std::make_shared<ResponseHandler<VideoCollection>>(
        [e, onSuccess](const ResponseData<VideoCollection>& r) {
            onSuccess(r.all ? videos(e->records().store().mainContext(), *r.all) : std::vector<Video>{});
        },
        onFailure);
    // The load gets the same key as CachedLoad below, so what a refresh submits belongs to this
    // request.
    const LatestVideos load{e, key, name, range, isFullEpisodes, std::move(beforeCreate)};
    // The age limit and the clock are passed as functions, so they are read when CachedLoad asks
    // for them. The collection and shows are copied for a refresh that may run after this call has
    // returned.
    CachedLoad<VideoCollection>{env.videoCollectionQueue,
                                key,
                                "VideoCollection",
                                [load] { return load.stored(); },
                                [e] { return e->settings().cacheRefreshSeconds; },
                                [e] { return e->now(); },
                                [load, collection, shows] { load.refresh(collection, shows); }}
        .run(handler);
}

} // namespace ostrel::VideoCollections
