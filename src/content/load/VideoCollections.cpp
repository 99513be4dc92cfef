#include "content/load/VideoCollections.h"

#include "content/build/RecordBuilders.h"
#include "content/load/CachedLoad.h"
#include "foundation/ErrorDefinitions.h"

namespace ostrel::VideoCollections {

using AllErrorDefinitions::dataModelError;
using AllErrorDefinitions::serviceAPIError;

Filter filters(const std::string& name, int range, bool isFullEpisodes) {
    return Filter::of<VideoCollection>()
        .eq("name", name)
        .eq("range", std::int64_t(range))
        .eq("isFullEpisodes", std::int64_t(isFullEpisodes ? 1 : 0));
}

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
    if (auto poster = build::posterImage(c, dto, b))
        collection.posterImage = poster;
    std::vector<RowId> rows;
    for (const auto& v : videos)
        if (auto video = build::video(c, v, images, shows, b))
            rows.push_back(video->row);
    c.setMembers(VideoCollection::videos(), collection.row, rows);
}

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

void latestVideosFromShowsFromCollection(ContentEnvironment& env, const CollectionDTO& collection, int range,
                                         bool isFullEpisodes, std::optional<ById<ShowDTO>> shows,
                                         std::function<CollectionDTO(CollectionDTO)> beforeCreate,
                                         std::function<void(std::vector<Video>)> onSuccess,
                                         std::function<void(const AppError&)> onFailure) {
    const std::string name = collection.name;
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
    auto fail = [e, key](AppError error) {
        e->videoCollectionQueue.submitResponse(key, std::nullopt, std::move(error));
    };
    auto store = [e, key, range, isFullEpisodes, beforeCreate, name, fail](CollectionDTO dto,
                                                                           VideosWithIncludes answer) {
        if (beforeCreate)
            dto = beforeCreate(std::move(dto));
        auto data =
            std::make_shared<std::pair<CollectionDTO, VideosWithIncludes>>(std::move(dto), std::move(answer));
        const BuildContext b = e->buildContext();
        const double t = e->now();
        e->records().save<VideoCollection>(
            filters(data->first.name, range, isFullEpisodes).eq("timestamp", t), false,
            [data, range, isFullEpisodes, t, b](VideoCollection& v, Context& c) {
                configure(c, v, data->first, range, isFullEpisodes, t, data->second.videos,
                          &data->second.images, &data->second.shows, b);
            },
            [e, key, name, fail](Result<std::optional<VideoCollection>> saved) {
                if (!saved.ok() || !saved.value())
                    return fail(dataModelError.makeError("Unable to save videos for collection: " + name));
                LOG_INFO("returning fresh VideoCollection");
                e->videoCollectionQueue.submitResponse(
                    key, ResponseData<VideoCollection>{saved.value(), saved.value(), true, true,
                                                       static_cast<std::int64_t>(*saved.value()->timestamp)});
            },
            e);
    };
    auto fetch = [e, range, isFullEpisodes, name, fail, store](CollectionDTO dto,
                                                               const std::optional<ById<ShowDTO>>& showDTOs) {
        if (!showDTOs)
            return fail(serviceAPIError.makeError(
                "No shows were available to fetch episodes for collection: " + name));
        const auto ids = dto.showIds();
        if (!ids)
            return fail(serviceAPIError.makeError("There were no showIDs in the collection: " + name));
        std::vector<ShowDTO> candidates;
        for (const auto& [id, show] : *showDTOs)
            if (std::find(ids->begin(), ids->end(), id) != ids->end() && show.frontends &&
                std::find(show.frontends->begin(), show.frontends->end(), "tv") != show.frontends->end())
                candidates.push_back(show);
        if (candidates.empty())
            return fail(serviceAPIError.makeError("No videos returned for collection: " + name));
        e->services().videos->getVideosFromShows(
            candidates, range, isFullEpisodes,
            e->lifetime().bind([dto, fail, store](Result<VideosWithIncludes> r) {
                if (!r.ok())
                    return fail(serviceAPIError.makeError(std::nullopt, {}, r.error()));
                store(dto, std::move(r).value());
            }));
    };
    CachedLoad<VideoCollection>{
        env.videoCollectionQueue,
        key,
        "VideoCollection",
        [e, name, range,
         isFullEpisodes]() -> std::optional<std::pair<ResponseData<VideoCollection>, double>> {
            auto copy = e->records().readFirst<VideoCollection>(filters(name, range, isFullEpisodes),
                                                                Sort{"timestamp", false}, true);
            if (!copy)
                return std::nullopt;
            ResponseData<VideoCollection> r{std::nullopt, *copy, false, true,
                                            static_cast<std::int64_t>(copy->timestamp.value_or(0))};
            return std::pair{r, copy->timestamp.value_or(0)};
        },
        [e] { return e->settings().cacheRefreshSeconds; },
        [e] { return e->now(); },
        [e, collection, shows, fetch, fail] {
            if (shows)
                return fetch(collection, shows);
            e->services().shows->getShowsFromCollectionByName(
                collection.name,
                e->lifetime().bind([collection, fetch, fail](Result<NamedCollectionShows> r) {
                    if (!r.ok())
                        return fail(serviceAPIError.makeError(std::nullopt, {}, r.error()));
                    fetch(collection, r.value().shows);
                }));
        }}
        .run(handler);
}

} // namespace ostrel::VideoCollections
