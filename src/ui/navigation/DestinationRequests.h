#pragma once

#include "account/AuthenticationType.h"
#include "account/SignInCompletion.h"
#include "analytics/PlaybackVocabulary.h"
#include "analytics/SignInVocabulary.h"
#include "ui/navigation/Destination.h"
#include "ui/navigation/Router.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

struct VideoItem;

// One request per destination: what its screen is made from. A caller fills the fields it
// knows; a menu item or a destination named alone gets the defaults. A request a link can
// open also reads itself from the link's named segments and query items (`fromLink`). Add a
// field here when a screen needs one; the destination's factory in src/app reads it.

struct HomeRequest {
    static constexpr Destination destination = Destination::home;
};

struct ShowsRequest {
    static constexpr Destination destination = Destination::shows;
    /// The filter to show, as the list names it ("Current", "Classic", "All").
    std::optional<QString> filter;
    /// Set when a link opened the list: a load the server has no data for fails the link.
    RouteFailureReport linkFailed;
};

struct ShowDetailRequest {
    static constexpr Destination destination = Destination::showDetail;
    QString urlAlias;
    /// The season to open on, by its number.
    std::optional<std::int64_t> season;
    /// Set when a link opened the page: a show that turns out not to exist fails the link.
    RouteFailureReport linkFailed;

    /// "show-title" and "season-number"; an unreadable season opens the page as it would.
    static ShowDetailRequest fromLink(const LinkParameters& link);
};

/// An on-demand player. Opened through `GlobalNavigation::openPlayer`.
struct VideoPlayerRequest {
    static constexpr Destination destination = Destination::vodPlayer;
    QString videoGuid;
    /// The play-mode origin's tracking name ("Deeplink", "Homepage", "Show Home Page").
    QString origin;
    /// Where to start, in content seconds; none: where the viewer's watch record puts it.
    std::optional<double> resumeFrom;
    /// Where on its screen the video was tapped, for analytics.
    std::optional<analytics::ContentOrigin> contentOrigin;
    bool suppressTrialUsePrompt = false;
    /// The receiver of a resumed cast session plays it already: the player takes that up.
    bool resumeCasting = false;
};

/// The live stream's player. Opened through `GlobalNavigation::openPlayer`.
struct LivePlayerRequest {
    static constexpr Destination destination = Destination::livePlayer;
    QString origin;
    /// The receiver of a resumed cast session plays it already: the player takes that up.
    bool resumeCasting = false;
};

/// The station's schedule that goes with the live player: the panel over it, or the table under
/// its picture.
struct PlayerScheduleRequest {
    static constexpr Destination destination = Destination::playerSchedule;
    bool embedded = false;
};

/// A link to the live stream waits here while the device's location is checked.
struct LiveLocationCheckRequest {
    static constexpr Destination destination = Destination::liveLocationCheck;
};

/// The preview-pass sign-up.
struct TrialSignupRequest {
    static constexpr Destination destination = Destination::trialSignup;
    /// The analytics name of where the sign-up started ("Deep-Link" for the link).
    QString authType = QStringLiteral("Deep-Link");
    /// The episode the sign-up started from.
    std::optional<QString> mpxGUID;
    /// Run when the viewer leaves the confirmation before activating; none closes the sign-up.
    std::function<void()> closedWithoutActivation;
};

/// TV-provider sign-in: the picker, the list, the provider's page and the confirmation.
struct SignInRequest {
    static constexpr Destination destination = Destination::signIn;
    /// Told once how the flow ended.
    SignInCompletion completion;
    /// Opened by a link: the provider state is looked at again a second after a sign-in.
    bool deepLink = false;
    /// The "Linked" banner after a sign-in.
    bool showBanner = true;
    /// A viewer without a profile is offered one after signing in, before the opener hears.
    bool offerProfile = false;
    /// A yes to that offer opens the profile registration, as coming from settings, rather than
    /// the profile sign-in.
    bool profileOfferRegisters = false;
    /// What the viewer was about to watch, for the flow's analytics and the profile offer.
    std::optional<QString> show;
    std::optional<QString> season;
    std::optional<QString> providerId;
    /// The pass sign-up the help page's pass button starts, where the opener has one of its own
    /// (the player's, for the episode); none starts one from the help page.
    std::optional<TrialSignupRequest> passSignUp;

    /// "authType" ("DeepLink"), "showBanner", "offerProfile", "show", "season", "providerId".
    static SignInRequest fromLink(const LinkParameters& link);
};

/// The same flow, starting on its help page.
struct SignInHelpRequest : SignInRequest {
    static constexpr Destination destination = Destination::signInHelp;
    static SignInHelpRequest fromLink(const LinkParameters& link);
};

/// The choice between TV-provider sign-in and the preview pass.
struct SignInForkRequest {
    static constexpr Destination destination = Destination::signInFork;
    /// Told once how the fork's flow ended.
    SignInCompletion completion;
    /// The episode the viewer tapped, drawn on the fork; none: the configuration's picture.
    std::shared_ptr<const VideoItem> video;
    /// Opened by a link.
    bool deepLink = false;
};

/// The offer of a profile account after a provider sign-in.
struct ProfileBridgeRequest {
    static constexpr Destination destination = Destination::profileBridge;
    /// Told the viewer's first answer: true to sign in to a profile. The opener dismisses it.
    SignInCompletion answered;
    std::optional<QString> show;
    std::optional<int> season;
};

/// The credit screen of an activated pass: about one episode, or a featured one without a guid.
struct TrialEpisodeUseRequest {
    static constexpr Destination destination = Destination::trialEpisodeUse;
    std::optional<QString> mpxId;
    /// The player asks before it spends a credit on the episode: WATCH NOW runs `watched`,
    /// CANCEL `cancelled`, each after the screen has gone.
    bool usingPass = false;
    std::function<void()> watched;
    std::function<void()> cancelled;
};

/// The answer to a pass holder who asked for the live stream: it is not part of the pass. The
/// presenter removes the screen; each outcome may be told more than once.
struct TrialLiveNotAvailableRequest {
    static constexpr Destination destination = Destination::trialLiveNotAvailable;
    /// The viewer signed in with a TV provider from the screen.
    std::function<void()> userDidCompleteAuthentication;
    /// Not Now, Back, or a provider sign-in closed without signing in.
    std::function<void()> userDidTapNotNowButton;
};

/// What a profile flow's starter offers once the viewer has signed in or registered: the
/// question whether to sign in with a TV provider as well, and what a yes starts.
struct LoginBridgeOffer {
    /// Runs after every profile screen has gone.
    std::function<void()> didSelectMVPDLogin;
};

/// The screen that started a profile flow, told how it ended, each after every profile screen
/// has gone. The flow holds it weakly: a starter that has gone is told nothing.
struct ProfileFlowDelegate {
    std::function<void()> didCompleteSignIn;
    std::function<void()> didCancelSignIn;
    /// Asked after a success; none lets the flow end on its own (the welcome, or completed).
    std::function<std::optional<LoginBridgeOffer>(bool registered)> bridgeScreen;
};

/// Where a profile flow started, for its analytics, and who hears how it ended.
struct ProfileFlowStart {
    std::optional<QString> show;
    std::optional<int> season;
    std::optional<AuthenticationType> authType = AuthenticationType::OstrelLogin;
    std::optional<analytics::Referrer> origin = analytics::Referrer::Unknown;
    std::weak_ptr<ProfileFlowDelegate> delegate;

    /// "show", "season" and "origin" (a referrer's raw value); a link's flow says it came from one.
    static ProfileFlowStart fromLink(const LinkParameters& link);
};

/// What a profile gives, with the ways into registration and sign-in.
struct ProfileLandingRequest {
    static constexpr Destination destination = Destination::profileLanding;
    /// The flows it opens report to it.
    std::weak_ptr<ProfileFlowDelegate> delegate;
};

/// The profile sign-in screen.
struct ProfileSignInRequest {
    static constexpr Destination destination = Destination::profileSignIn;
    ProfileFlowStart start;
    /// Opened by the expired-session alert: its sign-up link opens registration over it.
    bool showingForTokenExpirationHandling = false;
    /// Opened from the landing page: its sign-up link has registration take its place.
    bool showingForValuePropNavigation = false;
    static ProfileSignInRequest fromLink(const LinkParameters& link);
};

/// The profile registration screen.
struct ProfileRegistrationRequest {
    static constexpr Destination destination = Destination::profileRegistration;
    ProfileFlowStart start;
    static ProfileRegistrationRequest fromLink(const LinkParameters& link);
};

/// The profile's welcome, shown on its own.
struct ProfileSuccessRequest {
    static constexpr Destination destination = Destination::profileSuccess;
    ProfileFlowStart start;
};

/// The offer to register a profile after a show was added to the favourites.
struct FavoritesRegistrationRequest {
    static constexpr Destination destination = Destination::favoritesRegistration;
    /// The show's title.
    QString show;
    QString origin;
    std::optional<std::int64_t> season;
};

struct ScheduleRequest {
    static constexpr Destination destination = Destination::schedule;
};

struct FavoritesRequest {
    static constexpr Destination destination = Destination::favorites;
};

struct SearchRequest {
    static constexpr Destination destination = Destination::search;
};

struct SettingsRequest {
    static constexpr Destination destination = Destination::settings;
    /// The row to open at, by its raw name ("allowVideoOverCellular", "faq").
    std::optional<QString> setting;
};

/// A web page pushed under the header: one of the network's help pages, restyled with the
/// brand's theme, or a page shown as it comes.
struct WebPageRequest {
    static constexpr Destination destination = Destination::webPage;
    /// The title its own bar shows (a presented page).
    QString title;
    /// None when the configuration holds no address: the screen says so.
    std::optional<QUrl> url;
    /// "faq", "terms", "privacyPolicy" or "videoServices"; empty for a page shown as it comes.
    QString styling;
    /// The screen shows no bar of its own.
    bool hidesNavigationBar = false;
    /// The page keeps clear of the navigation menu; by default the FAQ and terms pages do.
    std::optional<bool> adaptsLayoutForNavigation;
    /// The page's background before it is restyled ("#RRGGBB"); empty for none.
    QString background;
    /// The measurement opt-out page: every page it loads is handed to the video library, and it
    /// closes at the library's close address.
    bool measurementOptOut = false;
};

/// The same screen presented over everything, with a Done button.
struct ModalWebPageRequest : WebPageRequest {
    static constexpr Destination destination = Destination::modalWebPage;
};

/// The contact form, which sends a support request to the help desk.
struct ContactUsRequest {
    static constexpr Destination destination = Destination::contactUs;
};

/// The rating prompt's feedback form.
struct FeedbackRequest {
    static constexpr Destination destination = Destination::feedback;
};

struct CastRequest {
    static constexpr Destination destination = Destination::cast;
    /// Told when the viewer chose a receiver (the cast button then shows the connection coming).
    std::function<void()> willConnect;
};

struct DebugRequest {
    static constexpr Destination destination = Destination::debug;
};

} // namespace ostrel
