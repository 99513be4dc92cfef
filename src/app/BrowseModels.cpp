/*
 * Joins the home page, the show list and the viewer's favourites to one content store and to
 * whoever is signed in. The constructor builds the shared loaders, hands them to the home model,
 * then subscribes that model to viewer changes, new watches, sign-in status and store resets. A
 * favourite change runs from setFavorite, which waits for the user id to settle, to
 * changeFavorite, which finds or loads the show and then adds or deletes the record; the outcome
 * comes back through a callback taking a bool.
 */
#include "app/BrowseModels.h"

#include "account/AuthenticationManager.h"
#include "analytics/AnalyticsTracker.h"
#include "config/Brand.h"
#include "config/MobileAppConfiguration.h"
#include "content/ContentRuntime.h"
#include "content/load/ShowLoader.h"
#include "content/user/Favorites.h"
#include "context/AppContext.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "platform/Platform.h"
#include "screens/shows/StoredShowList.h"

namespace ostrel {
namespace {

/// Each show's page through the store, fetched without reading the stored copy first.
ShowPagePrefetch::Source showPagePrefetch(ContentEnvironment& env) {
    // A loaded show and an error both end in the same callback, so the prefetch learns that a
    // fetch is over, not how it went.
    auto fetch = [&env](const std::string& urlAlias, std::function<void()> done) {
        auto finish = firstAnswer(std::move(done));
        ShowLoader::showNamed(
            env, urlAlias, false, [finish](const Show&) { finish(); },
            [finish](const AppError&) { finish(); });
    };
    // The time and the refresh interval are read on each call, so a changed setting counts without
    // rebuilding the source.
    return {fetch, [&env] { return env.now(); }, [&env] { return env.settings().cacheRefreshSeconds; }};
}

// Null when the configuration is of another type, so each caller brings its own fallback.
MobileAppConfiguration* mobile(AppContext& context) {
    return dynamic_cast<MobileAppConfiguration*>(&context.configuration());
}

// The brand is settled once here, while the user id is asked for through a function and so follows
// the viewer.
std::shared_ptr<const TileEnvironment> tileEnvironment(AppContext& context,
                                                       std::function<std::optional<std::string>()> userId) {
    auto tiles = std::make_shared<TileEnvironment>();
    tiles->mainBrand = context.brand() == Brand::Ostrel;
    tiles->userId = std::move(userId);
    tiles->reportError = [&context](const AppError& error) {
        context.platform().errorReporter().report(error);
    };
    // A video without an entitlement counts as "free" and needs no sign-in; one marked "premium",
    // say, does.
    tiles->requiresSignIn = [](const VideoItem& video) {
        return video.entitlement.value_or("free") != "free";
    };
    return tiles;
}

} // namespace

// Members are initialised in the order the class declares them, not the order of this list: the
// context comes first because currentUserId() reads it, and api precedes the loaders that take it.
BrowseModels::BrowseModels(AppContext& context, AuthenticationManager& authentication,
                           analytics::AnalyticsTracker& tracker)
    : m_context(context)
    , api(context.contentApi())
    , homePages(context.content().environment(),
                [&context] {
                    if (auto* configuration = mobile(context))
                        return configuration->homeCarouselSlidesCollectionName();
                    return QString();
                })
    , pages(context.content().environment(), api, [this] { return currentUserId(); })
    , showDetails(context.content().environment(), api)
    , videos(context.content().environment(), api)
    , shows(storedShowList(context.content().environment()))
    , prefetch(showPagePrefetch(context.content().environment()))
    , tiles(tileEnvironment(context, [this] { return currentUserId(); }))
    , showsAppearance(std::make_unique<ViewAnimator>(context.platform().clock())) {
    // Set here because prefetch is declared after shows and does not exist yet while shows is
    // being built.
    shows.setPrefetch(&prefetch);
    // Names, viewer and sign-in state go in as functions, so the model gets the values of the
    // moment it asks.
    HomeViewModel::Sources sources{
        homePages,
        videos,
        [&context] {
            if (auto* configuration = mobile(context))
                return configuration->homeCollectionOfCollectionsName();
            return QStringLiteral("home-page");
        },
        [this] { return currentUserId(); },
        tiles,
        [&authentication] { return authentication.isAuthenticated(); },
        [&authentication] { return authentication.trialStatus() == TrialStatus::PreTrial; },
        [&context]() -> std::optional<QString> {
            if (auto* configuration = mobile(context))
                return configuration->tweaks().homeCollectionOfCollectionsName();
            return std::nullopt;
        }};
    sources.joinExperiments = [&tracker](std::function<void()> done) {
        tracker.joinExperiments(std::move(done));
    };
    home = std::make_unique<HomeViewModel>(std::move(sources));
    // The preview-pass slide comes and goes with the TV-provider sign-in.
    // The page loads at once and again for every new viewer; their rows follow their watches.
    ContentRuntime& content = context.content();
    // With no user id state the page loads for no viewer.
    content.userIds().registerChangeHandler(home.get(), [model = home.get()](const auto& state) {
        model->load(state ? std::optional<std::string>(state->currentID) : std::nullopt);
    });
    // A new watch reloads the viewer's own rows, not the whole page. The handle is the last member
    // declared, so it is destroyed before home.
    m_watchUpdates =
        content.environment().watchUpdated.addHandler(home.get(), [this](HomeViewModel& model, const Watch&) {
            model.reloadUserCollections(currentUserId());
        });
    connect(&authentication, &AuthenticationManager::statusChanged, home.get(), &HomeViewModel::updateSlides);
    // A new store holds none of the rows read before: home and the show list load again into it.
    content.storeDidReset.addHandler(home.get(), [this](HomeViewModel& model, const std::monostate&) {
        model.load(currentUserId());
        shows.loadAllShows();
    });
}

std::optional<std::string> BrowseModels::currentUserId() const {
    if (auto state = m_context.content().userIds().currentUserIDState())
        return state->currentID;
    return std::nullopt;
}

// Looks at the stored copy alone and starts no load: a show not stored yet, or a failed read,
// gives false.
bool BrowseModels::isFavorite(const std::string& urlAlias) {
    ContentEnvironment& env = m_context.content().environment();
    auto show = ShowLoader::cachedShow(env, urlAlias, ShowLookup::byName);
    if (!show)
        return false;
    auto favorite =
        env.records().store().read<bool>([&](Context& c) { return show->isFavorite(c, currentUserId()); });
    return favorite.ok() && favorite.value();
}

bool BrowseModels::setFavorite(const std::string& urlAlias, bool add, std::function<void(bool)> done) {
    ContentRuntime& content = m_context.content();
    // On this path done is never called; the return value is the whole answer.
    if (!content.userIds().currentUserIDState())
        return false;
    // Marked while a profile signs out, the favourite is the signed-out viewer's: it waits for the
    // user id that follows rather than go to the profile that is leaving.
    content.userIds().whenSettled(this, [this, urlAlias, add, done](const std::optional<UserIdState>& user) {
        // The viewer can be gone once the id settles, so done may report false after the call
        // itself returned true.
        if (!user) {
            done(false);
            return;
        }
        changeFavorite(*user, urlAlias, add, done);
    });
    return true;
}

// The user and the callback are copied into the closure, because a load may finish after the
// caller's references have gone.
void BrowseModels::changeFavorite(const UserIdState& user, const std::string& urlAlias, bool add,
                                  const std::function<void(bool)>& done) {
    ContentRuntime& content = m_context.content();
    auto change = [&content, user, add, done](const Show& show) {
        auto failed = [done, add, name = show.name.value_or("")](const AppError& error) {
            LOG_ERROR("ShowDetailsViewModel: Failed to " + std::string(add ? "add '" : "remove '") + name +
                      "' as favorite: " + error.description());
            done(false);
        };
        if (add) {
            content.favorites().addFavorite(
                user, show, [done](const Favorite&) { done(true); }, failed);
            return;
        }
        // Looked up by the settled user's id rather than currentUserId(), which may have changed
        // during a load.
        auto favorite = content.environment().records().store().read<std::optional<Favorite>>(
            [&](Context& c) { return show.favorite(c, user.currentID); });
        if (!favorite.ok() || !favorite.value()) {
            // Nothing to remove is a success, as the show is already not a favourite; a failed
            // read reports false.
            done(favorite.ok());
            return;
        }
        content.favorites().deleteFavorite(
            *favorite.value(), [done] { done(true); }, failed);
    };
    if (auto show = ShowLoader::cachedShow(content.environment(), urlAlias, ShowLookup::byName)) {
        change(*show);
        return;
    }
    // The stored copy was just looked for and missed, so the load does not try it again.
    ShowLoader::showNamed(content.environment(), urlAlias, false, change, [done](const AppError& error) {
        LOG_ERROR("ShowDetailsViewModel: Failed to get show for favorite: " + error.description());
        done(false);
    });
}

} // namespace ostrel
