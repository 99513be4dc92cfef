/*
 * Builds the home screen by filling a HomeActions with callbacks into the app's services and
 * handing it to a HomeController along with the shared browse models. The controller reaches the
 * player, the menu, alerts and sign-in through these callbacks. They capture the services, the
 * navigation and the context by reference and run long after homeScreen has returned, so those
 * objects must outlive the controller.
 */
#include "app/BrowseModels.h"
#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "account/AuthenticationManager.h"
#include "analytics/AnalyticsTracker.h"
#include "context/AppContext.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "screens/home/HomeController.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/theme/Theme.h"

namespace ostrel {

std::optional<Screen> homeScreen(const HomeRequest&, ScreenServices& s) {
    GlobalNavigation& navigation = s.navigation;
    AppContext& context = s.context;
    HomeActions actions;
    actions.chrome = &s.chrome;
    actions.appearanceClock = &context.platform().clock();
    actions.tracker = &s.tracker;
    actions.play = [&navigation](const std::string& guid, const analytics::ContentOrigin& where) {
        navigation.openPlayer(VideoPlayerRequest{QString::fromStdString(guid), QStringLiteral("Homepage"),
                                                 std::nullopt, where, false},
                              PlayerReturn::toOpener);
    };
    // The network permission is read at each call, not when the screen is built, so a change of
    // network counts at the next attempt to play.
    actions.playbackAllowed = [&s] {
        return validateVideoPlaybackAllowedOrDisplayError(s.context.isVideoPlaybackAllowedOnCurrentNetwork(),
                                                          s.modals,
                                                          [&s] { s.systemSettings.openSettings(); });
    };
    actions.peekPlay = playOverScreen(navigation, QStringLiteral("Home Recent"));
    actions.route = s.route;
    // Unlike an episode, which returns to its opener, the live player started from the carousel
    // returns to home.
    actions.playLive = [&navigation] {
        navigation.openPlayer(LivePlayerRequest{QStringLiteral("Home Carousel")}, PlayerReturn::toHome);
    };
    actions.openShow = showOpener(navigation);
    actions.openShows = [&navigation] { navigation.navigateToMenuItem(MenuItem::shows, std::nullopt, true); };
    actions.openUrl = [&context](const QUrl& url) { return bool(context.platform().urlOpener().open(url)); };
    actions.alert = [&s](const QString& message) { s.modals.showAlert(errorAlert(message)); };
    actions.reportError = [&context](const AppError& error) {
        context.platform().errorReporter().report(error);
    };
    actions.userId = [&s] { return s.browse.currentUserId(); };
    // Sign-in opens only from the parental gate's callback. The signedIn function is copied into
    // each nested lambda, because both the gate and the sign-in finish after this call has
    // returned.
    actions.startTrialSignIn = [&s](std::function<void()> signedIn) {
        const ScreenStyle& style = s.theme().screenStyle(ScreenStyleType::Home);
        s.gate.prompt(&style, true, [&s, signedIn] {
            SignInRequest request;
            request.completion = [signedIn](bool done) {
                // A sign-in that ends with done false runs nothing. The second test matters
                // because calling an empty std::function throws.
                if (done && signedIn)
                    signedIn();
            };
            s.navigation.open(std::move(request));
        });
    };
    return Screen{Destination::home, QUrl(QStringLiteral("qrc:/Ostrel/Home/HomePage.qml")),
                  std::make_unique<HomeController>(*s.browse.home, s.browse.videos, std::move(actions))};
}

} // namespace ostrel
