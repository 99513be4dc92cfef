/*
 * Supplies the callbacks through which the end card learns what to offer next. Each one reads its
 * source at the time it is called; those for seasons, favourites and collections may also go to a
 * provider and answer later through `done`. For lists of shows, no value means that the request
 * failed or no viewer is known, while an empty list is an ordinary answer. The callbacks hold
 * references to the context, the content runtime and the authentication manager, so these must
 * outlive each copy of the returned EndCardSources.
 */
#include "app/PlayerEndCardSources.h"

#include "account/AuthenticationManager.h"
#include "config/MobileAppConfiguration.h"
#include "content/ContentRuntime.h"
#include "content/load/ShowCollections.h"
#include "content/load/ShowLoader.h"
#include "context/AppContext.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "ui/tiles/StoredItems.h"

#include <QPointer>

namespace ostrel {

namespace {

/// Reads the store on the GUI thread's connection; a failed read leaves the caller's values as they were.
void readStore(ContentEnvironment& env, const std::function<void(Context&)>& read) {
    // The store's read has to return a value, so the wrapper hands back true; results travel
    // through whatever `read` captured.
    if (auto done = env.records().store().read<bool>([&](Context& c) {
            read(c);
            return true;
        });
        !done)
        LOG_ERROR("EndCardViewModel: store read failed: " + done.error().description());
}

// The title falls back only when a field is absent: no shortTitle and a sortTitle of "Harbour"
// gives "Harbour", but a shortTitle that is present and empty stays empty.
EndCardShow endCardShow(Context& c, const Show& show) {
    EndCardShow out;
    out.id = show.id.value_or("");
    out.name = show.name.value_or("");
    out.title = show.shortTitle.value_or(show.sortTitle.value_or(""));
    out.description =
        text::plainTextFromHtml(QString::fromStdString(show.longShowDescription.value_or(""))).toStdString();
    const ShowFields fields = showFields(c, show);
    if (fields.hasImage && fields.wideImageText) {
        // StrictMode rejects a malformed address that the default tolerant parsing would try to
        // repair. A rejected one leaves `image` at its default, as for a show without an image.
        const QUrl url(QString::fromStdString(*fields.wideImageText), QUrl::StrictMode);
        if (url.isValid())
            out.image = url;
    }
    return out;
}

// One entry per season, in sortedSeasons order. A season without a number keeps its place as an
// empty entry, so seasons 1, unnumbered and 3 give {1, none, 3} and the length still counts the
// seasons.
std::vector<std::optional<int>> seasonNumbers(ContentEnvironment& env, const Show& show) {
    std::vector<std::optional<int>> numbers;
    readStore(env, [&](Context& c) {
        for (const Season& season : show.sortedSeasons(c))
            numbers.push_back(season.number ? std::optional<int>(int(*season.number)) : std::nullopt);
    });
    return numbers;
}

} // namespace

// `done` runs before this returns when stored seasons are found, otherwise when the loader
// answers. Shows are matched by name, not by id.
decltype(EndCardSources::seasons) endCardSeasons(ContentEnvironment& env) {
    return [&env](const EndCardShow& show, std::function<void(std::vector<std::optional<int>>)> done) {
        // A show stored from a list carries no seasons; the show's own record does.
        if (auto stored = ShowLoader::cachedShow(env, show.name, ShowLookup::byName))
            if (auto numbers = seasonNumbers(env, *stored); !numbers.empty())
                return done(std::move(numbers));
        // The first of the provider's answers, success or failure, is the end card's.
        auto [fetched, failed] = firstAnswerOf(
            [&env, done](const Show& fetched) { done(seasonNumbers(env, fetched)); },
            [done, name = show.name](const AppError& error) {
                LOG_DEBUG("EndCardViewModel: no seasons for " + name + ": " + error.description());
                // A failure is answered with an empty list, so the end card is not left waiting
                // for its seasons.
                done({});
            });
        ShowLoader::showNamed(env, show.name, false, fetched, failed);
    };
}

// The cast yields null for any configuration that is not the mobile one, which then skips the
// tweak. With 10 configured, a tweak of 5 gives 5 and a tweak of 0 gives 10.
int endCardCountdownSeconds(AppContext& context) {
    if (auto* mobile = dynamic_cast<MobileAppConfiguration*>(&context.configuration()))
        if (const qint64 tweak = mobile->tweaks().autoNextTimeSeconds(); tweak != 0)
            return int(tweak);
    return int(context.configuration().playerVideoAutoNextTimeSeconds());
}

namespace {

using EndCardShows = std::function<void(std::optional<std::vector<EndCardShow>>)>;
using UserId = std::function<std::optional<std::string>()>;

// Several stored videos may match one guid, and one of them watched to the end is enough. `user`
// is called during the read, so the answer is for the viewer of that moment.
decltype(EndCardSources::watchedCompletely) watchedCompletely(ContentEnvironment& env, UserId user) {
    return [&env, user](const std::string& guid) {
        auto watched = env.records().store().read<bool>([&](Context& c) {
            for (const Video& video : c.fetch<Video>(Filter::of<Video>().eq("guid", guid)))
                if (video.isWatchedCompletely(c, user()))
                    return true;
            return false;
        });
        // A failed read counts as not watched.
        return watched.ok() && watched.value();
    };
}

// Looks only in the store: a show that is not stored there is reported as no favourite, without a
// fetch.
decltype(EndCardSources::isFavorite) isFavorite(ContentEnvironment& env, UserId user) {
    return [&env, user](const std::string& name) {
        auto show = ShowLoader::cachedShow(env, name, ShowLookup::byName);
        if (!show)
            return false;
        auto favorite =
            env.records().store().read<bool>([&](Context& c) { return show->isFavorite(c, user()); });
        return favorite.ok() && favorite.value();
    };
}

/// The favourite shows among the watches, most recently watched first.
std::vector<EndCardShow> watchedFavorites(ContentEnvironment& env, const WatchCollection& watches,
                                          const std::string& user) {
    std::vector<EndCardShow> watched;
    readStore(env, [&](Context& c) {
        // Works per watch, not per show: three watched episodes of one favourite add that show
        // three times. Watches whose video or show is not in the store are passed over.
        for (const Watch& watch : Watches::watchesSortedMostRecentFirst(c, watches, env.now())) {
            auto video = watch.video ? c.get<Video>(*watch.video) : std::nullopt;
            auto show = video && video->show ? c.get<Show>(*video->show) : std::nullopt;
            if (show && show->isFavorite(c, user))
                watched.push_back(endCardShow(c, *show));
        }
    });
    return watched;
}

/// The watched favourites, then every favourite in the favourites page's order.
void appendFavorites(ContentRuntime& content, const UserIdState& state, std::vector<EndCardShow> watched,
                     EndCardShows done) {
    ContentEnvironment& env = content.environment();
    auto [favoritesRead, favoritesFailed] = firstAnswerOf(
        [&env, watched = std::move(watched), done](const FavoriteCollection& favorites) {
            // The captured list is const inside the lambda, so it is copied before the favourites
            // are added. If the favourites request fails instead, the watched shows are dropped
            // too and the answer is no value.
            std::vector<EndCardShow> shows = watched;
            readStore(env, [&](Context& c) {
                for (const Favorite& favorite : Favorites::favoritesForFavoritesPage(c, favorites))
                    if (auto show = favorite.show ? c.get<Show>(*favorite.show) : std::nullopt)
                        shows.push_back(endCardShow(c, *show));
            });
            done(std::move(shows));
        },
        [done](const AppError&) { done(std::nullopt); });
    content.favorites().provider().getCollection(state, true, favoritesRead, favoritesFailed);
}

// Two requests in sequence: the favourites are asked for only once the watches have arrived.
// `state` is captured at the start, so both requests and the favourite test use the same viewer
// even if the current one changes in between.
decltype(EndCardSources::favoriteShows) favoriteShows(ContentRuntime& content) {
    return [&content](EndCardShows done) {
        const auto state = content.userIds().currentUserIDState();
        if (!state)
            return done(std::nullopt);
        // The favourite shows watched most recently first, then every other favourite.
        auto [watchesRead, watchesFailed] = firstAnswerOf(
            [&content, state, done](const WatchCollection& watches) {
                appendFavorites(content, *state,
                                watchedFavorites(content.environment(), watches, state->currentID), done);
            },
            [done](const AppError&) {
                LOG_DEBUG("EndCardViewModel: failed to get watches");
                done(std::nullopt);
            });
        content.watches().provider().getCollection(*state, true, watchesRead, watchesFailed);
    };
}

decltype(EndCardSources::showCollection) showCollection(ContentEnvironment& env) {
    return [&env](const std::string& name, EndCardShows done) {
        auto [loaded, failed] = firstAnswerOf(
            [&env, done](const ShowCollection&, std::vector<Show> shows) {
                std::vector<EndCardShow> out;
                readStore(env, [&](Context& c) {
                    // Keeps the order in which the collection lists its shows.
                    for (const Show& show : shows)
                        out.push_back(endCardShow(c, show));
                });
                done(std::move(out));
            },
            [done](const AppError&) { done(std::nullopt); });
        ShowCollections::loadCollection(env, name, loaded, failed);
    };
}

} // namespace

EndCardSources playerEndCardSources(AppContext& context, AuthenticationManager& authentication,
                                    VideoService& videos) {
    ContentRuntime& content = context.content();
    ContentEnvironment& env = content.environment();
    // Asks for the viewer anew on each call instead of storing an id, so a change of user while
    // the player is open is seen by the callbacks that copy this function.
    UserId user = [&content]() -> std::optional<std::string> {
        if (auto state = content.userIds().currentUserIDState())
            return state->currentID;
        return std::nullopt;
    };
    EndCardSources s;
    s.videos = &videos;
    s.autoNextEnabled = [&context] { return context.configuration().playerVideoAutoNextEnabled(); };
    s.userKnown = [user] { return user().has_value(); };
    s.seasons = endCardSeasons(env);
    s.watchedCompletely = watchedCompletely(env, user);
    s.isFavorite = isFavorite(env, user);
    s.favoriteShows = favoriteShows(content);
    s.showCollection = showCollection(env);
    s.recommendationCollection =
        [&context](const std::optional<std::string>& genre) -> std::optional<std::string> {
        const auto name = context.configuration().showRecommendationCollection(
            genre ? std::optional<QString>(QString::fromStdString(*genre)) : std::nullopt);
        return name ? std::optional<std::string>(name->toStdString()) : std::nullopt;
    };
    // A video without an entitlement is treated as "free" and never asks for sign-in. Any other
    // value asks for it until the viewer is authenticated.
    s.needsSignIn = [&authentication](const VideoItem& video) {
        return video.entitlement.value_or("free") != "free" && !authentication.isAuthenticated();
    };
    return s;
}

} // namespace ostrel
