/*
 * Turns links into navigation: URL patterns are mapped to endpoint objects, and an endpoint checks
 * the link's parameters and the screen it needs before it moves the app there. registerRoutes
 * builds one set of endpoints from the given services, picks the tables for the brand and adds
 * their entries to the router. A matched link then reaches an endpoint's dispatch, which answers
 * success or failure. Failure is returned before navigation changes; success can also mean that
 * the viewer got an alert instead, or that a check is still running.
 */
#include "app/RouteTable.h"

#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/Router.h"

#include "foundation/Log.h"
#include "ui/text/Strings.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace ostrel {
namespace {

using MatchPtr = std::shared_ptr<const RouteMatch>;

// A service callback that was not supplied counts as "no". Without playbackAllowed, for example, a
// video link takes the not-allowed path instead of calling an empty function, which would throw.
bool ask(const std::function<bool()>& question) {
    return question && question();
}

/// A top-level menu item; one whose screen nobody registered fails.
class MenuRouteEndpoint : public RouteEndpoint {
public:
    MenuRouteEndpoint(RouteServices services, MenuItem item)
        : m_services(std::move(services))
        , m_item(item) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        // Checked before any navigation, so a failed link leaves the player and the current screen
        // as they were.
        if (!m_services.navigation.isAvailable(destinationFor(m_item)))
            return RouteDispatchResult::failure(match,
                                                std::string(menuItemName(m_item)) + " could not be created");
        auto options = NavigationOptions::minimizeOrClosePlayer();
        // Only menu links set this flag; the other endpoints pass their options without it.
        options.launchingFromDeepLink = true;
        m_services.navigation.navigateToMenuItem(m_item, options, false);
        return RouteDispatchResult::success(match);
    }

private:
    RouteServices m_services;
    MenuItem m_item;
};

/// Hands a screen's late finding that the link cannot be served to the link's handler.
RouteFailureReport failureReport(const MatchPtr& match) {
    // The report holds the match by shared pointer because the screen may call it long after
    // dispatch has returned success. Without a handler on the match the report is dropped.
    return [match](const QString& details) {
        if (match->routeDispatchFailureHandler)
            match->routeDispatchFailureHandler->handleDispatchFailure(match->routeURLMatched, *match,
                                                                      details);
    };
}

/// The show listing with a filter, named as the list names its filters ("Current", "Classic", "All").
class ShowListingRouteEndpoint : public RouteEndpoint {
public:
    ShowListingRouteEndpoint(RouteServices services, QString filter)
        : m_services(std::move(services))
        , m_filter(std::move(filter)) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        auto& nav = m_services.navigation;
        if (!nav.isAvailable(Destination::shows))
            return RouteDispatchResult::failure(match, "Failed to create view controller");
        // The list reports a load the server had no data for.
        auto screen = nav.makeScreen(ShowsRequest{m_filter, failureReport(match)});
        // Availability alone does not promise a screen, so the result is tested too, and only a
        // finished screen is handed to navigation.
        if (!screen)
            return RouteDispatchResult::failure(match, "Failed to create view controller");
        nav.navigateToMenuItem(MenuItem::shows, std::move(screen), NavigationOptions::minimizeOrClosePlayer(),
                               false);
        return RouteDispatchResult::success(match);
    }

private:
    RouteServices m_services;
    QString m_filter;
};

// Opens a show's page. Only the title is required; the whole parameter map goes to the request, so
// the same endpoint serves the patterns with a season number or video type as well.
class ShowDetailRouteEndpoint : public RouteEndpoint {
public:
    explicit ShowDetailRouteEndpoint(RouteServices services)
        : m_services(std::move(services)) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        if (!match->parameter(QStringLiteral("show-title")))
            return RouteDispatchResult::failure(match, "show-title not present in the URL parameters");
        auto request = ShowDetailRequest::fromLink(match->paramsParsedFromURL);
        // The show page reports a show that turns out not to exist to the link's handler.
        request.linkFailed = failureReport(match);
        // The page is built first and installed second, so a page that cannot be made fails the
        // link without touching the menu or the player.
        auto page = m_services.navigation.makeScreen(std::move(request));
        if (!page)
            return RouteDispatchResult::failure(match,
                                                "Failed to init or configure ShowDetailViewController");
        m_services.navigation.navigateToShowsMenuItem(std::move(*page),
                                                      NavigationOptions::minimizeOrClosePlayer(), false);
        return RouteDispatchResult::success(match);
    }

private:
    RouteServices m_services;
};

/// "abc_ANV_12345" carries the guid after the marker; any other value is the guid itself.
QString videoGuidFrom(const QString& value) {
    // Static, so the expression is built once. It needs at least one character on both sides of
    // the marker: "_ANV_5" does not match and is returned whole.
    static const QRegularExpression advertising(QStringLiteral("^.+_ANV_.+$"));
    if (!advertising.match(value).hasMatch())
        return value;
    // The last marker counts, and 5 is the length of "_ANV_". In "abc_ANV_12345" the marker is at
    // 3, so the guid starts at 8 and is "12345"; "a_ANV_b_ANV_7" gives "7".
    const qsizetype marker = value.lastIndexOf(QStringLiteral("_ANV_"));
    return value.mid(marker + 5);
}

/// A whole, non-negative number of seconds; anything else is no position.
std::optional<int> resumePositionFrom(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    // The whole text must be a decimal number that fits an int. "90" gives 90, while "1m30s", an
    // empty text or an overflowing number clears ok. "0" is valid and still counts as a position.
    const int seconds = text->toInt(&ok, 10);
    if (!ok || seconds < 0)
        return std::nullopt;
    return seconds;
}

// Plays one video. The checks run from the link to the app: an id must be present and not empty,
// the player must be available, and only then is the viewer's permission to play asked.
class PlayerVODRouteEndpoint : public RouteEndpoint {
public:
    explicit PlayerVODRouteEndpoint(RouteServices services)
        : m_services(std::move(services)) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        const auto id = match->parameter(QStringLiteral("video-id"));
        if (!id || id->isEmpty())
            return RouteDispatchResult::failure(match, "video-id not present in the URL parameters");
        if (!m_services.navigation.isAvailable(Destination::vodPlayer))
            return RouteDispatchResult::failure(match, "PlayerViewController could not be created");
        // Blocked playback is not a failed link: the player is closed, home is shown, the alert
        // explains why, and dispatch reports success.
        if (!ask(m_services.playbackAllowed)) {
            m_services.navigation.navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
            // After this turn, over the home screen just installed.
            if (auto alert = m_services.presentCellularAlert)
                QMetaObject::invokeMethod(QCoreApplication::instance(), alert, Qt::QueuedConnection);
            return RouteDispatchResult::success(match);
        }
        // The parameter may be a plain guid or the advertising form; navigation gets only the
        // guid.
        const QString guid = videoGuidFrom(*id);
        // The origin passed to the player tells the two kinds of link apart. If nobody supplied
        // lastLinkWasUniversal, the link counts as "Deeplink".
        const QString origin = ask(m_services.lastLinkWasUniversal) ? QStringLiteral("UniversalLink")
                                                                    : QStringLiteral("Deeplink");
        // An unreadable or negative position plays from the start.
        if (auto position = resumePositionFrom(match->parameter(QStringLiteral("resumeTime"))))
            m_services.navigation.navigateToVODPlayerWithResume(guid, origin, false, position, false);
        else
            m_services.navigation.navigateToVODPlayer(guid, origin, false, false);
        return RouteDispatchResult::success(match);
    }

private:
    RouteServices m_services;
};

/// Destinations that present a modal screen over home: sign-in, the pass, profile. A request
/// that reads links is made from the link's parameters.
template <DestinationRequest Request> class ModalRouteEndpoint : public RouteEndpoint {
public:
    // The failure text is given by the caller because one template serves several screens. Leaving
    // out enabled means the endpoint has no extra condition.
    ModalRouteEndpoint(RouteServices services, std::string failure, std::function<bool()> enabled = {})
        : m_services(std::move(services))
        , m_failure(std::move(failure))
        , m_enabled(std::move(enabled)) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        // An empty m_enabled lets the link through, the opposite of ask(), where an empty function
        // means no. A profile link is therefore refused only when profilesEnabled is set and
        // returns false.
        if (!m_services.navigation.isAvailable(Request::destination) || (m_enabled && !m_enabled()))
            return RouteDispatchResult::failure(match, m_failure);
        // Home goes in first so that the modal opened next has it underneath; in the other order
        // the menu change would come after the modal.
        m_services.navigation.navigateToMenuItem(MenuItem::home, std::nullopt, false);
        // Decided at compile time for each request type: one with a fitting fromLink is filled
        // from the URL, and one without is default-made. Adding fromLink to a request is enough to
        // make its link read parameters.
        if constexpr (requires { Request::fromLink(match->paramsParsedFromURL); })
            m_services.navigation.open(Request::fromLink(match->paramsParsedFromURL), true);
        else
            m_services.navigation.open(Request{}, true);
        return RouteDispatchResult::success(match);
    }

private:
    RouteServices m_services;
    std::string m_failure;
    std::function<bool()> m_enabled;
};

/// A row of the settings screen ("signIn", "faq", "privacyPolicy", "termsAndConditions").
class SettingsRouteEndpoint : public RouteEndpoint {
public:
    SettingsRouteEndpoint(RouteServices services, QString setting)
        : m_services(std::move(services))
        , m_setting(std::move(setting)) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        if (!m_services.navigation.isAvailable(Destination::settings))
            return RouteDispatchResult::failure(match, "settings could not be created");
        // The row name is passed on as it is, so the names given in Endpoints must be ones that
        // the settings navigation knows.
        m_services.navigation.navigateToSettings(m_setting);
        return RouteDispatchResult::success(match);
    }

private:
    RouteServices m_services;
    QString m_setting;
};

/// The live stream where it may play here; otherwise the reason, or the location check.
class PlayerLiveRouteEndpoint : public RouteEndpoint {
public:
    explicit PlayerLiveRouteEndpoint(RouteServices services)
        : m_services(std::move(services)) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        auto& nav = m_services.navigation;
        if (!nav.isAvailable(Destination::livePlayer))
            return RouteDispatchResult::failure(match, "PlayerViewController could not be created");
        // Asked once and kept, because the answer is needed again below to choose the message.
        // When it is no, liveStreamAvailable is not asked at all.
        const bool allowed = ask(m_services.playbackAllowed);
        if (allowed && ask(m_services.liveStreamAvailable)) {
            nav.navigateToLivePlayer(QStringLiteral("Deeplink"), false);
            return RouteDispatchResult::success(match);
        }
        std::optional<QString> message;
        if (!allowed)
            message = I18Strings::cellularPlaybackError();
        // This check comes second and overwrites the first message: with cellular playback blocked
        // and location services off, the viewer reads about location services. With neither
        // problem the message stays empty and the station decides.
        if (!ask(m_services.locationServicesEnabled))
            message =
                Strings::text(QStringLiteral("Please enable location services on your device to view the "
                                             "live stream"));
        // The reason found above says more than the station's verdict.
        if (message)
            presentErrorAlert(*message);
        else if (ask(m_services.hasLocalStation))
            presentErrorAlert(I18Strings::liveStreamLocationError());
        else
            nav.navigateToMenuItem(MenuItem::home, nav.makeScreen(Destination::liveLocationCheck),
                                   NavigationOptions::closePlayer(), false);
        // Once the live player is available, the link counts as served whichever way it went:
        // stream, alert or location check.
        return RouteDispatchResult::success(match);
    }

private:
    // Closes the player and goes home before showing the message, so the alert appears over home.
    // Without presentAlert the viewer still ends up at home, with no text.
    void presentErrorAlert(const QString& message) {
        m_services.navigation.navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
        if (m_services.presentAlert)
            m_services.presentAlert(message);
    }
    RouteServices m_services;
};

/// The choice between a TV provider and the preview pass, over home. The fork closes itself
/// when single sign-on signs the viewer in on the way, and when it hands over to the picker.
class AuthForkRouteEndpoint : public RouteEndpoint {
public:
    explicit AuthForkRouteEndpoint(RouteServices services)
        : m_services(std::move(services)) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        auto& nav = m_services.navigation;
        SignInForkRequest request;
        request.deepLink = true;
        // There is no separate availability check here; a missing screen is the sign of failure.
        // Making the fork before the reset keeps the current screens when that happens.
        auto fork = nav.makeScreen(std::move(request));
        if (!fork)
            return RouteDispatchResult::failure(match, "AuthForkViewController could not be created");
        nav.resetUIStateToHomeAndPresent(std::move(*fork), false, {});
        return RouteDispatchResult::success(match);
    }

private:
    RouteServices m_services;
};

/// The activation link of the preview pass: it must carry its address and signature; the service
/// that issued it judges the signature, and its verdict chooses the outcome: the credit screen of
/// the activated pass, or an alert saying why not.
class TrialActivationRouteEndpoint : public RouteEndpoint {
public:
    explicit TrialActivationRouteEndpoint(RouteServices services)
        : m_services(std::move(services)) {}
    // Runs in two stages. This one checks that the link is complete and starts the service's
    // check; showOutcome does the navigation once the verdict arrives. An email or signature that
    // is missing fails the link at once, before the service is called.
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        const auto email = match->parameter(QStringLiteral("email"));
        if (!email)
            return RouteDispatchResult::failure(match, "Email not present");
        const auto signature = match->parameter(QStringLiteral("sig"));
        if (!signature)
            return RouteDispatchResult::failure(match, "Signature not present");
        std::optional<QString> assetId = match->parameter(QStringLiteral("asset_id"));
        // The asset id is optional, and a blank one counts as absent: "  " becomes no id, while "
        // 42 " becomes "42".
        if (assetId && assetId->trimmed().isEmpty())
            assetId.reset();
        else if (assetId)
            assetId = assetId->trimmed();
        // Until the credit screen is there, the link is taken and nothing follows.
        if (!m_services.checkTrialActivation ||
            !m_services.navigation.isAvailable(Destination::trialEpisodeUse))
            return RouteDispatchResult::success(match);
        // The callback gets its own copy of the services and does not use this endpoint, so it may
        // run after dispatch has returned. The navigation object is held by reference even in the
        // copy and must still exist then.
        RouteServices services = m_services;
        m_services.checkTrialActivation(*email, *signature, assetId,
                                        [services, assetId](Result<WexaActivationVerdict> verdict) {
                                            showOutcome(services, assetId, verdict);
                                        });
        // Success here means that the check was handed over. A bad verdict later shows as an alert
        // and does not reach the link's failure handler.
        return RouteDispatchResult::success(match);
    }

private:
    // Static so that it depends on nothing in the endpoint, which the late callback does not keep
    // alive.
    static void showOutcome(const RouteServices& services, const std::optional<QString>& assetId,
                            const Result<WexaActivationVerdict>& verdict) {
        GlobalNavigation& navigation = services.navigation;
        // Captures the navigation object itself, not anything local to this call, because an
        // alert's button may run it after showOutcome has returned.
        auto home = [&navigation] {
            navigation.navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
        };
        // Used only during this call, so it can refer to services directly. A null message gives
        // an alert with a title alone. If presentTitledAlert is empty, nothing is shown and ok is
        // not run.
        auto alert = [&services](const char* title, const char* message, std::function<void()> ok) {
            if (services.presentTitledAlert)
                services.presentTitledAlert(Strings::text(QString::fromUtf8(title)),
                                            message ? Strings::text(QString::fromUtf8(message)) : QString(),
                                            std::move(ok));
        };
        // A check that did not finish has no verdict to read, so it must leave before the switch.
        // The viewer sees the same alert as for an expired link; the cause goes to the log only.
        if (!verdict) {
            LOG_ERROR("The activation link could not be checked: " + verdict.error().description());
            alert("Invalid Activation Link", "Please check your email for a new activation email.", home);
            return;
        }
        // There is no default branch: a verdict added to the enum needs its own case here, or the
        // viewer would see nothing.
        switch (verdict.value()) {
        case WexaActivationVerdict::valid:
            // The asset id from the link travels on to the credit screen. The interface is reset
            // only after the screen exists; otherwise the problem is logged and the viewer stays
            // where they are.
            if (auto screen = navigation.makeScreen(TrialEpisodeUseRequest{assetId}))
                navigation.resetUIStateToHomeAndPresent(std::move(*screen), false, {});
            else
                LOG_ERROR("TrialEpisodeUseContentDrivenViewController could not be created");
            break;
        case WexaActivationVerdict::alreadyActivated:
            alert("Trial Already Activated", "You have already activated a trial on this device.", home);
            break;
        case WexaActivationVerdict::expired:
            alert("Invalid Activation Link", "Please check your email for a new activation email.", home);
            break;
        case WexaActivationVerdict::forged:
            alert("Invalid Activation Link", nullptr, home);
            break;
        case WexaActivationVerdict::profileSignInNeeded:
            // The credits are the profile's: sign in with the link's address, then open it again.
            alert("Please Sign-In to use the 3 Episode Pass", nullptr, [&navigation, home] {
                // Home is the fallback when the sign-in screen does not open, so the button always
                // leads somewhere.
                if (!navigation.open(ProfileSignInRequest{}))
                    home();
            });
            break;
        }
    }

    RouteServices m_services;
};

} // namespace

namespace {

/// The endpoints of one route table, made once; the routes hold them.
struct Endpoints {
    // Each endpoint keeps its own copy of the services. Several patterns share one endpoint, for
    // example "/shows-all" and "/series-all", so endpoints must not store anything about a single
    // link.
    Endpoints(const RouteServices& services) {
        auto menu = [&](MenuItem item) { return std::make_shared<MenuRouteEndpoint>(services, item); };
        auto listing = [&](const char* filter) {
            return std::make_shared<ShowListingRouteEndpoint>(services, QString::fromLatin1(filter));
        };
        // The request argument serves only to name the type; its value is ignored, and dispatch
        // makes a fresh request for each link.
        auto modal = [&]<DestinationRequest Request>(Request, const char* failure) {
            return std::make_shared<ModalRouteEndpoint<Request>>(services, failure);
        };
        auto setting = [&](const char* name) {
            return std::make_shared<SettingsRouteEndpoint>(services, QString::fromLatin1(name));
        };
        home = menu(MenuItem::home);
        showsCurrent = listing("Current");
        showsClassic = listing("Classic");
        showsAll = listing("All");
        search = menu(MenuItem::search);
        favorites = menu(MenuItem::favorites);
        showDetail = std::make_shared<ShowDetailRouteEndpoint>(services);
        playerVOD = std::make_shared<PlayerVODRouteEndpoint>(services);
        playerLive = std::make_shared<PlayerLiveRouteEndpoint>(services);
        schedule = menu(MenuItem::schedule);
        authFork = std::make_shared<AuthForkRouteEndpoint>(services);
        trialActivation = std::make_shared<TrialActivationRouteEndpoint>(services);
        trialSignup = modal(TrialSignupRequest{}, "TrialSignupViewController could not be created");
        mvpdPicker = modal(SignInRequest{}, "MVPDNavigationController could not be created");
        mvpdHowCanWeHelp = modal(SignInHelpRequest{}, "MVPDNavigationController could not be created");
        // The profile's links fail while the profile features are off.
        auto profile = [&]<DestinationRequest Request>(Request) {
            // Same template as the other modals, but with profilesEnabled as the extra condition,
            // asked at each link and not when the routes are built.
            return std::make_shared<ModalRouteEndpoint<Request>>(services, "Endpoint is not available.",
                                                                 services.profilesEnabled);
        };
        registration = profile(ProfileRegistrationRequest{});
        signIn = profile(ProfileSignInRequest{});
        profileLanding = profile(ProfileLandingRequest{});
        settings = menu(MenuItem::settings);
        settingsSignIn = setting("signIn");
        faq = setting("faq");
        privacy = setting("privacyPolicy");
        terms = setting("termsAndConditions");
    }
    using Ptr = std::shared_ptr<RouteEndpoint>;
    Ptr home, showsCurrent, showsClassic, showsAll, search, favorites, showDetail, playerVOD, playerLive,
        schedule, authFork, trialActivation, trialSignup, mvpdPicker, mvpdHowCanWeHelp, registration, signIn,
        profileLanding;
    // Only the sibling networks register these.
    Ptr settings, settingsSignIn, faq, privacy, terms;
};

// Chooses how registerRoutes adds the pattern: app entries go under the brand's own URL scheme,
// web entries go in through addWebRoute without a scheme.
enum class Kind { app, web };
struct RouteEntry {
    Kind kind;
    const char* pattern;
    // A pointer to a member, not an endpoint: the tables can be static and shared while each call
    // of registerRoutes makes its own Endpoints.
    Endpoints::Ptr Endpoints::*endpoint;
};
using Table = std::vector<RouteEntry>;

/// Every brand, all on its app scheme.
const Table& tableA() {
    // The names after the colons must match what the endpoints read, such as "show-title" and
    // "video-id". Renaming one only here would make every link of that pattern fail.
    static const Table table{
        {Kind::app, "/home", &Endpoints::home},
        {Kind::app, "/series", &Endpoints::showsCurrent},
        {Kind::app, "/shows-current", &Endpoints::showsCurrent},
        {Kind::app, "/series-current", &Endpoints::showsCurrent},
        {Kind::app, "/shows-classics", &Endpoints::showsClassic},
        {Kind::app, "/series-classics", &Endpoints::showsClassic},
        {Kind::app, "/shows-all", &Endpoints::showsAll},
        {Kind::app, "/series-all", &Endpoints::showsAll},
        {Kind::app, "/search", &Endpoints::search},
        {Kind::app, "/shows/:show-title", &Endpoints::showDetail},
        {Kind::app, "/shows/:show-title/:season-number", &Endpoints::showDetail},
        {Kind::app, "/shows/:show-title/:season-number/:video-type", &Endpoints::showDetail},
        {Kind::app, "/series/:show-title", &Endpoints::showDetail},
        {Kind::app, "/series/:show-title/:season-number", &Endpoints::showDetail},
        {Kind::app, "/series/:show-title/:season-number/:video-type", &Endpoints::showDetail},
        {Kind::app, "/video/:video-id", &Endpoints::playerVOD},
        {Kind::app, "/live", &Endpoints::playerLive},
        {Kind::app, "/schedule", &Endpoints::schedule},
        {Kind::app, "/authfork", &Endpoints::authFork},
        {Kind::app, "/activate", &Endpoints::trialActivation},
        {Kind::app, "/trialsignup", &Endpoints::trialSignup},
        {Kind::app, "/mvpd-picker", &Endpoints::mvpdPicker},
        {Kind::app, "/mvpd-help", &Endpoints::mvpdHowCanWeHelp},
        {Kind::app, "/sign-up", &Endpoints::registration},
        {Kind::app, "/sign-in", &Endpoints::signIn},
        {Kind::app, "/profile-landing", &Endpoints::profileLanding},
    };
    return table;
}

/// The ten sibling networks.
const Table& tableB() {
    // The same path may appear once for each kind, as "/shows" does here, since app and web
    // patterns are added separately.
    static const Table table{
        {Kind::web, "/", &Endpoints::home},
        {Kind::app, "/shows", &Endpoints::showsAll},
        {Kind::web, "/shows", &Endpoints::showsAll},
        {Kind::web, "/:show-title", &Endpoints::showDetail},
        {Kind::app, "/watchlist", &Endpoints::favorites},
        {Kind::app, "/settings", &Endpoints::settings},
        {Kind::app, "/signin", &Endpoints::settingsSignIn},
        {Kind::app, "/faq", &Endpoints::faq},
        {Kind::app, "/privacy", &Endpoints::privacy},
        {Kind::app, "/terms", &Endpoints::terms},
    };
    return table;
}

/// Ostrel's own.
const Table& tableC() {
    // A web path that ends in a video id goes to the player, while the shorter "episodes" and
    // "video" paths open the show's page. Here "/shows" on the app scheme lists the current shows,
    // not all of them as in tableB.
    static const Table table{
        {Kind::app, "/", &Endpoints::home},
        {Kind::app, "/shows", &Endpoints::showsCurrent},
        {Kind::web, "/shows/current", &Endpoints::showsCurrent},
        {Kind::web, "/shows/classics", &Endpoints::showsClassic},
        {Kind::web, "/shows/all", &Endpoints::showsAll},
        {Kind::web, "/:show-title/episodes", &Endpoints::showDetail},
        {Kind::web, "/:show-title/video", &Endpoints::showDetail},
        {Kind::web, "/:show-title/video/:episode-title/:video-id", &Endpoints::playerVOD},
        {Kind::web, "/live", &Endpoints::playerLive},
        {Kind::web, "/schedule", &Endpoints::schedule},
        {Kind::app, "/favorites", &Endpoints::favorites},
        {Kind::web, "/sign-up", &Endpoints::registration},
        {Kind::web, "/sign-in", &Endpoints::signIn},
    };
    return table;
}

const Table& tableD() { // Trelle
    // The player's endpoint reads only the video id and the resume time, so the title and season
    // segments just let the longer address match.
    static const Table table{
        {Kind::web, "/video/share/:video-id", &Endpoints::playerVOD},
        {Kind::web, "/:show-title/:season-number/videos/:episode-title/:video-id", &Endpoints::playerVOD},
    };
    return table;
}

const Table& tableE() { // Zintar
    // "/live" and "/video/:video-id" already exist in tableA for the app scheme; these entries
    // serve the same paths as web links.
    static const Table table{
        {Kind::web, "/live", &Endpoints::playerLive},
        {Kind::web, "/video/:video-id", &Endpoints::playerVOD},
        {Kind::web, "/:show-title/videos/:episode-title/:video-id", &Endpoints::playerVOD},
    };
    return table;
}

const Table& tableF() { // PELLAM
    // Live has its own web path here, "/videos/live", and "/app" simply opens home.
    static const Table table{
        {Kind::web, "/videos/live", &Endpoints::playerLive},
        {Kind::web, "/video/share/:video-id", &Endpoints::playerVOD},
        {Kind::web, "/:show-title/videos/:episode-title/:video-id", &Endpoints::playerVOD},
        {Kind::web, "/app", &Endpoints::home},
    };
    return table;
}

/// The tables a brand serves, in registration order.
std::vector<const Table*> tablesFor(Brand brand) {
    // A brand without a case gets the two shared tables, so it needs one only for web paths of its
    // own. The first case leaves out tableB because tableC gives "/shows" and "/" other meanings.
    switch (brand) {
    case Brand::Ostrel:
        return {&tableA(), &tableC()};
    case Brand::PELLAM:
        return {&tableA(), &tableB(), &tableF()};
    case Brand::Trelle:
        return {&tableA(), &tableB(), &tableD()};
    case Brand::Zintar:
        return {&tableA(), &tableB(), &tableE()};
    default:
        return {&tableA(), &tableB()};
    }
}

} // namespace

// Called with the services already filled in, since the endpoints copy them here: a callback set
// on the caller's object afterwards would not reach the routes.
void registerRoutes(Router& router, Brand brand, RouteServices services) {
    const QString app = brandUrlScheme(brand);
    router.addScheme(app);
    // This set lives only for the call. The shared pointers handed to the router keep the used
    // endpoints alive; those that no table of the brand names, such as the settings rows for the
    // first brand, are released at the end.
    const Endpoints endpoints(services);
    // Shared tables are added before the brand's own, and entries keep their order within a table.
    for (const Table* table : tablesFor(brand)) {
        for (const RouteEntry& entry : *table) {
            const QString pattern = QString::fromLatin1(entry.pattern);
            // The entry's member pointer is applied to this call's endpoints: for "/home" it picks
            // endpoints.home.
            if (entry.kind == Kind::app)
                router.addRoute(app, pattern, endpoints.*entry.endpoint);
            else
                router.addWebRoute(pattern, endpoints.*entry.endpoint);
        }
    }
}

} // namespace ostrel
