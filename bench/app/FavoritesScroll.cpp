/*
 * Prepares a viewer's data in three stages, each waiting for the one before: shows are loaded and
 * made favourites, the favourites page is opened and its rows load their episodes, and some of the
 * stored episodes are given watches. The order matters, because the last stage picks from the
 * videos in the records, which the rows' loading helps to fill. Callbacks lower a shared count of
 * outstanding work while the app's event loop is run by `waitFor`. The first stage that falls
 * short ends the work with a text saying why.
 */
#include "FavoritesScroll.h"

#include "content/ContentRuntime.h"
#include "content/load/ShowLoader.h"
#include "content/model/Show.h"
#include "content/model/Video.h"
#include "content/user/Favorites.h"
#include "content/user/Watches.h"
#include "context/AppContext.h"
#include "screens/favorites/FavoritesController.h"

#include "app/LinkIntake.h"

#include <memory>

namespace bench {
using namespace ostrel;

QString seedFavorites(InProcessApp& app) {
    ContentRuntime& content = app.shell().context().content();
    ContentEnvironment& env = content.environment();
    const auto user = content.userIds().currentUserIDState();
    if (!user)
        return QStringLiteral("the app knew no viewer");
    int pending = 0, failed = 0;
    const auto shows = env.records().read<Show>(Filter::of<Show>().notNull("shortTitle").notNull("name"),
                                                Sort{"sortTitle", true}, false, kFavoriteShows);
    if (static_cast<int>(shows.size()) < kFavoriteShows)
        return QStringLiteral("only %1 shows were stored").arg(shows.size());
    for (const Show& stored : shows) {
        // Stored, then uploaded: both are waited for, so that nothing of the set-up is left to
        // run while the screen is measured.
        pending += 2;
        auto done = [&pending] { --pending; };
        // The details, as the show's page stores them: its seasons, which its row opens on.
        ShowLoader::showNamed(
            env, *stored.name, false,
            [&content, user, done, added = std::make_shared<bool>(false)](const Show& show) {
                // The flag is shared by the callback's copies, so a show delivered twice is added
                // once. A second add would lower `pending` by two more than was counted and end
                // the wait early.
                if (!std::exchange(*added, true))
                    content.favorites().addFavorite(
                        user, show, [done](const Favorite&) { done(); }, [done](const AppError&) { done(); });
            },
            [done, &failed](const AppError&) {
                // Neither of `addFavorite`'s callbacks will come for this show, so both of its
                // counts are released here. Otherwise the wait would run its full 120 seconds.
                ++failed;
                done();
                done();
            });
    }
    if (!app.waitFor([&] { return pending <= 0; }, 120'000) || failed > 0)
        return QStringLiteral("%1 favourites were not stored").arg(pending + failed);

    // Every row's episodes, stored as the rows show them.
    app.shell().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://favorites")));
    FavoritesController* screen = nullptr;
    // Page and controller are looked up again on each check, since neither need exist right after
    // the link is routed.
    const bool shown = app.waitFor([&] {
        QQuickItem* page = app.find(QStringLiteral("favoritesPage"));
        screen = page ? page->property("controller").value<FavoritesController*>() : nullptr;
        return screen && screen->shows()->count() >= kFavoriteShows;
    });
    if (!shown)
        return QStringLiteral("the favourites did not show");
    // Asks every row, not just those in view, so that scrolling later meets rows already loaded.
    for (const auto& row : screen->shows()->rows())
        row->ensureLoaded();
    const auto loaded = [&] {
        // A row with no selected season is not waited for.
        for (const auto& row : screen->shows()->rows())
            if (row->selectedSeason() &&
                row->episodes().serverLoadState() != VideoCollectionModel::LoadState::completed)
                return false;
        return true;
    };
    if (!app.waitFor(loaded, 120'000))
        return QStringLiteral("the favourite shows' episodes did not come");

    const double now = env.now();
    int videos = 0;
    for (const Video& video : env.records().read<Video>(Filter::of<Video>().notNull("guid"))) {
        // Once 100 are chosen the remaining videos are passed over, so `videos` never exceeds the
        // target and the check below only has to look for too few.
        if (videos == kStartedVideos || !video.isFullEpisode() || !video.viewable(now))
            continue;
        ++videos;
        pending += 2;
        auto done = [&pending] { --pending; };
        // `videos` is already raised, so the third argument runs from 0.205 for the first episode
        // to 0.7 for the hundredth, different for each.
        content.watches().updateWatch(
            user, video, 0.2 + 0.005 * videos, 60, true, [done](const Watch&) { done(); },
            [done](const AppError&) {
                done();
                done();
            });
    }
    if (videos < kStartedVideos)
        return QStringLiteral("only %1 episodes were stored").arg(videos);
    if (!app.waitFor([&] { return pending <= 0; }, 60'000))
        return QStringLiteral("%1 watches were not stored").arg(pending);
    return {};
}

} // namespace bench
