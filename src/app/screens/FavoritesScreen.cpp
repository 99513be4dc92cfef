#include "app/BrowseModels.h"
#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "screens/favorites/FavoritesController.h"
#include "screens/favorites/StoredFavoriteLists.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"

namespace ostrel {

namespace {

/// What the favourites screens of one app share for the run: the stored lists and the one view
/// model, which follows the content API user and the watches the player records.
class FavoritesModels : public QObject {
public:
    FavoritesModels(AppContext& context, BrowseModels& browse)
        : m_context(context)
        , m_lists(context.content().environment()) {
        ContentRuntime& content = context.content();
        model = std::make_unique<FavoritesViewModel>(FavoritesViewModel::Sources{
            m_lists, browse.pages, browse.tiles,
            [&content] { return content.userIds().currentUserIDState(); },
            [&context] { return context.configuration().viewModelCacheRefreshTimeInSeconds(); }});
        // A new viewer's screen empties at once and fills with their lists.
        content.userIds().registerChangeHandler(
            model.get(), [model = model.get()](const auto& state) { model->didChangeUserID(state); });
        // A new store holds none of the rows read before: the lists load again.
        content.storeDidReset.addHandler(model.get(),
                                         [&content](FavoritesViewModel& m, const std::monostate&) {
                                             m.didChangeUserID(content.userIds().currentUserIDState());
                                         });
        // Progress recorded by the player shows in continue watching and on the tiles. Watches come
        // in bursts (stored, then uploaded; a sync of many): one reload follows each burst.
        m_watchUpdates = content.environment().watchUpdated.addHandler(
            model.get(), [this](FavoritesViewModel&, const Watch&) {
                if (m_reload)
                    return;
                m_reload = m_context.platform().clock().after(kWatchBurstMsec, this, [this] {
                    m_reload.reset();
                    model->loadContinueWatchingVideos(m_context.content().userIds().currentUserIDState());
                    model->refreshTiles();
                });
            });
    }

    std::unique_ptr<FavoritesViewModel> model;

private:
    static constexpr int kWatchBurstMsec = 300;
    AppContext& m_context;
    StoredFavoriteLists m_lists;
    Disposable m_watchUpdates;
    std::unique_ptr<TimerHandle> m_reload;
};

} // namespace

std::optional<Screen> favoritesScreen(const FavoritesRequest&, ScreenServices& s) {
    AppContext& context = s.context;
    BrowseModels& browse = s.browse;
    FavoritesModels& models = s.models.get<FavoritesModels>(
        [&context, &browse] { return std::make_unique<FavoritesModels>(context, browse); });
    GlobalNavigation& navigation = s.navigation;
    ContentRuntime& content = context.content();
    FavoritesActions actions;
    actions.chrome = &s.chrome;
    actions.clock = &context.platform().clock();
    actions.currentUser = [&content] { return content.userIds().currentUserIDState(); };
    actions.playbackAllowed = [&s] {
        return validateVideoPlaybackAllowedOrDisplayError(s.context.isVideoPlaybackAllowedOnCurrentNetwork(),
                                                          s.modals,
                                                          [&s] { s.systemSettings.openSettings(); });
    };
    actions.play = [&navigation](const std::string& guid, const QString& origin) {
        playOverScreen(navigation, origin)(guid, std::nullopt);
    };
    actions.peekPlay = playOverScreen(navigation, QStringLiteral("Favorites"));
    actions.openShow = showOpener(navigation);
    analytics::BrowseEvents& events = s.tracker.browse();
    actions.trackPage = [&events] { events.trackWatchlist(); };
    actions.trackUnfavorite = [&events](const FavoriteShow& show) {
        events.trackFavorite(analytics::AnalyticsShow{show.id, show.shortTitle, show.genre}, true);
    };
    actions.trackPeek = [&events] { events.trackForceTouch(); };
    return Screen{Destination::favorites, QUrl(QStringLiteral("qrc:/Ostrel/Favorites/FavoritesPage.qml")),
                  std::make_unique<FavoritesController>(*models.model, std::move(actions))};
}

} // namespace ostrel
