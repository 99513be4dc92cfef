/*
 * Builds the shows page: it fills a set of actions from the app's services, decides whether the
 * live tile is offered, and hands both to a ShowsController that is returned with the page's QML
 * file. The tile decision is taken once, while live video availability and location are asked for
 * afresh through callbacks. The availability subscription comes last because it needs the finished
 * controller. The callbacks refer to the services, which must therefore outlive the screen.
 */
#include "app/BrowseModels.h"
#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "context/AppContext.h"
#include "screens/shows/ShowsController.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/theme/Theme.h"

namespace ostrel {

std::optional<Screen> showsScreen(const ShowsRequest& request, ScreenServices& s) {
    GlobalNavigation& navigation = s.navigation;
    AppContext& context = s.context;
    ShowsActions actions;
    actions.chrome = &s.chrome;
    actions.appearance = s.browse.showsAppearance.get();
    actions.events = &s.tracker.browse();
    actions.openShow = [open = showOpener(navigation)](const QString& alias, const QString&) { open(alias); };
    actions.openLive = [&navigation] {
        navigation.openPlayer(LivePlayerRequest{QStringLiteral("Shows")}, PlayerReturn::toHome);
    };
    actions.locationNeeded = [&s] {
        s.modals.showAlert(locationNeededAlert([&s] { s.systemSettings.openSettings(); }, {}));
    };
    const ScreenStyle& style = s.theme().screenStyle(ScreenStyleType::Shows);
    // Brands that put the live player beside the schedule have no live tile; a theme that does
    // not say has none either.
    const bool combined =
        style.customProperty<bool>(ScreenStyleKey::CombinesScheduleLivePlayer).value_or(true);
    // Read while the page is built, so a later configuration change does not reach this page. With
    // live video enabled and the player available, a theme that answers false gives true here; one
    // that answers true, or nothing, gives false.
    const bool live = context.configuration().liveVideoEnabled() && !combined &&
                      navigation.isAvailable(Destination::livePlayer);
    auto& availability = context.liveVideoAvailabilityManager();
    actions.liveTileOffered = [live] { return live; };
    actions.liveVideoAvailable = [&availability] { return availability.isLiveVideoAvailable(); };
    actions.locationUsable = [&availability] { return availability.isLocationAvailable(); };
    actions.checkAvailabilityWithoutLocation = [&availability](std::function<void(bool)> done) {
        availability.refreshLiveVideoAvailability(std::move(done));
    };
    actions.linkFailed = request.linkFailed;
    const bool hide = style.customProperty<bool>(ScreenStyleKey::HidesShowsCategoryToggle).value_or(false);
    // The actions are moved away here, so each must be set before this line.
    auto controller = std::make_unique<ShowsController>(
        s.browse.shows, context.configuration().categoryFilters(), hide, std::move(actions), request.filter);
    // The handler is tied to the controller's address, which stays the same when the unique_ptr is
    // moved into the Screen.
    controller->keepAvailabilitySubscription(availability.liveVideoAvailabilityUpdate.addHandler(
        controller.get(),
        [](ShowsController& shows, const LocalAffiliateDTO&) { shows.didUpdateLiveAvailability(); }));
    return Screen{Destination::shows, QUrl(QStringLiteral("qrc:/Ostrel/Shows/ShowsPage.qml")),
                  std::move(controller)};
}

} // namespace ostrel
