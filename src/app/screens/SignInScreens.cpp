/*
 * Builds the pages through which a viewer signs in: the provider picker, its help page, the
 * profile bridge and the sign-in fork. Each function wires a controller to callbacks and returns
 * it with its QML page. The picker and the help page share one builder and differ in the starting
 * page and the destination. The fork either ends the flow itself or hands the opener's completion
 * to a new sign-in request once its own page is dismissed. Callbacks hold services by reference
 * and request data by copy, so the services must outlive the controllers while the request need
 * not.
 */
#include "app/ScreenServices.h"
#include "app/SignInServices.h"
#include "app/screens/Screens.h"

#include "account/AuthenticationManager.h"
#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "config/Brand.h"
#include "context/AppContext.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "nimbrel/Nimbrel.h"
#include "platform/Platform.h"
#include "screens/sign_in/ProfileBridgeController.h"
#include "screens/sign_in/SignInController.h"
#include "screens/sign_in/SignInForkController.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/tiles/VideoItem.h"

namespace ostrel {
namespace {

/// The picker, or its help page first. The help page offers the network's own account only
/// once its screens exist.
std::optional<Screen> providerSignIn(const SignInRequest& flow, bool startWithHelp, ScreenServices& s) {
    GlobalNavigation& navigation = s.navigation;
    SignInServices& signIn = s.signIn;
    auto controller = std::make_unique<SignInController>(
        signInActions(s.authentication, signIn.providerDirectory()), signIn.permission(),
        [&signIn, &navigation, flow](SignInController::Outcome outcome) {
            // Every outcome other than signedIn reaches finishSignIn as false.
            signIn.finishSignIn(navigation, flow, outcome == SignInController::Outcome::signedIn);
        });
    SignInController::HelpOptions options;
    options.startWithHelp = startWithHelp;
    if (navigation.isAvailable(Destination::profileRegistration))
        options.signUp = [&navigation] { navigation.open(Destination::profileRegistration); };
    // The pass sign-up goes over the sign-in, while the manager offers it: the opener's, for its
    // episode, or the help page's own.
    if (s.authentication.isEpisodeTrialSignupEnabled() && navigation.isAvailable(Destination::trialSignup)) {
        TrialSignupRequest pass = flow.passSignUp.value_or(TrialSignupRequest{});
        // A pass sent by the opener keeps its own authType; only the blank request made here for
        // the help page is labelled.
        if (!flow.passSignUp)
            pass.authType = QString::fromStdString(rawValue(AuthenticationType::HowCanWeHelp));
        // This runs after the builder has returned, so the pass is held by copy and a failed open
        // can only be logged.
        options.passSignUp = [&navigation, pass] {
            if (!navigation.open(pass))
                LOG_ERROR("Failed to init TrialSignupViewController");
        };
    }
    controller->setHelpOptions(options);
    controller->setFlowContext({flow.show, flow.season, flow.providerId});
    controller->setUrlOpener(&s.context.platform().urlOpener());
    controller->setTracker(&s.tracker);
    // The code is looked up when the controller asks for it, not fixed while the page is built.
    controller->setDmaSource([&signIn] { return signIn.dmaCode(); });
    controller->setAlertPresenter([&modals = s.modals](Alert alert) { modals.showAlert(std::move(alert)); });
    return Screen{startWithHelp ? Destination::signInHelp : Destination::signIn,
                  QUrl(QStringLiteral("qrc:/Ostrel/SignIn/SignInPage.qml")), std::move(controller)};
}

/// The fork's episode is drawn as for a viewer who is not signed in.
std::shared_ptr<const TileEnvironment> signedOutTiles(AppContext& context) {
    auto tiles = std::make_shared<TileEnvironment>();
    tiles->mainBrand = context.brand() == Brand::Ostrel;
    // A video without an entitlement counts as free: the missing value compares as "free" and
    // gives false, while another text such as "subscriber" gives true.
    tiles->requiresSignIn = [](const VideoItem& video) {
        return video.entitlement.value_or("free") != "free";
    };
    return tiles;
}

} // namespace

std::optional<Screen> signInScreen(const SignInRequest& request, ScreenServices& s) {
    return providerSignIn(request, false, s);
}

std::optional<Screen> signInHelpScreen(const SignInHelpRequest& request, ScreenServices& s) {
    return providerSignIn(request, true, s);
}

std::optional<Screen> profileBridgeScreen(const ProfileBridgeRequest& request, ScreenServices& s) {
    ProfileBridgeController::Referral referral;
    referral.show = request.show;
    referral.season = request.season;
    // The opener hears the first answer only; it dismisses the page.
    auto controller = std::make_unique<ProfileBridgeController>(
        referral, [answered = firstAnswer(request.answered)](ProfileBridgeController::Answer answer) {
            answered(answer == ProfileBridgeController::Answer::signIn);
        });
    controller->setEvents(&s.tracker.profile());
    return Screen{Destination::profileBridge, QUrl(QStringLiteral("qrc:/Ostrel/SignIn/ProfileBridge.qml")),
                  std::move(controller)};
}

std::optional<Screen> signInForkScreen(const SignInForkRequest& request, ScreenServices& s) {
    GlobalNavigation& navigation = s.navigation;
    // The opener hears how the fork's flow ended, once: through the sign-in it leads to, or here
    // when the viewer closes it or single sign-on signs the viewer in on the way.
    const SignInCompletion completion = request.completion;
    // The opener is told from the dismissal's callback rather than directly, so what it does next
    // waits for the dismissal. A request without a completion is allowed, hence the test before
    // the call.
    auto finish = [&navigation, completion](bool signedIn) {
        navigation.dismissPresented(true, [completion, signedIn] {
            if (completion)
                completion(signedIn);
        });
    };
    SignInForkController::Callbacks callbacks;
    // This path does not use finish. The completion travels with the new request, so the sign-in
    // reports the result; calling it here as well would answer the opener twice.
    callbacks.mvpdAuthSelected = [&navigation, completion] {
        navigation.dismissPresented(true, [&navigation, completion] {
            SignInRequest signIn;
            signIn.completion = completion;
            navigation.open(std::move(signIn));
        });
    };
    // The trial sign-up is opened without dismissing the fork and without calling the completion
    // here.
    callbacks.episodeTrialAuthSelected = [&navigation] { navigation.open(Destination::trialSignup); };
    callbacks.userCancelledAuth = [&nimbrel = s.signIn.nimbrel(), finish] {
        // Nimbrel lets go of its container view before finish starts to dismiss the page.
        nimbrel.assignContainerView(nullptr);
        finish(false);
    };
    callbacks.ssoAuthCompleted = [finish] { finish(true); };
    std::unique_ptr<SignInForkController> controller;
    // With a video the fork is built around that episode and its signed-out tile; without one it
    // gets the configured generic image. Both branches move the callbacks, so all of them must be
    // set by now.
    if (request.video)
        controller =
            std::make_unique<SignInForkController>(signInForkActions(s.authentication), *request.video,
                                                   signedOutTiles(s.context), std::move(callbacks));
    else
        controller = std::make_unique<SignInForkController>(
            signInForkActions(s.authentication), s.context.configuration().genericAuthForkImageURL(),
            std::move(callbacks));
    controller->setDmaSource([&signIn = s.signIn] { return signIn.dmaCode(); });
    controller->setEvents(&s.tracker.providerSignIn());
    return Screen{Destination::signInFork, QUrl(QStringLiteral("qrc:/Ostrel/SignIn/SignInFork.qml")),
                  std::move(controller)};
}

} // namespace ostrel
