#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class ErrorReporter;
class GlobalNavigation;
struct RouteMatch;

/// A link's named segments and query items, as text.
using LinkParameters = std::map<QString, QString>;

/// The link schemes the router can serve: the two web schemes and each brand's app scheme.
/// A scheme string is served only when it equals one of these raw values exactly.
bool isKnownRouterScheme(const QString& scheme);

/// Where a failure found after a link was taken over is reported.
class RouteDispatchFailureHandler;

/// The outcome of routing one link.
struct RouteDispatchResult {
    enum class Kind {
        success,
        dispatchFailure,
        internalDelegateBridgingError,
        noRouteMatched,
        unsupportedURLScheme
    };
    Kind kind = Kind::noRouteMatched;
    std::shared_ptr<const RouteMatch> match; // success and dispatchFailure
    std::string message;                     // dispatchFailure and bridging errors

    static RouteDispatchResult success(std::shared_ptr<const RouteMatch> match) {
        return {Kind::success, std::move(match), {}};
    }
    static RouteDispatchResult failure(std::shared_ptr<const RouteMatch> match, std::string message) {
        return {Kind::dispatchFailure, std::move(match), std::move(message)};
    }
    bool isSuccess() const { return kind == Kind::success; }
    /// "RouteMatch=<match>,errorMessage=<message>" for a dispatch failure, the bridging message,
    /// or none.
    std::optional<std::string> errorMessage() const;
    std::string kindName() const;
};

/// One matched link as an endpoint sees it.
struct RouteMatch {
    QString scheme;
    QUrl routeURLMatched;
    QString routePatternUsed;
    /// Named segments and query items, as text; a named segment wins over a query item.
    LinkParameters paramsParsedFromURL;
    std::shared_ptr<RouteDispatchFailureHandler> routeDispatchFailureHandler;

    std::optional<QString> parameter(const QString& key) const;
    /// For logs and error reports; secrets in the link are masked.
    std::string description() const;
};

/// Reports a failure found after an endpoint took its link over, with its details; a screen
/// opened by a link receives one in its request (`linkFailed`).
using RouteFailureReport = std::function<void(const QString& details)>;

/// Serves one matched link: takes it over (success) or refuses it with a message.
class RouteEndpoint {
public:
    virtual ~RouteEndpoint() = default;
    virtual RouteDispatchResult dispatch(const std::shared_ptr<const RouteMatch>& match) = 0;
};

class RouteDispatchFailureHandler {
public:
    virtual ~RouteDispatchFailureHandler() = default;
    /// A routing that did not succeed.
    virtual void handleDispatchFailure(const QUrl& url, const RouteDispatchResult& result) = 0;
    /// A failure found after the endpoint took the link over ("Show 'x' not found").
    virtual void handleDispatchFailure(const QUrl& url, const RouteMatch& match,
                                       const std::optional<QString>& details) = 0;
};

/// Reports the failure to the error reporter and shows home, closing any open player.
class DefaultRouteDispatchFailureHandler : public RouteDispatchFailureHandler {
public:
    DefaultRouteDispatchFailureHandler(const ErrorReporter& reporter, GlobalNavigation* navigation);
    void handleDispatchFailure(const QUrl& url, const RouteDispatchResult& result) override;
    void handleDispatchFailure(const QUrl& url, const RouteMatch& match,
                               const std::optional<QString>& details) override;

private:
    void navigateHome();
    const ErrorReporter& m_reporter;
    GlobalNavigation* m_navigation;
};

/// Turns a link into one call of a route endpoint. Each served scheme has its own table of
/// patterns ("/shows/:show-title"). An app-scheme link carries its first segment where a
/// host would be (ostreltve://shows/x), so host and path are matched as one path; web links
/// arrive without a host. Among patterns that match, the higher priority wins, then the one
/// whose segments are literal where the other's are named, then the earlier registration.
class Router {
public:
    /// Serves http and https from the start; the app scheme is added by the route table.
    Router(const ErrorReporter& reporter, GlobalNavigation* navigation);
    ~Router();

    /// A scheme served again loses its routes.
    void addScheme(const QString& scheme);
    /// False when the scheme is not served.
    bool addRoute(const QString& scheme, const QString& pattern, std::shared_ptr<RouteEndpoint> endpoint,
                  int priority = 0);
    /// The same pattern for https and http.
    void addWebRoute(const QString& pattern, std::shared_ptr<RouteEndpoint> endpoint, int priority = 0);
    bool removeRoute(const QString& scheme, const QString& pattern);
    bool canRoute(const QUrl& url) const;
    /// Routes with the given failure handler, or a new default one, which the match carries.
    RouteDispatchResult route(const QUrl& url,
                              std::shared_ptr<RouteDispatchFailureHandler> failureHandler = {});
    std::shared_ptr<RouteDispatchFailureHandler> makeDefaultFailureHandler() const;
    size_t routeCount() const;

private:
    struct Pattern {
        QString text;
        std::vector<QString> segments;
        int priority = 0;
        int order = 0;
        std::shared_ptr<RouteEndpoint> endpoint;
    };
    struct Container {
        std::vector<Pattern> patterns;
    };
    const Pattern* bestMatch(const Container& container, const std::vector<QString>& segments,
                             std::map<QString, QString>* named) const;
    const Container* containerFor(const QUrl& url) const;

    const ErrorReporter& m_reporter;
    GlobalNavigation* m_navigation;
    std::map<QString, Container> m_containers;
    int m_nextOrder = 0;
};

/// The link's path as segments: for an app scheme the host comes first.
std::vector<QString> routeSegments(const QUrl& url);

} // namespace ostrel
