/*
 * Loads shows by id or URL name, or as a batch of favourites, and writes what the content API
 * returns into the record store. The two fetching functions share one path: fetch, build records
 * inside a save, then hand over the stored records rather than the raw answer. cachedShow only
 * reads the store and finishes before it returns. Callers of the fetching functions must pass both
 * callbacks, because the answers invoke them without a check.
 */
#include "content/load/ShowLoader.h"

#include "content/build/RecordBuilders.h"
#include "foundation/ErrorDefinitions.h"

namespace ostrel::ShowLoader {

using AllErrorDefinitions::dataModelError;

// Both callbacks may be empty here, so a caller can rely on the return value alone. A failed read
// passes the store's error on as the cause; a plain miss has no cause.
std::optional<Show> cachedShow(ContentEnvironment& env, const std::string& value, ShowLookup lookup,
                               const std::function<void(const Show&)>& onSuccess,
                               const std::function<void(const AppError&)>& onFailure) {
    const Filter filter = Filter::of<Show>().eq(lookup == ShowLookup::byId ? "id" : "name", value);
    auto found =
        env.records().store().read<std::optional<Show>>([&](Context& c) { return c.first<Show>(filter); });
    if (!found.ok()) {
        if (onFailure)
            onFailure(dataModelError.makeError("Unable to retrieve " + value + " from show cache", {},
                                               found.error()));
        return std::nullopt;
    }
    if (!found.value()) {
        if (onFailure)
            onFailure(dataModelError.makeError("Show cache did not contain " + value));
        return std::nullopt;
    }
    if (onSuccess)
        onSuccess(*found.value());
    return found.value();
}

// With useCacheIfAvailable and a stored copy, onSuccess can run twice: once before this call
// returns and again after the save. A cache miss stays silent because no failure callback is
// passed on, and a failed fetch reaches onFailure even after a cached success.
void showNamed(ContentEnvironment& env, const std::string& name, bool useCacheIfAvailable,
               std::function<void(const Show&)> onSuccess, std::function<void(const AppError&)> onFailure) {
    if (useCacheIfAvailable)
        cachedShow(env, name, ShowLookup::byName, onSuccess);
    env.services().shows->getShow(
        name, env.lifetime().bind([&env, onSuccess, onFailure](Result<ShowDetail> r) {
            if (!r.ok()) {
                onFailure(dataModelError.makeError("Unable to fetch Show data", {}, r.error()));
                return;
            }
            auto detail = std::make_shared<ShowDetail>(std::move(r).value());
            const BuildContext b = env.buildContext();
            // Matches on the id in the answer, not on the requested name, so a show whose URL name
            // changed updates its existing record. The includes are raw pointers into detail,
            // which the captured shared pointer keeps alive until the builder has run.
            env.records().save<Show>(
                Filter::of<Show>().eq("id", detail->show.id), false,
                [detail, b](Show& show, Context& c) {
                    build::updateShow(c, show, detail->show,
                                      {&detail->images, &detail->aggregates, &detail->iosProperties,
                                       &detail->tvosProperties, &detail->collections},
                                      b);
                },
                [onSuccess, onFailure](Result<std::optional<Show>> saved) {
                    // A save can succeed and still yield no record; that counts as a failure too.
                    if (saved.ok() && saved.value())
                        onSuccess(*saved.value());
                    else
                        onFailure(dataModelError.makeError("Unable to persist Show data"));
                },
                &env);
        }));
}

void favoriteShows(ContentEnvironment& env, const std::vector<ShowFavoritesDTO>& favorites,
                   std::function<void(std::vector<Show>)> onSuccess,
                   std::function<void(const AppError&)> onFailure) {
    env.services().shows->getFavoriteShows(
        favorites, env.lifetime().bind([&env, onSuccess, onFailure](Result<FavoriteShows> r) {
            if (!r.ok()) {
                onFailure(dataModelError.makeError("Unable to fetch Show data", {}, r.error()));
                return;
            }
            auto aggregates = std::make_shared<ById<ShowAggregate>>(std::move(r.value().aggregates));
            const BuildContext b = env.buildContext();
            // The aggregates were moved out of the answer first, so the shows can be moved
            // separately here. They are the only includes passed on; the images slot stays null.
            env.records().saveAll<Show, ShowDTO>(
                std::move(r.value().shows),
                [](const ShowDTO& dto) { return Filter::of<Show>().eq("id", dto.id); },
                [aggregates, b](const ShowDTO& dto, Show& show, Context& c) {
                    build::updateShow(c, show, dto, {nullptr, aggregates.get()}, b);
                },
                [onSuccess, onFailure](Result<std::vector<Show>> saved) {
                    if (saved.ok() && !saved.value().empty())
                        onSuccess(std::move(saved).value());
                    else
                        onFailure(dataModelError.makeError("Unable to save any Show Models from ShowDTOs"));
                },
                &env);
        }));
}

} // namespace ostrel::ShowLoader
