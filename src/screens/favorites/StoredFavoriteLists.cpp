/*
 * Serves the favourites screen's reads and removals from the store. A list read asks the matching
 * provider for the viewer's collection, resolves its entries to videos or shows inside one store
 * read, and hands the finished values to `done`. A removal first looks its record up in a read of
 * its own and answers at once whether there was anything to remove; the outcome of the write that
 * follows goes to `stored` or `failed` instead.
 */
#include "screens/favorites/StoredFavoriteLists.h"

#include "content/ContentEnvironment.h"
#include "content/model/Show.h"
#include "content/model/UserRecords.h"
#include "content/model/Video.h"
#include "content/user/Favorites.h"
#include "content/user/Watches.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "ui/tiles/StoredItems.h"

namespace ostrel {
namespace {

FavoriteShow favoriteShow(Context& c, const Show& show) {
    FavoriteShow out;
    // A show without an id would come out with an empty one; `favoriteShows` leaves such shows out
    // before calling this.
    out.id = show.id.value_or("");
    out.shortTitle = show.shortTitle;
    out.sortTitle = show.sortTitle;
    out.genre = show.genre;
    out.urlAlias = show.name;
    out.isClassic = show.isClassic();
    if (show.hasSeasons(c)) {
        // The optional must hold a list before the loop can append to it. A show for which
        // `hasSeasons` is false keeps `seasons` unset, which is different from an empty list.
        out.seasons.emplace();
        for (const Season& season : show.sortedSeasons(c))
            out.seasons->push_back(season.number);
    }
    return out;
}

} // namespace

StoredFavoriteLists::StoredFavoriteLists(ContentEnvironment& env, QObject* parent)
    : QObject(parent)
    , m_env(env) {}

void StoredFavoriteLists::continueWatching(const UserIdState& user,
                                           std::function<void(Result<std::vector<VideoItem>>)> done) {
    // The success callback uses `this` and so is bound to `m_lifetime`. The error callback holds
    // nothing but `done` and is not bound, so `done` has to guard whatever it captures itself.
    m_env.watches->provider().getCollection(
        user, true, m_lifetime.bind([this, done, userId = user.currentID](const WatchCollection& collection) {
            // Taken once, so that picking the watches and testing each video use the same instant.
            const double now = m_env.now();
            done(m_env.records().store().read<std::vector<VideoItem>>([&](Context& c) {
                std::vector<VideoItem> videos;
                for (const Watch& watch : Watches::watchesForContinueWatchingList(c, collection, now)) {
                    // A watch that names no video, or one the store does not hold, is skipped, as
                    // is a video that is not viewable now. The list can therefore be shorter than
                    // the collection.
                    auto video = watch.video ? c.get<Video>(*watch.video) : std::nullopt;
                    if (video && video->viewable(now))
                        videos.push_back(videoItem(c, *video, userId));
                }
                return videos;
            }));
        }),
        [done](const AppError& error) { done(error); });
}

void StoredFavoriteLists::favoriteShows(const UserIdState& user,
                                        std::function<void(Result<std::vector<FavoriteShow>>)> done) {
    m_env.favorites->provider().getCollection(
        user, true, m_lifetime.bind([this, done](const FavoriteCollection& collection) {
            done(m_env.records().store().read<std::vector<FavoriteShow>>([&](Context& c) {
                std::vector<FavoriteShow> shows;
                // The order is the one `favoritesForFavoritesPage` gives. Favourites drop out when
                // they name no show, when the store lacks the show, or when the show has no id,
                // since removal later finds the show by that id.
                for (const Favorite& favorite : Favorites::favoritesForFavoritesPage(c, collection))
                    if (auto show = favorite.show ? c.get<Show>(*favorite.show) : std::nullopt)
                        if (show->id)
                            shows.push_back(favoriteShow(c, *show));
                return shows;
            }));
        }),
        [done](const AppError& error) { done(error); });
}

bool StoredFavoriteLists::takeOffContinueWatching(const UserIdState& user, const VideoItem& item,
                                                  std::function<void()> stored, Failed failed) {
    // Video and watch are copied out as a pair because the write below runs after this read has
    // ended.
    auto found = m_env.records().store().read<std::optional<std::pair<Video, Watch>>>(
        [&](Context& c) -> std::optional<std::pair<Video, Watch>> {
            auto video = c.first<Video>(Filter::of<Video>().eq("id", item.id));
            if (!video)
                return std::nullopt;
            auto watch = video->watchFor(c, user.currentID);
            if (!watch)
                return std::nullopt;
            return std::pair{*video, *watch};
        });
    // A failed read counts like a missing video or watch. On false, neither `stored` nor `failed`
    // is called, so the caller must act on the return value.
    if (!found.ok() || !found.value())
        return false;
    // These references point into `found`, which has to outlive the call below. The watch's own
    // progress and duration are passed on, with 0 for one that is unset.
    const auto& [video, watch] = *found.value();
    // A store write answers once stored and again once uploaded; the caller hears the first.
    m_env.watches->updateWatch(
        user, video, watch.percentViewed.value_or(0), watch.watchDuration.value_or(0), false,
        [stored = firstAnswer(std::move(stored))](const Watch&) { stored(); }, std::move(failed));
    return true;
}

bool StoredFavoriteLists::deleteFavorite(const UserIdState& user, const std::string& showId,
                                         std::function<void()> stored, Failed failed) {
    auto favorite =
        m_env.records().store().read<std::optional<Favorite>>([&](Context& c) -> std::optional<Favorite> {
            auto show = c.first<Show>(Filter::of<Show>().eq("id", showId));
            return show ? show->favorite(c, user.currentID) : std::nullopt;
        });
    // False again means that no callback will follow: the read failed, the show is not stored, or
    // this user has no favourite for it.
    if (!favorite.ok() || !favorite.value())
        return false;
    // `firstAnswer` wraps `stored` here too, so the caller's removal is not reported as stored
    // twice.
    m_env.favorites->deleteFavorite(*favorite.value(), firstAnswer(std::move(stored)), std::move(failed));
    return true;
}

} // namespace ostrel
