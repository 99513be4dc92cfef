/*
 * Builds the three preview pass screens: sign-up, episode use and live not in pass. Each starts
 * from the same PassActions, which passActions fills from the account, message, navigation,
 * episode and analytics helpers, and passes it to its own controller. A screen that needs other
 * behaviour replaces single actions before the hand-over, as the episode use screen does for the
 * player. The callbacks hold references to the app's services and run later, so the services must
 * outlive the controllers.
 */
#include "app/BrowseModels.h"
#include "app/ScreenServices.h"
#include "app/screens/HelpPages.h"
#include "app/screens/Screens.h"

#include "account/AuthenticationManager.h"
#include "account/Credentials.h"
#include "analytics/AnalyticsTracker.h"
#include "config/UserDefaultsManager.h"
#include "context/AppContext.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "screens/home/HomeSlides.h"
#include "screens/pass/EpisodeUseController.h"
#include "screens/pass/LiveNotInPassController.h"
#include "screens/pass/PassEpisodeLoader.h"
#include "screens/pass/TrialSignupController.h"
#include "station/LocalAffiliateManager.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/MessageBanner.h"

namespace ostrel {

namespace {

/// Where the sign-up started, read back by the activation link.
constexpr const char* kTrialAuthTypeKey = "ThreeEpisodeTrialAuthTypeKey";

/// The carousel's slides as the featured-episode search reads them.
std::vector<PassSlide> passSlides(const std::vector<HomeSlide>& slides) {
    // One PassSlide comes out for each HomeSlide, in the same order, so the search meets the
    // slides as the carousel lists them.
    std::vector<PassSlide> out;
    out.reserve(slides.size());
    for (const HomeSlide& slide : slides)
        out.push_back({slide.destination, slide.link, slide.showAlias});
    return out;
}

/// What the pass screens report (the credits left, each funnel step's page) and the opt-in that
/// agreeing to the terms gives.
void reportPassScreens(PassActions& a, ScreenServices& s) {
    AppContext& context = s.context;
    analytics::AccountProperties& account = s.tracker.account();
    // The credit count arrives as 64 bits and is narrowed to the int that the account property
    // takes.
    a.creditsLeft = [&account](std::int64_t left) { account.setEpisodeCreditsLeft(static_cast<int>(left)); };
    // Looked up anew for each event, since the local station can become known or change after the
    // screen is built. Without a station, or with one that has no dmaCode, the result is an empty
    // string. The events below copy this lambda, as the local one ends with the function.
    auto dma = [&context] {
        const auto& station = context.localAffiliateManager().currentLocalAffiliate();
        return station && station->dmaCode ? QString::fromStdString(*station->dmaCode) : QString();
    };
    analytics::PreviewPassEvents& events = s.tracker.pass();
    // One showing of the sign-up screen sends two events, the e-mail step and the sign-up step;
    // only the second carries the station's code. The confirmation below follows the same pattern.
    a.signUpShown = [&events, dma] {
        events.trackTrialEmailSignUp(std::nullopt, std::nullopt);
        events.trackTrialSignUp(dma());
    };
    a.confirmationShown = [&events, dma] {
        events.trackTrialConfirmation(std::nullopt, std::nullopt);
        events.trackTrialSignUpConfirmation(dma());
    };
    // The flag picks one event, not both: true sends the trial welcome with the station's code,
    // false sends the credit confirmation.
    a.creditScreenShown = [&events, dma](bool featured) {
        if (featured)
            events.trackTrialWelcome(false, dma(), std::nullopt);
        else
            events.trackCreditConfirmation(std::nullopt);
    };
    // Agreeing changes a stored setting as well as reporting: the opt-in is written first, then
    // the event is sent with the e-mail address.
    a.termsAccepted = [&context, &events](const QString& email) {
        context.userSettings().setOptedInToVideoServices(true);
        events.trackTrialTermsAccepted(email);
    };
}

/// The pass's account: sign-up, credits and what the viewer agreed to.
void addAccountActions(PassActions& a, ScreenServices& s) {
    AppContext& context = s.context;
    AuthenticationManager& authentication = s.authentication;
    a.registerForTrial = [&authentication](const QString& text, const std::optional<QString>& guid,
                                           PassActions::Registered ok, PassActions::Failed failed) {
        // The text is checked before the authentication manager is involved. Text that gives no
        // ValidEmail ends in the failed callback at once, within this call, and no registration
        // starts. The callbacks are moved only after that check, so failed is still usable in the
        // branch above.
        const auto email = ValidEmail::make(text);
        if (!email) {
            failed(AllErrorDefinitions::wexaServiceError.makeError("Not an e-mail address"), false);
            return;
        }
        authentication.registerForTrial(*email, guid, std::move(ok), std::move(failed));
    };
    a.trialEmail = [&authentication] {
        // No trial address is reported as an empty string, so the caller needs no optional.
        return authentication.trialEmail() ? authentication.trialEmail()->emailString() : QString();
    };
    a.trialCredits = [&authentication] { return authentication.remainingTrialCredits(); };
    a.storeAuthType = [&context](const QString& type) {
        context.platform().userDefaults().setString(kTrialAuthTypeKey, type.toStdString());
    };
}

/// What the pass's screens show over themselves: alerts, banners, web pages.
void addMessageActions(PassActions& a, ScreenServices& s) {
    AppContext& context = s.context;
    a.showAlert = [&s](Alert alert) { s.modals.showAlert(std::move(alert)); };
    a.reportError = [&context](const AppError& error) { context.platform().errorReporter().report(error); };
    a.showSent = [&s] { s.banners.present(BannerMessage::Sent); };
    a.openUrl = [&context](const QUrl& url) { return bool(context.platform().urlOpener().open(url)); };
    // The legal pages and the FAQ come up over the pass's screens; Done goes back to them.
    a.openWebPage = [&s](PassWebPage page) {
        // Indexed by the numeric value of PassWebPage: 0 gives the terms, 1 the privacy policy, 2
        // the video services page and 3 the FAQ. Whoever adds or reorders values of that enum must
        // change this table to match, or a button opens the wrong page or the index runs past the
        // end.
        constexpr WebPageKind kinds[] = {WebPageKind::terms, WebPageKind::privacyPolicy,
                                         WebPageKind::videoServices, WebPageKind::faq};
        presentHelpPage(s, kinds[static_cast<int>(page)]); // in PassWebPage's order
    };
}

// Shared by replay and play, so both report the same origin. Fields not set here keep the
// request's defaults.
VideoPlayerRequest deeplinkPlayerRequest(const QString& guid) {
    VideoPlayerRequest request;
    request.videoGuid = guid;
    request.origin = QStringLiteral("Deeplink");
    return request;
}

/// Where the pass's screens lead: provider sign-in, the player, home and the shows.
void addNavigationActions(PassActions& a, GlobalNavigation& navigation) {
    a.openProviderHelp = [&navigation] { navigation.open(SignInHelpRequest{}); };
    a.openProviderSignIn = [&navigation](std::function<void(bool)> done) {
        SignInRequest request;
        // Copied, not moved: done is needed again below if the request cannot be opened.
        request.completion = done;
        // When nothing opened, no sign-in is left to call the completion, so the caller is told
        // false here and does not wait forever.
        if (!navigation.open(std::move(request))) {
            LOG_ERROR("Failed to init MVPDNavigationController");
            done(false);
        }
    };
    a.replay = [&navigation](const QString& guid) {
        navigation.openPlayer(deeplinkPlayerRequest(guid), PlayerReturn::toHome);
    };
    // Differs from replay only in the flag, which videoPlayerScreen passes on as
    // setPassUseAgreed(true): the viewer has already agreed on the pass's screen and is not asked
    // again.
    a.play = [&navigation](const QString& guid) {
        VideoPlayerRequest request = deeplinkPlayerRequest(guid);
        request.suppressTrialUsePrompt = true;
        navigation.openPlayer(std::move(request), PlayerReturn::toHome);
    };
    // Going home also closes a player that is open, while browsing all shows below may minimize it
    // instead.
    a.goHome = [&navigation] {
        navigation.navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
    };
    a.close = [&navigation] { navigation.dismissPresented(true); };
    a.browseAllShows = [&navigation] {
        // The shows screen is made first and the menu moves only if there is one; otherwise the
        // viewer stays on the current screen.
        if (auto shows = navigation.makeScreen(ShowsRequest{QStringLiteral("All"), {}}))
            navigation.navigateToMenuItem(MenuItem::shows, std::move(shows),
                                          NavigationOptions::minimizeOrClosePlayer(), false);
    };
}

/// The episode a credit screen offers: the one asked for, or the carousel's featured one.
void addEpisodeActions(PassActions& a, BrowseModels& browseModels) {
    BrowseModels* browse = &browseModels;
    // Both callbacks below capture their own copy of the loader, since this local one is gone when
    // they run.
    const PassEpisodeLoader loader(browse->videos, browse->showDetails);
    a.loadEpisode = [loader](const QString& guid, PassEpisodeLoader::Done done) {
        loader.loadEpisode(guid.toStdString(), std::move(done));
    };
    // Two steps: fetch the homepage slides, then let the loader search the converted slides. A
    // failed fetch is logged and passed on as an empty result, so the caller cannot tell it from a
    // carousel without a featured episode and needs to handle only one case.
    a.findFeaturedEpisode = [browse, loader](PassEpisodeLoader::Done done) {
        browse->homePages.fetchHomepageSlides(
            [loader, done](const std::vector<HomeSlide>& slides) {
                loader.findFeaturedEpisode(passSlides(slides), done);
            },
            [done](const AppError& error) {
                LOG_ERROR(error.description());
                done(std::nullopt);
            });
    };
}

// Each helper sets its own group of fields, so their order does not matter. Every call returns a
// fresh set, which a screen can alter without affecting the others.
PassActions passActions(ScreenServices& s) {
    PassActions a;
    addAccountActions(a, s);
    addMessageActions(a, s);
    addNavigationActions(a, s.navigation);
    addEpisodeActions(a, s.browse);
    reportPassScreens(a, s);
    return a;
}

} // namespace

std::optional<Screen> trialSignupScreen(const TrialSignupRequest& request, ScreenServices& s) {
    auto workflow = std::make_shared<EpisodeTrialWorkflow>();
    workflow->authType = request.authType;
    workflow->mpxGUID = request.mpxGUID;
    // The handler is set only when the request brings a callback, and it holds a copy because the
    // request is only borrowed for this call. The workflow argument is dropped, as the requester
    // expects no arguments.
    if (request.closedWithoutActivation)
        workflow->confirmationScreenClosedWithoutActivationHandler =
            [done = request.closedWithoutActivation](EpisodeTrialWorkflow&) { done(); };
    auto controller = std::make_unique<TrialSignupController>(std::move(workflow), passActions(s));
    // With the controller as receiver, Qt drops this connection when the controller is destroyed.
    // It has to be made before the controller is moved into the Screen, after which get() would
    // return null.
    QObject::connect(&s.authentication, &AuthenticationManager::trialStateUpdating, controller.get(),
                     &TrialSignupController::trialStateUpdating);
    return Screen{Destination::trialSignup, QUrl(QStringLiteral("qrc:/Ostrel/Pass/TrialSignupPage.qml")),
                  std::move(controller)};
}

std::optional<Screen> trialEpisodeUseScreen(const TrialEpisodeUseRequest& request, ScreenServices& s) {
    // Starts with the usual actions, where play opens the player and goHome goes to the menu's
    // home. They stay as they are for the activated message.
    PassActions actions = passActions(s);
    EpisodeUseMessage message = EpisodeUseMessage::activated;
    if (request.usingPass) {
        // The player asked: the choice goes back to it, which plays and spends the credit.
        message = EpisodeUseMessage::usingPass;
        // Replaced only when the request has a callback. With watched set, play runs it and
        // ignores the guid, because the waiting player already has its episode; without it, play
        // still opens a player.
        if (request.watched)
            actions.play = [watched = request.watched](const QString&) { watched(); };
        if (request.cancelled)
            actions.goHome = request.cancelled;
    }
    return Screen{Destination::trialEpisodeUse, QUrl(QStringLiteral("qrc:/Ostrel/Pass/EpisodeUsePage.qml")),
                  std::make_unique<EpisodeUseController>(message, request.mpxId, std::move(actions))};
}

std::optional<Screen> trialLiveNotAvailableScreen(const TrialLiveNotAvailableRequest& request,
                                                  ScreenServices& s) {
    // Both outcomes come from the request, so whoever opened this screen decides what follows a
    // completed sign-in or a tap on not now.
    return Screen{Destination::trialLiveNotAvailable,
                  QUrl(QStringLiteral("qrc:/Ostrel/Pass/LiveNotInPassPage.qml")),
                  std::make_unique<LiveNotInPassController>(
                      LiveNotInPassController::Outcomes{request.userDidCompleteAuthentication,
                                                        request.userDidTapNotNowButton},
                      passActions(s))};
}

} // namespace ostrel
