#include "app/RouteTable.h"

#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/Router.h"

#include <QRegularExpression>

namespace ostrel {
namespace {

using MatchPtr = std::shared_ptr<const RouteMatch>;

QVariantMap asVariant(const RouteMatch& match) {
    QVariantMap map;
    for (const auto& [key, value] : match.paramsParsedFromURL)
        map.insert(key, value);
    return map;
}

/// A top-level menu item; one whose screen nobody registered fails.
class MenuRouteEndpoint : public RouteEndpoint {
public:
    MenuRouteEndpoint(RouteServices services, MenuItem item)
        : m_services(std::move(services))
        , m_item(item) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        if (!m_services.navigation.isAvailable(destinationFor(m_item)))
            return RouteDispatchResult::failure(match,
                                                std::string(menuItemName(m_item)) + " could not be created");
        auto options = NavigationOptions::minimizeOrClosePlayer();
        options.launchingFromDeepLink = true;
        m_services.navigation.navigateToMenuItem(m_item, options, false);
        return RouteDispatchResult::success(match);
    }

private:
    RouteServices m_services;
    MenuItem m_item;
};

/// The show listing with a filter ("current", "classic", "all").
class ShowListingRouteEndpoint : public RouteEndpoint {
public:
    ShowListingRouteEndpoint(RouteServices services, QString filter)
        : m_services(std::move(services))
        , m_filter(std::move(filter)) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        auto& nav = m_services.navigation;
        if (!nav.isAvailable(Destination::shows))
            return RouteDispatchResult::failure(match, "ShowListingViewController could not be created");
        auto params = asVariant(*match);
        params.insert(QStringLiteral("filter"), m_filter);
        auto screen = nav.makeScreen(Destination::shows, params);
        if (!screen)
            return RouteDispatchResult::failure(match, "ShowListingViewController could not be created");
        nav.navigateToMenuItem(MenuItem::shows, std::move(screen), NavigationOptions::minimizeOrClosePlayer(),
                               false);
        return RouteDispatchResult::success(match);
    }

private:
    RouteServices m_services;
    QString m_filter;
};

class ShowDetailRouteEndpoint : public RouteEndpoint {
public:
    explicit ShowDetailRouteEndpoint(RouteServices services)
        : m_services(std::move(services)) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        if (!match->parameter(QStringLiteral("show-title")))
            return RouteDispatchResult::failure(match, "show-title not present in the URL parameters");
        auto page = m_services.navigation.makeScreen(Destination::showDetail, asVariant(*match));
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
    static const QRegularExpression advertising(QStringLiteral("^.+_ANV_.+$"));
    if (!advertising.match(value).hasMatch())
        return value;
    const int marker = value.lastIndexOf(QStringLiteral("_ANV_"));
    return value.mid(marker + 5);
}

/// A whole, non-negative number of seconds; anything else is no position.
std::optional<int> resumePositionFrom(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int seconds = text->toInt(&ok, 10);
    if (!ok || seconds < 0)
        return std::nullopt;
    return seconds;
}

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
        if (!m_services.playbackAllowed()) {
            m_services.navigation.navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
            return RouteDispatchResult::success(match);
        }
        const QString guid = videoGuidFrom(*id);
        const QString origin = QStringLiteral("Deeplink");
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

/// Destinations that present a modal screen over home: sign-in, the fork, the pass, profile.
class ModalRouteEndpoint : public RouteEndpoint {
public:
    ModalRouteEndpoint(RouteServices services, Destination destination, std::string failure)
        : m_services(std::move(services))
        , m_destination(destination)
        , m_failure(std::move(failure)) {}
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        if (!m_services.navigation.isAvailable(m_destination))
            return RouteDispatchResult::failure(match, m_failure);
        m_services.navigation.navigateToMenuItem(MenuItem::home, std::nullopt, false);
        m_services.navigation.open(m_destination, asVariant(*match), true);
        return RouteDispatchResult::success(match);
    }

private:
    RouteServices m_services;
    Destination m_destination;
    std::string m_failure;
};

/// The activation link is required to carry its signature and address, but nothing here can
/// check the signature, so it activates nothing and opens no outcome screen.
class TrialActivationRouteEndpoint : public RouteEndpoint {
public:
    RouteDispatchResult dispatch(const MatchPtr& match) override {
        if (!match->parameter(QStringLiteral("email")))
            return RouteDispatchResult::failure(match, "Email not present");
        if (!match->parameter(QStringLiteral("sig")))
            return RouteDispatchResult::failure(match, "Signature not present");
        return RouteDispatchResult::success(match);
    }
};

} // namespace

void registerRoutes(Router& router, Brand brand, RouteServices services) {
    const QString app = brandUrlScheme(brand);
    router.addScheme(app);
    auto menu = [&](MenuItem item) { return std::make_shared<MenuRouteEndpoint>(services, item); };
    auto home = menu(MenuItem::home);
    auto current = std::make_shared<ShowListingRouteEndpoint>(services, QStringLiteral("current"));
    auto classic = std::make_shared<ShowListingRouteEndpoint>(services, QStringLiteral("classic"));
    auto all = std::make_shared<ShowListingRouteEndpoint>(services, QStringLiteral("all"));
    auto detail = std::make_shared<ShowDetailRouteEndpoint>(services);
    auto vod = std::make_shared<PlayerVODRouteEndpoint>(services);
    auto live = std::make_shared<ModalRouteEndpoint>(services, Destination::livePlayer,
                                                     "PlayerViewController could not be created");
    const std::vector<std::pair<const char*, std::shared_ptr<RouteEndpoint>>> appRoutes{
        {"/home", home},
        {"/series", current},
        {"/shows-current", current},
        {"/series-current", current},
        {"/shows-classics", classic},
        {"/series-classics", classic},
        {"/shows-all", all},
        {"/series-all", all},
        {"/search", menu(MenuItem::search)},
        {"/shows/:show-title", detail},
        {"/shows/:show-title/:season-number", detail},
        {"/shows/:show-title/:season-number/:video-type", detail},
        {"/series/:show-title", detail},
        {"/series/:show-title/:season-number", detail},
        {"/series/:show-title/:season-number/:video-type", detail},
        {"/video/:video-id", vod},
        {"/live", live},
        {"/schedule", menu(MenuItem::schedule)},
        {"/authfork", std::make_shared<ModalRouteEndpoint>(services, Destination::signInFork,
                                                           "AuthForkViewController could not be created")},
        {"/activate", std::make_shared<TrialActivationRouteEndpoint>()},
        {"/trialsignup",
         std::make_shared<ModalRouteEndpoint>(services, Destination::trialSignup,
                                              "TrialSignupViewController could not be created")},
        {"/mvpd-picker", std::make_shared<ModalRouteEndpoint>(
                             services, Destination::signIn, "MVPDNavigationController could not be created")},
        {"/mvpd-help", std::make_shared<ModalRouteEndpoint>(services, Destination::signInHelp,
                                                            "MVPDNavigationController could not be created")},
        {"/sign-up", std::make_shared<ModalRouteEndpoint>(services, Destination::profileRegistration,
                                                          "Endpoint is not available.")},
        {"/sign-in", std::make_shared<ModalRouteEndpoint>(services, Destination::profileSignIn,
                                                          "Endpoint is not available.")},
        {"/profile-landing", std::make_shared<ModalRouteEndpoint>(services, Destination::profileLanding,
                                                                  "Endpoint is not available.")},
    };
    for (const auto& [pattern, endpoint] : appRoutes)
        router.addRoute(app, QString::fromLatin1(pattern), endpoint);
    router.addWebRoute(QStringLiteral("/live"), live);
    router.addWebRoute(QStringLiteral("/video/:video-id"), vod);
}

} // namespace ostrel
