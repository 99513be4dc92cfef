/*
 * Builds the screens for on-demand video, live video and the wait for a live location check. Both
 * players come from makePlayer, which joins a PlayerController to its analytics reporter and,
 * where the schedule is available, to the schedule actions; the screen function then configures
 * the controller for its content and registers it with readyWhenLoaded. The wait screen makes no
 * player: it watches live availability and navigates either to the live player or home with an
 * error.
 */
#include "app/PlaybackAnalytics.h"
#include "app/PlayerEnvironment.h"
#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "context/AppContext.h"
#include "nimbrel/playback/VideoPipeline.h"
#include "screens/player/PlayerController.h"
#include "screens/player/PlayerWaitScreen.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/text/Strings.h"
#include "ui/theme/Theme.h"

namespace ostrel {
namespace {

// Both kinds of player use the same page; only the controller's configuration tells them apart.
const QUrl kPlayerPage(QStringLiteral("qrc:/Ostrel/Player/PlayerPage.qml"));

/// A player with its analytics reporter, ready once the library's configuration is.
std::unique_ptr<PlayerController> makePlayer(ScreenServices& s, const QString& origin,
                                             const std::optional<analytics::ContentOrigin>& contentOrigin) {
    // GStreamer is initialised when the first player opens, not for home.
    prepareVideoOutput();
    // Made before the controller, because the services handed to the controller's constructor
    // carry a plain pointer to it.
    auto reporter = std::make_unique<PlaybackAnalytics>(s.context, s.tracker, origin);
    if (contentOrigin)
        reporter->setContentOrigin(*contentOrigin);
    PlayerServices services = s.players.services(s);
    services.reporter = reporter.get();
    // The station's schedule goes with the live player: over it, and under its picture.
    if (s.navigation.isAvailable(Destination::playerSchedule)) {
        services.openSchedule = [&navigation = s.navigation] {
            navigation.open(Destination::playerSchedule);
        };
        // The true asks for the embedded schedule. An empty pair means there is none; otherwise
        // the caller takes ownership of the controller.
        services.makeSchedule = [&s]() -> std::pair<QUrl, std::unique_ptr<QObject>> {
            auto screen = playerScheduleScreen(PlayerScheduleRequest{true}, s);
            if (!screen)
                return {};
            return {screen->page, std::move(screen->controller)};
        };
        // A theme that does not set this property hides the expandable schedule.
        services.hidesExpandableSchedule =
            s.theme()
                .screenStyle(ScreenStyleType::Player)
                .customProperty<bool>(ScreenStyleKey::HidesPlayerExpandableSchedule)
                .value_or(true);
    }
    auto controller = std::make_unique<PlayerController>(std::move(services));
    reporter->follow(controller.get());
    // Ownership passes to Qt's parent link. Children are deleted in the QObject base destructor,
    // after PlayerController's own destructor has run, so the reporter pointer in the services
    // stays valid throughout.
    reporter.release()->setParent(controller.get());
    return controller;
}

} // namespace

std::optional<Screen> videoPlayerScreen(const VideoPlayerRequest& request, ScreenServices& s) {
    // Checked before makePlayer, so a request without a video costs no video output or controller.
    if (request.videoGuid.isEmpty())
        return std::nullopt;
    auto controller = makePlayer(s, request.origin, request.contentOrigin);
    std::optional<double> resumeFrom = request.resumeFrom;
    // A negative position counts as none: -1 becomes an empty optional, while 0 is kept as an
    // explicit start at the beginning.
    if (resumeFrom && *resumeFrom < 0)
        resumeFrom.reset();
    controller->configureForVOD(request.videoGuid.toStdString(), resumeFrom, request.origin);
    controller->setPassUseAgreed(request.suppressTrialUsePrompt);
    if (request.resumeCasting)
        controller->configureForResumeCasting();
    // Must come before the return, which moves the controller away and leaves get() null. The live
    // player below keeps the same order.
    s.players.readyWhenLoaded(controller.get());
    return Screen{Destination::vodPlayer, kPlayerPage, std::move(controller)};
}

std::optional<Screen> livePlayerScreen(const LivePlayerRequest& request, ScreenServices& s) {
    auto controller = makePlayer(s, request.origin, std::nullopt);
    controller->configureForLive(request.origin);
    if (request.resumeCasting)
        controller->configureForResumeCasting();
    s.players.readyWhenLoaded(controller.get());
    return Screen{Destination::livePlayer, kPlayerPage, std::move(controller)};
}

std::optional<Screen> liveLocationCheckScreen(const LiveLocationCheckRequest&, ScreenServices& s) {
    LiveVideoAvailabilityManager* availability = &s.context.liveVideoAvailabilityManager();
    GlobalNavigation& navigation = s.navigation;
    PlayerWaitScreen::Parts parts;
    parts.clock = &s.players.clock();
    // The update's station is dropped: it serves only as a signal, and the screen can ask
    // liveVideoAvailable for the current answer. The subscription is returned so that the screen
    // can hold it.
    parts.observeAvailability = [availability](QObject* receiver, std::function<void()> updated) {
        return availability->liveVideoAvailabilityUpdate.addHandler(
            receiver, [updated = std::move(updated)](QObject&, const LocalAffiliateDTO&) { updated(); });
    };
    parts.liveVideoAvailable = [availability] { return availability->isLiveVideoAvailable(); };
    parts.openLivePlayer = [&navigation] {
        navigation.navigateToLivePlayer(QStringLiteral("Deeplink"), false);
    };
    // The move home, which closes the player, is requested before the alert, so the message is not
    // raised on the screen being left.
    parts.presentErrorAlert = [&navigation, &modals = s.modals](const QString& message) {
        navigation.navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
        modals.showAlert({QString(), message, {{I18Strings::ok(), AlertAction::Role::normal, {}}}});
    };
    return Screen{Destination::liveLocationCheck,
                  QUrl(QStringLiteral("qrc:/Ostrel/Player/PlayerWaitScreen.qml")),
                  std::make_unique<PlayerWaitScreen>(std::move(parts))};
}

} // namespace ostrel
