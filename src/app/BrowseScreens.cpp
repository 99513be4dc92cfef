/*
 * Builds the home, show list and show detail pages on request, over one set of shared models.
 * BrowseServices holds those models and answers questions that depend on the viewer, such as the
 * current user id and favourites. registerBrowseScreens makes it once and registers three
 * factories; a request runs a factory, which reads the parameters, fills a struct of callbacks and
 * hands it to a new controller with its QML page. Controllers reach playback, alerts and other
 * screens through those callbacks. The factories hold the services by raw pointer, so the returned
 * owner has to be kept while they can run.
 */
#include "app/BrowseScreens.h"

#include "account/AuthenticationManager.h"
#include "account/SignInCompletion.h"
#include "analytics/AnalyticsTracker.h"
#include "api/ContentApiAdapter.h"
#include "config/AppConfiguration.h"
#include "config/Brand.h"
#include "config/MobileAppConfiguration.h"
#include "content/ContentRuntime.h"
#include "content/load/ShowLoader.h"
#include "content/load/StoredShowDetails.h"
#include "content/load/StoredVideos.h"
#include "content/user/Favorites.h"
#include "context/AppContext.h"
#include "foundation/Log.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "screens/home/HomeController.h"
#include "screens/home/StoredHomePages.h"
#include "screens/show/ShowController.h"
#include "screens/shows/ShowsController.h"
#include "screens/shows/StoredShowList.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/Sharing.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/Router.h"
#include "ui/navigation/Screen.h"
#include "ui/navigation/ViewAnimator.h"
#include "ui/theme/Theme.h"
#include "ui/tiles/StoredVideoPages.h"

namespace ostrel {

namespace {

/// Each show's page through the store, fetched without reading the stored copy first.
ShowPagePrefetch::Source showPagePrefetch(ContentEnvironment& env) {
    auto fetch = [&env](const std::string& urlAlias, std::function<void()> done) {
        // Both outcomes below get their own copy of finish, so the callback sits in a shared
        // holder. The first outcome empties the holder before calling, and any later one finds it
        // null and does nothing.
        auto once = std::make_shared<std::function<void()>>(std::move(done));
        auto finish = [once] {
            if (auto callback = std::exchange(*once, nullptr))
                callback();
        };
        // Neither the loaded show nor the error is passed on: the caller learns only that the
        // fetch has ended.
        ShowLoader::showNamed(
            env, urlAlias, false, [finish](const Show&) { finish(); },
            [finish](const AppError&) { finish(); });
    };
    // All three functions keep a reference to the environment, so it has to outlive the prefetch
    // that uses them.
    return {fetch, [&env] { return env.now(); }, [&env] { return env.settings().cacheRefreshSeconds; }};
}

/// What the browse screens of one app share: the content API, the stored shows, videos and pages
/// of videos, and the home and show list models.
class BrowseServices : public QObject {
public:
    // The initialisers cover the stores and lists; the body then wires up what needs them. The
    // tile environment comes before the home model, which takes it as a source, and the handlers
    // come last because they are registered on the finished home model.
    BrowseServices(AppContext& context, AuthenticationManager& authentication)
        : m_context(context)
        , m_api(context.contentApi())
        , m_homePages(context.content().environment(),
                      [&context] {
                          // A configuration that is not a mobile one has no carousel collection,
                          // and the null string says so.
                          if (auto* mobile = dynamic_cast<MobileAppConfiguration*>(&context.configuration()))
                              return mobile->homeCarouselSlidesCollectionName();
                          return QString();
                      })
        , m_pages(context.content().environment(), m_api, [this] { return currentUserId(); })
        , m_showDetails(context.content().environment(), m_api)
        , m_videos(context.content().environment(), m_api)
        , m_shows(storedShowList(context.content().environment()))
        , m_prefetch(showPagePrefetch(context.content().environment())) {
        m_shows.setPrefetch(&m_prefetch);
        auto tiles = std::make_shared<TileEnvironment>();
        tiles->mainBrand = context.brand() == Brand::Ostrel;
        tiles->userId = [this] { return currentUserId(); };
        tiles->reportError = [&context](const AppError& error) {
            context.platform().errorReporter().report(error);
        };
        // A video without an entitlement counts as free. So none gives false and "free" gives
        // false, while any other text, even an empty one, gives true and asks for sign-in.
        tiles->requiresSignIn = [](const VideoItem& video) {
            return video.entitlement.value_or("free") != "free";
        };
        // From here on the environment is shared as const: its fields have to be filled in above,
        // and the home and show pages then use the same one.
        m_tiles = tiles;
        // The sources are given by position. The two functions that answer a bool, signed in and
        // then trial not yet begun, have the same shape, so swapping them would still compile and
        // quietly change the page.
        HomeViewModel::Sources home{
            m_homePages,
            m_videos,
            [&context] {
                if (auto* mobile = dynamic_cast<MobileAppConfiguration*>(&context.configuration()))
                    return mobile->homeCollectionOfCollectionsName();
                return QStringLiteral("home-page");
            },
            [this] { return currentUserId(); },
            m_tiles,
            [&authentication] { return authentication.isAuthenticated(); },
            [&authentication] { return authentication.trialStatus() == TrialStatus::PreTrial; },
            [&context]() -> std::optional<QString> {
                // Unlike the collection name above, this one has no fallback text: outside a
                // mobile configuration the answer is nothing at all.
                if (auto* mobile = dynamic_cast<MobileAppConfiguration*>(&context.configuration()))
                    return mobile->tweaks().homeCollectionOfCollectionsName();
                return std::nullopt;
            }};
        home.joinExperiments = [](std::function<void()> done) {
            analytics::AnalyticsTracker::shared().joinExperiments(std::move(done));
        };
        m_home = std::make_unique<HomeViewModel>(std::move(home));
        // The preview-pass slide comes and goes with the TV-provider sign-in.
        // The page loads at once and again for every new viewer; their rows follow their watches.
        ContentRuntime& content = context.content();
        // A state without a value loads the page for no viewer, so signing out refreshes it just
        // as a change of user does.
        content.userIds().registerChangeHandler(m_home.get(), [home = m_home.get()](const auto& state) {
            home->load(state ? std::optional<std::string>(state->currentID) : std::nullopt);
        });
        // The id is asked for when the watch changes, not when the handler is added, so the rows
        // reloaded are those of the viewer at that moment. The handle is kept in the last member,
        // which is destroyed before the home model.
        m_watchUpdates = content.environment().watchUpdated.addHandler(
            m_home.get(),
            [this](HomeViewModel& home, const Watch&) { home.reloadUserCollections(currentUserId()); });
        // With the home model as receiver, Qt drops the connection by itself when either side is
        // destroyed.
        connect(&authentication, &AuthenticationManager::statusChanged, m_home.get(),
                &HomeViewModel::updateSlides);
    }

    /// The content API user id of this moment.
    std::optional<std::string> currentUserId() const {
        // Nothing is cached here. Callers that keep a function around this method therefore see a
        // change of viewer at their next call.
        if (auto state = m_context.content().userIds().currentUserIDState())
            return state->currentID;
        return std::nullopt;
    }

    /// Whether the stored show of that URL name is a favourite of the current viewer.
    bool isFavorite(const std::string& urlAlias) {
        // Looks only at what is already stored and starts no fetch. A show that is not stored and
        // a read that fails both answer false, so false does not prove that the viewer has no such
        // favourite.
        ContentEnvironment& env = m_context.content().environment();
        auto show = ShowLoader::cachedShow(env, urlAlias, ShowLookup::byName);
        if (!show)
            return false;
        auto favorite = env.records().store().read<bool>(
            [&](Context& c) { return show->isFavorite(c, currentUserId()); });
        return favorite.ok() && favorite.value();
    }

    /// Adds or removes the favourite of the show of that URL name, stored first when it is not.
    bool setFavorite(const std::string& urlAlias, bool add, std::function<void(bool)> done) {
        // The return value tells whether the change was taken on. False means there is no user
        // state, and done is then not called; after true the outcome comes through done, which may
        // already have run before this method returns.
        ContentRuntime& content = m_context.content();
        auto user = content.userIds().currentUserIDState();
        if (!user)
            return false;
        // The user state is copied in, so if the viewer changes while the show is being fetched,
        // the favourite still goes to the one who asked.
        auto change = [&content, user, add, done](const Show& show) {
            auto failed = [done, add, name = show.name.value_or("")](const AppError& error) {
                LOG_ERROR("ShowDetailsViewModel: Failed to " + std::string(add ? "add '" : "remove '") +
                          name + "' as favorite: " + error.description());
                done(false);
            };
            // Adding does not look for an existing favourite first; only removal reads the store,
            // because it needs the stored record to delete.
            if (add) {
                content.favorites().addFavorite(
                    user, show, [done](const Favorite&) { done(true); }, failed);
                return;
            }
            auto favorite = content.environment().records().store().read<std::optional<Favorite>>(
                [&](Context& c) { return show.favorite(c, user->currentID); });
            // Two cases end here without a delete request. A failed read reports false; a good
            // read that finds no favourite reports true, since the show is already in the state
            // asked for.
            if (!favorite.ok() || !favorite.value()) {
                done(favorite.ok());
                return;
            }
            content.favorites().deleteFavorite(
                *favorite.value(), [done] { done(true); }, failed);
        };
        // A stored show is changed straight away, within this call. Otherwise the same function
        // runs once the fetch delivers the show.
        if (auto show = ShowLoader::cachedShow(content.environment(), urlAlias, ShowLookup::byName)) {
            change(*show);
            return true;
        }
        // If the show cannot be loaded, no favourite is touched and done hears false.
        ShowLoader::showNamed(content.environment(), urlAlias, false, change, [done](const AppError& error) {
            LOG_ERROR("ShowDetailsViewModel: Failed to get show for favorite: " + error.description());
            done(false);
        });
        return true;
    }

    // Members are initialised in this order and destroyed in reverse. The context and the API come
    // first because the stores below are built from them, and the home model comes after the
    // stores it is given, so it goes before they do. Keep that when adding or moving a member.
    AppContext& m_context;
    ContentApiAdapter& m_api;
    StoredHomePages m_homePages;
    StoredVideoPages m_pages;
    StoredShowDetails m_showDetails;
    StoredVideos m_videos;
    ShowListingViewModel m_shows;
    ShowPagePrefetch m_prefetch;
    std::shared_ptr<const TileEnvironment> m_tiles;
    std::unique_ptr<HomeViewModel> m_home;
    Disposable m_watchUpdates;
};

// A missing parameter arrives as an invalid QVariant and gives an empty string, so callers that
// test isEmpty treat absent and empty alike.
QString text(const QVariant& value) {
    return value.toString();
}

} // namespace

// Runs once to set up the factories, which run later, once per request. They copy the local
// helpers and the raw services pointer but refer to the context, the navigation and, for the show
// page, the authentication, so those have to live as long as the registered factories.
std::unique_ptr<QObject> registerBrowseScreens(ScreenRegistry& registry, AppContext& context,
                                               GlobalNavigation& navigation,
                                               AuthenticationManager& authentication,
                                               std::function<bool(const QUrl&)> route) {
    // The show grid's tiles come in one after another on the first visit of the run only.
    const auto showsAppearance = std::make_shared<ViewAnimator>(context.platform().clock());
    auto owner = std::make_unique<BrowseServices>(context, authentication);
    // Taken before the owner is returned; moving the unique_ptr does not move the object, so the
    // pointer stays good.
    BrowseServices* services = owner.get();
    // A tapped video opens the player over the page it was tapped on, from its stored place when
    // the screen knows one, else where the player's own watch record puts it.
    auto playFrom = [&navigation](const QString& origin) {
        // The origin is copied into the returned function because playFrom's own argument is gone
        // by the time a video is tapped.
        return [&navigation, origin](const std::string& guid, std::optional<int> resumeFrom) {
            QVariantMap parameters{{QStringLiteral("videoGuid"), QString::fromStdString(guid)},
                                   {QStringLiteral("origin"), origin}};
            // Tests for a value, not for a number above zero: a stored place of 0 is still passed
            // on, and only an unknown place leaves the key out.
            if (resumeFrom)
                parameters.insert(QStringLiteral("resumeFrom"), *resumeFrom);
            if (!navigation.open(Destination::vodPlayer, parameters))
                LOG_ERROR("Failed to init PlayerViewController");
        };
    };
    auto play = playFrom(QStringLiteral("Show Home Page"));
    // The key has to match the one the show page's factory reads first, further down.
    auto openShow = [&navigation](const QString& alias) {
        navigation.open(Destination::showDetail, {{QStringLiteral("urlAlias"), alias}});
    };

    registry.registerScreen(
        Destination::home, [=, &context, &navigation](const ScreenRequest&) -> std::optional<Screen> {
            HomeActions actions;
            actions.navigation = &navigation;
            actions.appearanceClock = &context.platform().clock();
            // Sends the whole content origin along with the fixed "Homepage" origin. No resume
            // place is given here, so the player's own watch record decides where to start.
            actions.play = [&navigation](const std::string& guid, const analytics::ContentOrigin& where) {
                const QVariantMap parameters{{QStringLiteral("videoGuid"), QString::fromStdString(guid)},
                                             {QStringLiteral("origin"), QStringLiteral("Homepage")},
                                             {QStringLiteral("contentOrigin"), QVariant::fromValue(where)}};
                if (!navigation.open(Destination::vodPlayer, parameters))
                    LOG_ERROR("Failed to init PlayerViewController");
            };
            // The network is asked about at each call, so a change of connection while the page is
            // open counts at the next attempt to play.
            actions.playbackAllowed = [&context] {
                return validateVideoPlaybackAllowedOrDisplayError(
                    context.isVideoPlaybackAllowedOnCurrentNetwork(), ModalStack::instance(),
                    [] { SystemSettings::instance().openSettings(); });
            };
            // Unlike play above, this one can carry a resume place, and it reports its own origin.
            actions.peekPlay = playFrom(QStringLiteral("Home Recent"));
            actions.route = route;
            actions.playLive = [&navigation] {
                navigation.navigateToLivePlayer(QStringLiteral("Home Carousel"), true);
            };
            actions.openShow = openShow;
            actions.openShows = [&navigation] {
                navigation.navigateToMenuItem(MenuItem::shows, std::nullopt, true);
            };
            actions.openUrl = [&context](const QUrl& url) {
                return bool(context.platform().urlOpener().open(url));
            };
            actions.alert = [](const QString& message) {
                ModalStack::instance().showAlert(errorAlert(message));
            };
            actions.reportError = [&context](const AppError& error) {
                context.platform().errorReporter().report(error);
            };
            actions.userId = [services] { return services->currentUserId(); };
            // Three steps in a row: the parental gate, then the sign-in screen, then the caller's
            // callback. The callback runs only when sign-in reports that it was done; if the
            // viewer gives up on the way, it is not called.
            actions.startTrialSignIn = [&navigation](std::function<void()> signedIn) {
                const ScreenStyle& style = ThemeRegistry::current().screenStyle(ScreenStyleType::Home);
                ParentalGate::instance().prompt(&style, true, [&navigation, signedIn] {
                    // The variable has the named type on purpose. A QVariant remembers the exact
                    // type put in, and a bare lambda would be stored as something the receiver
                    // could not read back as a SignInCompletion.
                    SignInCompletion completion = [signedIn](bool done) {
                        if (done && signedIn)
                            signedIn();
                    };
                    navigation.open(Destination::signIn,
                                    {{QStringLiteral("completion"), QVariant::fromValue(completion)}});
                });
            };
            // The controller is new for each request, but the home model behind it is the shared
            // one, so opening the page again does not build the model again.
            return Screen{
                Destination::home, QUrl(QStringLiteral("qrc:/Ostrel/Home/HomePage.qml")),
                std::make_unique<HomeController>(*services->m_home, services->m_videos, std::move(actions))};
        });

    registry.registerScreen(
        Destination::shows,
        [=, &context, &navigation](const ScreenRequest& request) -> std::optional<Screen> {
            ShowsActions actions;
            actions.navigation = &navigation;
            // A plain pointer is enough because the factory holds a shared owner. Each visit gets
            // the same animator, which is how a later visit can know that the tiles have already
            // appeared.
            actions.appearance = showsAppearance.get();
            // The callback's second argument is ignored; the alias alone opens the page.
            actions.openShow = [openShow](const QString& alias, const QString&) { openShow(alias); };
            actions.openLive = [&navigation] {
                navigation.navigateToLivePlayer(QStringLiteral("Shows"), true);
            };
            actions.locationNeeded = [] {
                ModalStack::instance().showAlert(
                    locationNeededAlert([] { SystemSettings::instance().openSettings(); }, {}));
            };
            // Brands that put the live player beside the schedule have no live tile; a theme
            // that does not say has none either.
            const bool combined = ThemeRegistry::current()
                                      .screenStyle(ScreenStyleType::Shows)
                                      .customProperty<bool>(ScreenStyleKey::CombinesScheduleLivePlayer)
                                      .value_or(true);
            // All three conditions have to hold: live video switched on, no combined schedule
            // player, and a live player screen to open. The result is fixed when the page is
            // built, whereas the availability and location answers below are asked for afresh each
            // time.
            const bool live = context.configuration().liveVideoEnabled() && !combined &&
                              navigation.isAvailable(Destination::livePlayer);
            auto& availability = context.liveVideoAvailabilityManager();
            actions.liveTileOffered = [live] { return live; };
            actions.liveVideoAvailable = [&availability] { return availability.isLiveVideoAvailable(); };
            actions.locationUsable = [&availability] { return availability.isLocationAvailable(); };
            actions.checkAvailabilityWithoutLocation = [&availability](std::function<void(bool)> done) {
                availability.refreshLiveVideoAvailability(std::move(done));
            };
            // Presence of the key is what counts. Without it there is no filter; with an empty
            // value there is a filter whose text is empty.
            std::optional<QString> filter;
            if (request.parameters.contains(QStringLiteral("filter")))
                filter = text(request.parameters.value(QStringLiteral("filter")));
            // A missing parameter does not convert, so linkFailed keeps its default unless the
            // request brought a report.
            if (auto report = request.parameters.value(QStringLiteral("routeFailure"));
                report.canConvert<RouteFailureReport>())
                actions.linkFailed = report.value<RouteFailureReport>();
            // A silent theme gives false here, the opposite of the default for the combined player
            // above.
            const bool hide = ThemeRegistry::current()
                                  .screenStyle(ScreenStyleType::Shows)
                                  .customProperty<bool>(ScreenStyleKey::HidesShowsCategoryToggle)
                                  .value_or(false);
            auto controller = std::make_unique<ShowsController>(services->m_shows,
                                                                context.configuration().categoryFilters(),
                                                                hide, std::move(actions), filter);
            // The controller is made first and moved into the screen afterwards, because the
            // handler needs its address and the controller itself keeps the subscription. The
            // address does not change when the unique_ptr moves.
            controller->keepAvailabilitySubscription(availability.liveVideoAvailabilityUpdate.addHandler(
                controller.get(),
                [](ShowsController& shows, const LocalAffiliateDTO&) { shows.didUpdateLiveAvailability(); }));
            return Screen{Destination::shows, QUrl(QStringLiteral("qrc:/Ostrel/Shows/ShowsPage.qml")),
                          std::move(controller)};
        });

    registry.registerScreen(
        Destination::showDetail,
        [=, &context, &navigation, &authentication](const ScreenRequest& request) -> std::optional<Screen> {
            // A caller names the show by its alias; a link by its "show-title" segment.
            QString alias = text(request.parameters.value(QStringLiteral("urlAlias")));
            if (alias.isEmpty())
                alias = text(request.parameters.value(QStringLiteral("show-title")));
            // With neither name there is no show to open, and the request gets no screen.
            if (alias.isEmpty())
                return std::nullopt;
            std::optional<std::int64_t> season;
            bool ok = false;
            // Only text that is a whole number sets a season: "3" gives 3, while "abc" or a
            // missing parameter leaves ok false and the season unset. Zero and negative numbers
            // are not filtered out here.
            const qlonglong number =
                text(request.parameters.value(QStringLiteral("season-number"))).toLongLong(&ok);
            if (ok)
                season = number;
            ShowActions actions;
            actions.navigation = &navigation;
            actions.appearanceClock = &context.platform().clock();
            if (auto report = request.parameters.value(QStringLiteral("routeFailure"));
                report.canConvert<RouteFailureReport>())
                actions.linkFailed = report.value<RouteFailureReport>();
            actions.reportError = [&context](const AppError& error) {
                context.platform().errorReporter().report(error);
            };
            actions.play = play;
            // Differs from play in what it sends: a content origin and no resume place.
            actions.playPicked = [&navigation](const std::string& guid,
                                               const analytics::ContentOrigin& where) {
                const QVariantMap parameters{{QStringLiteral("videoGuid"), QString::fromStdString(guid)},
                                             {QStringLiteral("origin"), QStringLiteral("Show Home Page")},
                                             {QStringLiteral("contentOrigin"), QVariant::fromValue(where)}};
                if (!navigation.open(Destination::vodPlayer, parameters))
                    LOG_ERROR("Failed to init PlayerViewController");
            };
            actions.tiles = services->m_tiles;
            actions.collections = &services->m_api;
            actions.openShow = openShow;
            actions.userId = [services] { return services->currentUserId(); };
            actions.showHistory = [services](const VideoItem& video, const std::optional<std::string>& user) {
                return services->m_pages.showHasHistory(video, user);
            };
            // The alias is the one passed by the caller, which hides the alias this page was
            // opened with.
            actions.isFavorite = [services](const std::string& alias) { return services->isFavorite(alias); };
            // A false answer means no viewer is known and done will not be called, so the page
            // must not wait for it in that case.
            actions.setFavorite = [services](const std::string& alias, bool add,
                                             std::function<void(bool)> done) {
                return services->setFavorite(alias, add, std::move(done));
            };
            actions.alert = [](const QString& message) {
                ModalStack::instance().showAlert(errorAlert(message));
            };
            // Makes the offer only when IDM is enabled, no profile is signed in and the
            // registration screen is available; otherwise it returns without a word to the caller.
            actions.offerRegistration = [&navigation, &authentication](const QString& title,
                                                                       std::optional<std::int64_t> season) {
                // The offer screen keeps to once a session itself.
                if (!authentication.isIDMEnabled() || authentication.isProfileUserSignedIn() ||
                    !navigation.isAvailable(Destination::favoritesRegistration))
                    return;
                QVariantMap parameters{{QStringLiteral("show"), title},
                                       {QStringLiteral("origin"), QStringLiteral("Show Home Page")}};
                // The season is left out when unknown, so the receiving screen can tell that from
                // season 0.
                if (season)
                    parameters.insert(QStringLiteral("season"), QVariant::fromValue(*season));
                navigation.open(Destination::favoritesRegistration, parameters);
            };
            actions.share = [](const ShareParameters& parameters) {
                // The gate's block holds the parameters only, so a page gone meanwhile is no matter.
                const ScreenStyle& style = ThemeRegistry::current().screenStyle(ScreenStyleType::ShowDetail);
                ParentalGate::instance().prompt(
                    &style, true, [parameters] { Sharing::instance().share(parameters, [](bool) {}); });
            };
            actions.appName = brandDisplayName(context.brand());
            actions.shareLink = [&context] {
                // The question mark stands even when either part is empty.
                return context.configuration().showDetailShareUrl() + QLatin1Char('?') +
                       context.configuration().showDetailShareUrlParameters();
            };
            return Screen{Destination::showDetail, QUrl(QStringLiteral("qrc:/Ostrel/Show/ShowPage.qml")),
                          std::make_unique<ShowController>(services->m_showDetails, services->m_pages,
                                                           std::move(actions), alias, season)};
        });
    // The caller gets a plain QObject, since the class is local to this file. QObject's virtual
    // destructor still destroys the whole of it.
    return owner;
}

} // namespace ostrel
