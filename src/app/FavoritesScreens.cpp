/*
 * Builds the favourites screen and the services behind it. One services object holds the stored
 * lists, the show pages and a single view model, and keeps that model current as the user changes
 * or watches are recorded. The registered factory makes a fresh controller with its own set of
 * actions for each request, but each controller works on the same model. The actions are where the
 * screen reaches navigation, the playback check and analytics. The caller receives the services
 * object and must keep it while the factory can still be called.
 */
#include "app/FavoritesScreens.h"

#include "analytics/AnalyticsTracker.h"
#include "api/ContentApiAdapter.h"
#include "config/AppConfiguration.h"
#include "config/Brand.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "screens/favorites/FavoritesController.h"
#include "screens/favorites/StoredFavoriteLists.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/Screen.h"
#include "ui/tiles/StoredVideoPages.h"

namespace ostrel {
namespace {

/// What the favourites screens of one app share: the stored lists, the episode pages of the
/// favourite shows and the one view model.
class FavoritesServices : public QObject {
public:
    // The callbacks made here capture this or the context by reference and read the user when they
    // are called, so a change of user needs no rebuilding. Both must outlive whatever holds the
    // callbacks.
    explicit FavoritesServices(AppContext& context)
        : m_context(context)
        , m_lists(context.content().environment())
        , m_pages(context.content().environment(), context.contentApi(), [this] { return currentUserId(); }) {
        auto tiles = std::make_shared<TileEnvironment>();
        // True for the Ostrel brand alone; any other brand gets false.
        tiles->mainBrand = context.brand() == Brand::Ostrel;
        tiles->userId = [this] { return currentUserId(); };
        tiles->reportError = [&context](const AppError& error) {
            context.platform().errorReporter().report(error);
        };
        // A video without an entitlement counts as free. For example, none or "free" gives false,
        // and any other value gives true.
        tiles->requiresSignIn = [](const VideoItem& video) {
            return video.entitlement.value_or("free") != "free";
        };
        ContentRuntime& content = context.content();
        // The current user and the refresh time are handed over as functions, so the model can ask
        // for the latest value instead of keeping the one from construction.
        m_model = std::make_unique<FavoritesViewModel>(FavoritesViewModel::Sources{
            m_lists, m_pages, tiles, [&content] { return content.userIds().currentUserIDState(); },
            [&context] { return context.configuration().viewModelCacheRefreshTimeInSeconds(); }});
        // A new viewer's screen empties at once and fills with their lists.
        content.userIds().registerChangeHandler(
            m_model.get(), [model = m_model.get()](const auto& state) { model->didChangeUserID(state); });
        // Progress recorded by the player shows in continue watching and on the tiles. Watches come
        // in bursts (stored, then uploaded; a sync of many): one reload follows each burst.
        m_watchUpdates = content.environment().watchUpdated.addHandler(
            m_model.get(), [this](FavoritesViewModel&, const Watch&) {
                // The pending timer is not restarted by later watches. With watches at 0, 100 and
                // 250 ms, one reload runs at about 300 ms; a watch at 350 ms starts a new wait
                // that ends near 650 ms. A steady stream therefore cannot put the reload off for
                // ever.
                if (m_reload)
                    return;
                m_reload = m_context.platform().clock().after(kWatchBurstMsec, this, [this] {
                    // The handle doubles as the "reload pending" flag. It is cleared before the
                    // loading starts, so a watch that arrives during the reload schedules another
                    // one.
                    m_reload.reset();
                    // The user is read when the timer fires, so a switch during the wait loads the
                    // new user's videos.
                    m_model->loadContinueWatchingVideos(m_context.content().userIds().currentUserIDState());
                    m_model->refreshTiles();
                });
            });
    }

    // Gives none while there is no user id state.
    std::optional<std::string> currentUserId() const {
        if (auto state = m_context.content().userIds().currentUserIDState())
            return state->currentID;
        return std::nullopt;
    }

    // The order of these members matters. They are built from the top, so the context is ready
    // before the lists and pages that need it, and destroyed from the bottom, so the timer handle
    // and the watch subscription go before the model, and the model before the lists and pages it
    // was given.
    AppContext& m_context;
    StoredFavoriteLists m_lists;
    StoredVideoPages m_pages;
    std::unique_ptr<FavoritesViewModel> m_model;
    Disposable m_watchUpdates;
    static constexpr int kWatchBurstMsec = 300;
    std::unique_ptr<TimerHandle> m_reload;
};

} // namespace

std::unique_ptr<QObject> registerFavoritesScreens(ScreenRegistry& registry, AppContext& context,
                                                  GlobalNavigation& navigation) {
    auto owner = std::make_unique<FavoritesServices>(context);
    // The factory keeps this plain pointer while ownership goes to the caller.
    FavoritesServices* services = owner.get();
    registry.registerScreen(
        Destination::favorites,
        [services, &context, &navigation](const ScreenRequest&) -> std::optional<Screen> {
            FavoritesActions actions;
            actions.navigation = &navigation;
            actions.clock = &context.platform().clock();
            ContentRuntime& content = context.content();
            actions.currentUser = [&content] { return content.userIds().currentUserIDState(); };
            // Checked at each call against the network in use at that moment. The check may put an
            // alert on the modal stack, from which the viewer can open the system settings.
            actions.playbackAllowed = [&context] {
                return validateVideoPlaybackAllowedOrDisplayError(
                    context.isVideoPlaybackAllowedOnCurrentNetwork(), ModalStack::instance(),
                    [] { SystemSettings::instance().openSettings(); });
            };
            actions.play = [&navigation](const std::string& guid, const QString& origin) {
                const QVariantMap parameters{{QStringLiteral("videoGuid"), QString::fromStdString(guid)},
                                             {QStringLiteral("origin"), origin}};
                if (!navigation.open(Destination::vodPlayer, parameters))
                    LOG_ERROR("Failed to init PlayerViewController");
            };
            // Unlike play, the origin is fixed here. The resume point is left out of the
            // parameters when there is none; a resume point of 0 is still passed, so the two cases
            // stay distinct for the player.
            actions.peekPlay = [&navigation](const std::string& guid, std::optional<int> resumeFrom) {
                QVariantMap parameters{{QStringLiteral("videoGuid"), QString::fromStdString(guid)},
                                       {QStringLiteral("origin"), QStringLiteral("Favorites")}};
                if (resumeFrom)
                    parameters.insert(QStringLiteral("resumeFrom"), *resumeFrom);
                if (!navigation.open(Destination::vodPlayer, parameters))
                    LOG_ERROR("Failed to init PlayerViewController");
            };
            actions.openShow = [&navigation](const QString& alias) {
                navigation.open(Destination::showDetail, {{QStringLiteral("urlAlias"), alias}});
            };
            actions.trackPage = [] { analytics::AnalyticsTracker::shared().trackWatchlist(); };
            actions.trackUnfavorite = [](const FavoriteShow& show) {
                analytics::AnalyticsTracker::shared().trackFavorite(
                    analytics::AnalyticsShow{show.id, show.shortTitle, show.genre}, true);
            };
            actions.trackPeek = [] { analytics::AnalyticsTracker::shared().trackForceTouch(); };
            // The actions are moved into the controller, while the model is lent by reference and
            // stays with the services object. Reopening the screen thus finds what the model
            // already holds.
            return Screen{Destination::favorites,
                          QUrl(QStringLiteral("qrc:/Ostrel/Favorites/FavoritesPage.qml")),
                          std::make_unique<FavoritesController>(*services->m_model, std::move(actions))};
        });
    return owner;
}

} // namespace ostrel
