/*
 * Loads a named list whose children are collections of shows, videos or slides, and keeps it in
 * the store. A refresh sorts the children by how they must be loaded, waits for the latest-videos
 * loads that some of them need, then saves one member record for each loadable child. Members of
 * one save share a timestamp, and `cached` uses it to pick out the newest save.
 * `queueCollectionsLoad` joins both ways: it answers from the stored members when there are some
 * and refreshes them when they are missing or old.
 */
#include "content/load/CollectionsOfCollections.h"

#include "content/load/CachedLoad.h"
#include "content/load/ShowCollections.h"
#include "content/load/Slides.h"
#include "content/load/VideoCollections.h"
#include "foundation/ErrorDefinitions.h"

namespace ostrel {

using AllErrorDefinitions::dataModelError;
using AllErrorDefinitions::serviceAPIError;

// The name is searched for a substring, case-sensitively, and the order of the tests matters: a
// shows collection whose name has both words loads as episodes. So `home-latest-clips` with
// element type `shows` loads as clips, a shows collection with neither word as a plain show
// collection, and a slides collection without `dynamic` is unloadable.
CollectionLoadDisposition dispositionOf(const CollectionDTO& dto) {
    auto has = [&](const char* word) { return dto.name.find(word) != std::string::npos; };
    if (dto.elementType == "shows") {
        if (has("latest-episodes"))
            return CollectionLoadDisposition::loadAsLatestFullEpisodesFromShowCollection;
        if (has("latest-clips"))
            return CollectionLoadDisposition::loadAsLatestClipsFromShowCollection;
        return CollectionLoadDisposition::loadAsShowCollection;
    }
    if (dto.elementType == "videos")
        return CollectionLoadDisposition::loadAsAutoDetectionRequiredVideoCollection;
    if (dto.elementType == "slides" && has("dynamic"))
        return CollectionLoadDisposition::loadAsSlides;
    return CollectionLoadDisposition::unloadable;
}

// The switch has no default, so a compiler can warn when a new enumerator is not handled; a value
// without its own return ends in the last line.
std::string_view caseName(CollectionLoadDisposition d) {
    switch (d) {
    case CollectionLoadDisposition::loadAsLatestFullEpisodesFromShowCollection:
        return "loadAsLatestFullEpisodesFromShowCollection";
    case CollectionLoadDisposition::loadAsLatestClipsFromShowCollection:
        return "loadAsLatestClipsFromShowCollection";
    case CollectionLoadDisposition::loadAsShowCollection:
        return "loadAsShowCollection";
    case CollectionLoadDisposition::loadAsAutoDetectionRequiredVideoCollection:
        return "loadAsAutoDetectionRequiredVideoCollection";
    case CollectionLoadDisposition::loadAsSlides:
        return "loadAsSlides";
    case CollectionLoadDisposition::unloadable:
        break;
    }
    return "unloadable";
}

// The timestamp is read from the member, because the parameter has been moved from by then; this
// needs `m_collections` to be declared before `m_timestamp`. It is 0 for an empty list or a first
// member without a timestamp.
CollectionsSnapshot::CollectionsSnapshot(std::vector<Collection> collections)
    : m_collections(std::move(collections))
    , m_timestamp(m_collections.empty() ? 0 : m_collections.front().timestamp.value_or(0)) {}

// The elements are counted in the store at the time of the call, so the answer can differ from one
// call to the next on the same snapshot. One linked collection with elements is enough to keep a
// member, and the order is preserved.
std::vector<Collection> CollectionsSnapshot::nonEmptyCollections(Context& c) const {
    std::vector<Collection> out;
    for (const auto& m : m_collections) {
        const bool filled =
            (m.videoCollection && c.memberCount(VideoCollection::videos(), *m.videoCollection) > 0) ||
            (m.showCollection && c.memberCount(ShowCollection::allShows(), *m.showCollection) > 0) ||
            (m.slideCollection && c.memberCount(SlideCollection::slides(), *m.slideCollection) > 0);
        if (filled)
            out.push_back(m);
        else
            LOG_WARNING("Collection " + m.name(c).value_or("<unknown>") + " of type " + m.type.value_or("") +
                        " has no elements. Discarding.");
    }
    return out;
}

namespace CollectionsOfCollections {

namespace {

// One loadable child on its way through a refresh. `error` is set when its latest-videos load
// fails and stops the whole save.
struct LoadContext {
    CollectionLoadDisposition disposition;
    CollectionDTO collectionDTO;
    bool videoCollectionLoaded = false;
    std::optional<AppError> error;
};

// Copies the resources that the relationship names, in its order. Ids that were not included are
// skipped, so the result can be shorter than the relationship, or empty.
template <typename T> std::vector<T> related(const CollectionDTO& dto, const char* name, const ById<T>& all) {
    std::vector<T> out;
    if (!dto.relationships)
        return out;
    if (auto it = dto.relationships->find(name); it != dto.relationships->end())
        for (const auto& datum : it->second.data)
            if (auto found = all.find(datum.id); found != all.end())
                out.push_back(found->second);
    return out;
}

// Fills one member and builds or finds the collection it links to, inside the write that `save`
// queued. The disposition decides which of the three links is set.
void configureMember(Context& c, Collection& member, const std::string& root, const LoadContext& load,
                     std::int64_t ordinal, double timestamp, const ostrel::CollectionOfCollections& answer,
                     const BuildContext& b) {
    const CollectionDTO& dto = load.collectionDTO;
    member.id = dto.id;
    member.parentName = root;
    member.type = dto.elementType;
    member.ordinal = ordinal;
    member.timestamp = timestamp;
    switch (load.disposition) {
    case CollectionLoadDisposition::loadAsLatestFullEpisodesFromShowCollection:
    case CollectionLoadDisposition::loadAsLatestClipsFromShowCollection: {
        // The document says `shows` for these children, but what the member holds is the videos
        // taken from those shows.
        member.type = "videos";
        const bool full =
            load.disposition == CollectionLoadDisposition::loadAsLatestFullEpisodesFromShowCollection;
        // The collection was stored by the latest-videos load that `loadCollections` waited for,
        // and is found again by name, item count and kind, which must match what was passed there.
        // If it is not found, the member is still saved, without a new link.
        if (auto stored = VideoCollections::newestCollection(c, dto.name, kDefaultCollectionItemCount, full))
            member.videoCollection = stored->row;
        else
            LOG_WARNING("Failed to locate cached copy of video collection by name " + dto.name +
                        ".  This should have just been retrieved by an API call so it should have been in "
                        "the cache.");
        break;
    }
    case CollectionLoadDisposition::loadAsShowCollection:
        member.showCollection =
            ShowCollections::model(c, dto, timestamp, true, related(dto, "shows", answer.shows),
                                   &answer.images, &answer.tvosProperties, b)
                .row;
        break;
    case CollectionLoadDisposition::loadAsAutoDetectionRequiredVideoCollection: {
        const auto videos = related(dto, "videos", answer.videos);
        // The first included video decides for the whole collection: a clip followed by a full
        // episode counts as clips, and so does an empty list.
        const bool full = !videos.empty() && videos.front().isFullEpisode();
        member.videoCollection = VideoCollections::model(c, dto, kDefaultCollectionItemCount, full, timestamp,
                                                         videos, &answer.images, &answer.shows, b)
                                     .row;
        break;
    }
    case CollectionLoadDisposition::loadAsSlides:
        member.type = "slides";
        member.slideCollection =
            Slides::model(c, dto, {&answer.slides, &answer.iosSlides, &answer.images, &answer.shows}, b).row;
        break;
    case CollectionLoadDisposition::unloadable:
        break;
    }
}

void save(ContentEnvironment& env, const std::string& name,
          std::shared_ptr<std::vector<LoadContext>> contexts,
          std::shared_ptr<ostrel::CollectionOfCollections> answer,
          std::function<void(CollectionsPointer)> onSuccess, std::function<void(const AppError&)> onFailure) {
    // Read once, so that all members of this save get exactly the same timestamp; `cached`
    // compares it for equality.
    const double t = env.now();
    const BuildContext b = env.buildContext();
    // Counts the members as they are configured, giving 0, 1, 2 and so on. It sits behind a
    // pointer because the lambda below is not mutable and could not change a captured copy.
    auto ordinal = std::make_shared<std::int64_t>(0);
    env.records().saveAll<Collection, LoadContext>(
        *contexts,
        [t, name](const LoadContext& l) {
            // The timestamp is part of the key, so a later refresh creates new members beside the
            // older ones instead of rewriting them. The parent name keeps apart the same child
            // listed under two parents.
            return Filter::of<Collection>()
                .eq("timestamp", t)
                .eq("id", l.collectionDTO.id)
                .eq("parentName", name);
        },
        [name, t, answer, b, ordinal](const LoadContext& l, Collection& member, Context& c) {
            configureMember(c, member, name, l, (*ordinal)++, t, *answer, b);
        },
        [contexts, onSuccess, onFailure](Result<std::vector<Collection>> saved) {
            LOG_DEBUG("saveCompletion");
            // With no loadable children there was nothing to save, so the load ends in success
            // with an empty snapshot whatever the result says.
            if (!saved.ok() && !contexts->empty()) {
                onFailure(dataModelError.makeError(std::nullopt, {}, saved.error()));
                return;
            }
            auto members = saved.ok() ? std::move(saved).value() : std::vector<Collection>{};
            // The snapshot's order comes from the ordinals and does not depend on the order in
            // which the save returns its records.
            std::stable_sort(members.begin(), members.end(), [](const Collection& a, const Collection& b) {
                return a.ordinal.value_or(0) < b.ordinal.value_or(0);
            });
            onSuccess(std::make_shared<CollectionsSnapshot>(std::move(members)));
        },
        &env);
}

} // namespace

void loadCollections(ContentEnvironment& env, const std::string& name,
                     std::function<void(CollectionsPointer)> onSuccess,
                     std::function<void(const AppError&)> onFailure) {
    env.services().collections->getCollectionOfCollections(
        name, 50,
        env.lifetime().bind([&env, name, onSuccess, onFailure](Result<ostrel::CollectionOfCollections> r) {
            if (!r.ok()) {
                onFailure(
                    serviceAPIError.makeError("Unable to load a collection of collectons", {}, r.error()));
                return;
            }
            auto answer = std::make_shared<ostrel::CollectionOfCollections>(std::move(r).value());
            auto contexts = std::make_shared<std::vector<LoadContext>>();
            for (const auto& dto : answer->children) {
                LoadContext l{dispositionOf(dto), dto};
                // A child that cannot be loaded is dropped with a log line; the others still load.
                if (l.disposition == CollectionLoadDisposition::unloadable) {
                    LOG_ERROR("Unable to determine how to load collection with id=" + dto.id + ",name=" +
                              dto.name + ",element type=" + dto.elementType + ".  Discarding collection.");
                    continue;
                }
                LOG_DEBUG("collection name: " + dto.name +
                          " load disposition: " + std::string(caseName(l.disposition)));
                contexts->push_back(std::move(l));
            }
            // The members are stored once every latest-videos load they need has ended.
            auto waiting = std::make_shared<int>(1);
            // The count starts at 1 for the loop below, so loads that answer at once cannot bring
            // it to 0 before the rest have started. With two such loads it rises to 3, the closing
            // `leave()` makes it 2, and the two answers make it 0. It is a plain int, so the
            // answers must come on the thread that runs the loop.
            auto leave = [&env, name, contexts, answer, waiting, onSuccess, onFailure] {
                if (--*waiting > 0)
                    return;
                // Errors are examined only when all loads have ended, so the caller gets one
                // answer: the first error in the document's order, and then nothing is saved.
                for (const auto& l : *contexts)
                    if (l.error) {
                        onFailure(*l.error);
                        return;
                    }
                save(env, name, contexts, answer, onSuccess, onFailure);
            };
            for (size_t i = 0; i < contexts->size(); ++i) {
                // This reference serves the loop only. The callbacks keep the shared vector and
                // the index instead, which stay valid because no element is added after this
                // point.
                auto& l = (*contexts)[i];
                const bool full =
                    l.disposition == CollectionLoadDisposition::loadAsLatestFullEpisodesFromShowCollection;
                if (!full && l.disposition != CollectionLoadDisposition::loadAsLatestClipsFromShowCollection)
                    continue;
                ++*waiting;
                const auto poster = l.collectionDTO.posterImageDTO;
                // The hook puts the child's own poster image on the collection it is given before
                // handing it back.
                VideoCollections::latestVideosFromShowsFromCollection(
                    env, l.collectionDTO, kDefaultCollectionItemCount, full, answer->shows,
                    [poster](CollectionDTO dto) {
                        dto.posterImageDTO = poster;
                        return dto;
                    },
                    [contexts, i, leave](std::vector<Video>) {
                        (*contexts)[i].videoCollectionLoaded = true;
                        leave();
                    },
                    [contexts, i, leave](const AppError& error) {
                        (*contexts)[i].error = error;
                        leave();
                    });
            }
            // Gives back the loop's own count. When no child needed a latest-videos load, this
            // call starts the save.
            leave();
        }));
}

// Returns the members of the newest save only. With timestamps 200, 200 and 100 the first two are
// kept and the third, left from an earlier refresh, is ignored. They are then put in order by
// ordinal, a missing one counting as 0.
std::optional<CollectionsSnapshot> cached(ContentEnvironment& env, const std::string& name) {
    auto members = env.records().read<Collection>(Filter::of<Collection>().eq("parentName", name),
                                                  Sort{"timestamp", false}, true);
    if (members.empty())
        return std::nullopt;
    const auto newest = members.front().timestamp;
    std::vector<Collection> kept;
    for (auto& m : members)
        if (m.timestamp == newest)
            kept.push_back(std::move(m));
    std::stable_sort(kept.begin(), kept.end(), [](const Collection& a, const Collection& b) {
        return a.ordinal.value_or(0) < b.ordinal.value_or(0);
    });
    return CollectionsSnapshot(std::move(kept));
}

// A caller served from the store hears only that copy: a refresh started behind it renews the
// store for later callers, since `answersAgainWhenRefreshed` is left false.
void queueCollectionsLoad(ContentEnvironment& env, const std::string& name,
                          std::function<void(CollectionsPointer)> onSuccess,
                          std::function<void(const AppError&)> onFailure) {
    const ModelRequest key{"CollectionOfCollections",
                           "queueCollectionsLoad(collectionName:appContext:onSuccess:onFailure:)",
                           {name}};
    // Both the optional and the pointer inside it must be set; a response without a snapshot is
    // reported as an error, so `onSuccess` can rely on a pointer that is not null.
    auto handler = std::make_shared<ResponseHandler<CollectionsPointer>>(
        [onSuccess, onFailure](const ResponseData<CollectionsPointer>& r) {
            if (r.all && *r.all)
                onSuccess(*r.all);
            else
                onFailure(dataModelError.makeError("Unexpected nil result in callback"));
        },
        onFailure);
    // The callbacks below can run after this function has returned, so they hold the environment's
    // address, and the environment must outlive them.
    auto* e = &env;
    CachedLoad<CollectionsPointer>{
        env.collectionOfCollectionsQueue,
        key,
        "CollectionOfCollections for name " + name,
        [e, name]() -> std::optional<std::pair<ResponseData<CollectionsPointer>, double>> {
            auto snapshot = cached(*e, name);
            if (!snapshot || snapshot->collections().empty())
                return std::nullopt;
            auto pointer = std::make_shared<const CollectionsSnapshot>(*snapshot);
            // `CachedLoad` cuts this time and the current one to whole seconds before subtracting.
            // Stored at 100.9 and read at 160.2, the copy is 60 seconds old, and a refresh age of
            // 60 already triggers the refresh.
            const double t = snapshot->timestampSnapshotFromFirstCollection();
            return std::pair{ResponseData<CollectionsPointer>{std::nullopt, pointer, false, true,
                                                              static_cast<std::int64_t>(t)},
                             t};
        },
        [e] { return e->settings().cacheRefreshSeconds; },
        [e] { return e->now(); },
        [e, key, name] {
            LOG_DEBUG("Requesting CollectionOfCollections data from end point for collection " + name);
            // `loadCollections` ends in one of the two callbacks, and each submits once under the
            // same key. Without that submission the queued load would not end.
            loadCollections(
                *e, name,
                [e, key, name](CollectionsPointer value) {
                    LOG_DEBUG("Received CollectionOfCollections data from end point for collection " + name);
                    e->collectionOfCollectionsQueue.submitResponse(
                        key, ResponseData<CollectionsPointer>{
                                 std::nullopt, value, true, true,
                                 static_cast<std::int64_t>(value->timestampSnapshotFromFirstCollection())});
                },
                [e, key, name](const AppError& error) {
                    LOG_DEBUG("Error from end point for CollectionOfCollections request for " + name + ":  " +
                              error.description());
                    e->collectionOfCollectionsQueue.submitResponse(key, std::nullopt, error);
                });
        }}
        .run(handler);
}

} // namespace CollectionsOfCollections
} // namespace ostrel
