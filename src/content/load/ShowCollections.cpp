#include "content/load/ShowCollections.h"

#include "content/build/RecordBuilders.h"
#include "content/load/CachedLoad.h"
#include "foundation/ErrorDefinitions.h"

#include <algorithm>
#include <unordered_map>

namespace ostrel::ShowCollections {

using AllErrorDefinitions::dataModelError;
using AllErrorDefinitions::serviceAPIError;

void configure(Context& c, ShowCollection& collection, double timestamp, bool isComplete,
               const CollectionDTO& dto, const std::vector<ShowDTO>& shows, const ById<ImageDTO>* images,
               const ById<TVOSPropertiesDTO>* tvosProperties, const BuildContext& b, bool replaceAll) {
    collection.id = dto.id;
    collection.timestamp = timestamp;
    collection.isComplete = isComplete;
    collection.name = dto.name;
    collection.displayTitle = dto.displayTitle;
    collection.displaySubtitle = dto.displaySubtitle;
    collection.tagline = dto.tagline;
    if (auto poster = build::posterImage(c, dto, b))
        collection.posterImage = poster;
    std::vector<RowId> all =
        replaceAll ? std::vector<RowId>{} : c.members(ShowCollection::allShows(), collection.row);
    std::vector<RowId> updated;
    for (ShowDTO dto2 : shows) {
        if (tvosProperties)
            dto2.resolveTVOSProperties(*tvosProperties);
        if (auto s = build::show(c, dto2, {images}, b)) {
            updated.push_back(s->row);
            if (std::find(all.begin(), all.end(), s->row) == all.end())
                all.push_back(s->row);
        }
    }
    c.setMembers(ShowCollection::allShows(), collection.row, all);
    c.setMembers(ShowCollection::lastUpdatedShows(), collection.row, updated);
    LOG_DEBUG("configured ShowCollection: all=" + std::to_string(all.size()) +
              ", updated=" + std::to_string(updated.size()) +
              ", timestamp=" + std::to_string(static_cast<std::int64_t>(timestamp)));
}

ShowCollection model(Context& c, const CollectionDTO& dto, double timestamp, bool isComplete,
                     const std::vector<ShowDTO>& shows, const ById<ImageDTO>* images,
                     const ById<TVOSPropertiesDTO>* tvosProperties, const BuildContext& b) {
    return findOrCreate<ShowCollection>(
        c, Filter::of<ShowCollection>().eq("timestamp", timestamp).eq("name", dto.name), false, false,
        [&](ShowCollection& s, Context& cc) {
            configure(cc, s, timestamp, isComplete, dto, shows, images, tvosProperties, b);
        });
}

std::vector<Show> allShows(Context& c, const ShowCollection& collection) {
    return c.memberRecords<Show>(ShowCollection::allShows(), collection.row);
}

std::vector<Show> lastUpdatedShows(Context& c, const ShowCollection& collection) {
    return c.memberRecords<Show>(ShowCollection::lastUpdatedShows(), collection.row);
}

namespace {

using Shows = std::vector<Show>;
using SharedShows = std::shared_ptr<const Shows>;

/// The shows a refresh has stored so far, in the order the collection lists them: each page's
/// shows are read back once, instead of the whole growing list after every page. Every answer
/// of the refresh shares this one list rather than a copy of it (a copy per page cost the GUI
/// thread tens of milliseconds a page at a few thousand shows); it only grows while the
/// refresh runs, so a handler that runs late sees the shows of later pages as well.
struct ListedShows {
    std::shared_ptr<Shows> shows = std::make_shared<Shows>();
    std::unordered_map<RowId, size_t> at;

    void add(const Shows& page) {
        for (const Show& show : page) {
            if (auto it = at.find(show.row); it != at.end()) {
                (*shows)[it->second] = show;
                continue;
            }
            at.emplace(show.row, shows->size());
            shows->push_back(show);
        }
    }
};

void save(ContentEnvironment& env, CollectionDTO dto, double timestamp, bool isComplete,
          std::vector<ShowDTO> shows, ById<ImageDTO> images, ById<TVOSPropertiesDTO> tvos, bool replaceAll,
          std::function<void(std::optional<ShowCollection>)> done) {
    auto data = std::make_shared<
        std::tuple<CollectionDTO, std::vector<ShowDTO>, ById<ImageDTO>, ById<TVOSPropertiesDTO>>>(
        std::move(dto), std::move(shows), std::move(images), std::move(tvos));
    const BuildContext b = env.buildContext();
    const std::string name = std::get<0>(*data).name;
    env.records().save<ShowCollection>(
        Filter::of<ShowCollection>().eq("timestamp", timestamp).eq("name", name), false,
        [=](ShowCollection& s, Context& c) {
            auto& [collection, showDTOs, imageDTOs, tvosDTOs] = *data;
            configure(c, s, timestamp, isComplete, collection, showDTOs, &imageDTOs, &tvosDTOs, b,
                      replaceAll);
        },
        [done](Result<std::optional<ShowCollection>> r) { done(r.ok() ? r.value() : std::nullopt); }, &env);
}

/// The newest complete list of the available shows; lists whose refresh never finished go
/// once they expire, like complete ones.
std::optional<std::pair<ResponseData<SharedShows>, double>> storedAvailableShows(ContentEnvironment& e) {
    e.records().read<ShowCollection>(Filter::of<ShowCollection>().eq("name", std::string(kAvailableShows)),
                                     std::nullopt, true);
    auto copy = e.records().readFirst<ShowCollection>(Filter::of<ShowCollection>()
                                                          .eq("isComplete", std::int64_t(1))
                                                          .eq("name", std::string(kAvailableShows)),
                                                      Sort{"timestamp", false}, true);
    if (!copy)
        return std::nullopt;
    auto shows = allShows(e.records().store().mainContext(), *copy);
    if (shows.empty())
        return std::nullopt;
    ResponseData<SharedShows> r{std::nullopt, std::make_shared<const Shows>(std::move(shows)), false, true,
                                static_cast<std::int64_t>(*copy->timestamp)};
    return std::pair{r, *copy->timestamp};
}

/// One refresh of the available shows, whose pages are stored one after the other.
struct ShowsRefresh {
    PageAnswers<SharedShows> answers;
    ContentEnvironment* e;
    double timestamp = 0;
    CollectionDTO collection{kAvailableShows, kAvailableShows, "shows"};
    ListedShows listed;
};

void answerSaved(ShowsRefresh& f, const AvailableShowsPage& page,
                 const std::optional<ShowCollection>& saved) {
    if (!saved)
        return f.answers.fail(dataModelError.makeError("Unable to save available shows collection"));
    auto& main = f.e->records().store().mainContext();
    auto updated = std::make_shared<const Shows>(lastUpdatedShows(main, *saved));
    f.listed.add(*updated);
    ResponseData<SharedShows> r{updated, f.listed.shows, f.answers.first, page.isComplete,
                                static_cast<std::int64_t>(*saved->timestamp)};
    LOG_INFO("returning fresh ShowCollection, shows=" + std::to_string(updated->size()));
    f.answers.answer(r, page.isComplete);
}

void refreshAvailableShows(ContentEnvironment* e, const ModelRequest& key) {
    auto refresh = std::make_shared<ShowsRefresh>(ShowsRefresh{{e->showQueue, key}, e, e->now()});
    std::shared_ptr<PageAnswers<SharedShows>> answers(refresh, &refresh->answers);
    auto sequence = std::make_shared<Sequence>();
    e->services().shows->getAvailableShows(
        "sortTitle", {{"frontends", std::string("tv")}},
        e->lifetime().bind([refresh, answers, sequence](Result<AvailableShowsPage> page) {
            if (!page.ok())
                return PageAnswers<SharedShows>::addFailure(
                    *sequence, answers,
                    serviceAPIError.makeError("Unable to fetch Show data", {}, page.error()));
            auto p = std::make_shared<AvailableShowsPage>(std::move(page).value());
            PageAnswers<SharedShows>::addPage(*sequence, answers, [refresh, p](auto next) {
                save(*refresh->e, refresh->collection, refresh->timestamp, p->isComplete, p->shows, p->images,
                     p->tvosProperties, false, [refresh, p, next](std::optional<ShowCollection> saved) {
                         answerSaved(*refresh, *p, saved);
                         next();
                     });
            });
        }));
}

} // namespace

void availableShows(ContentEnvironment& env,
                    std::function<void(const Shows&, const Shows&, bool, bool)> onSuccess,
                    std::function<void(const AppError&)> onFailure) {
    const ModelRequest key{"ShowCollection", "availableShows(appContext:onSuccess:onFailure:)", {}};
    auto handler = std::make_shared<ResponseHandler<SharedShows>>(
        [onSuccess](const ResponseData<SharedShows>& r) {
            static const Shows none;
            onSuccess(r.updated && *r.updated ? **r.updated : none, r.all && *r.all ? **r.all : none,
                      r.firstUpdateWithFreshData, r.lastUpdate);
        },
        onFailure);
    auto* e = &env;
    CachedLoad<SharedShows>{env.showQueue,
                            key,
                            "ShowCollection",
                            [e] { return storedAvailableShows(*e); },
                            [e] { return e->settings().cacheRefreshSeconds; },
                            [e] { return e->now(); },
                            [e, key] { refreshAvailableShows(e, key); }}
        .run(handler);
}

void loadCollection(ContentEnvironment& env, const std::string& name,
                    std::function<void(const ShowCollection&, std::vector<Show>)> onSuccess,
                    std::function<void(const AppError&)> onFailure) {
    env.services().shows->getShowsFromCollectionByName(
        name, env.lifetime().bind([&env, onSuccess, onFailure](Result<NamedCollectionShows> r) {
            if (!r.ok()) {
                LOG_DEBUG("Error retrieving show collection: " + r.error().description());
                onFailure(r.error());
                return;
            }
            if (r.value().shows.empty()) {
                onFailure(dataModelError.makeError("No shows in collection " + r.value().collection.name));
                return;
            }
            // The editors' order: the collection's "shows" relationship.
            std::vector<ShowDTO> ordered;
            if (auto ids = r.value().collection.showIds())
                for (const auto& id : *ids)
                    if (auto it = r.value().shows.find(id); it != r.value().shows.end())
                        ordered.push_back(it->second);
            save(env, r.value().collection, 0, true, std::move(ordered), {}, {}, true,
                 [&env, onSuccess, onFailure](std::optional<ShowCollection> saved) {
                     if (!saved) {
                         onFailure(dataModelError.makeError());
                         return;
                     }
                     onSuccess(*saved, allShows(env.records().store().mainContext(), *saved));
                 });
        }));
}

} // namespace ostrel::ShowCollections
