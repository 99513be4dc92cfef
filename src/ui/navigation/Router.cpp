/*
 * Matches a link against registered patterns and passes it to the endpoint of the best one. Routes
 * are held per scheme, so a scheme has to be added before its routes. To dispatch, route() finds
 * the scheme's container, lets bestMatch() compare the link segment by segment, and hands the
 * endpoint a RouteMatch with the parameters and a failure handler. A link that finds no scheme or
 * no pattern comes back as a result only, without the handler being called. The default handler
 * reports an error and then goes to the home screen.
 */
#include "ui/navigation/Router.h"

#include "foundation/AppError.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/ErrorReporter.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "ui/navigation/GlobalNavigation.h"

#include <QUrlQuery>

#include <array>

namespace ostrel {
namespace {

// The only schemes addScheme() accepts. They have to be in lower case, because the comparison is
// case-sensitive and QUrl gives a link's scheme in lower case.
constexpr std::array kRouterSchemes{"https",     "http",       "ostreltve",       "pellamtve", "zintartve",
                                    "trelletve", "selvarotve", "glimratve",       "halsytve",  "tindletve",
                                    "corvane",   "pondextve",  "ostrelmirendatve"};

bool isWebScheme(const QString& scheme) {
    return scheme == u"http" || scheme == u"https";
}

/// A link as a log or a crash report may hold it: an activation link's signature and the
/// address it was sent to are secret.
QString maskedUrl(const QUrl& url) {
    return QString::fromStdString(mask::url(url));
}

} // namespace

bool isKnownRouterScheme(const QString& scheme) {
    for (const char* raw : kRouterSchemes) {
        if (scheme == QLatin1String(raw))
            return true;
    }
    return false;
}

std::optional<std::string> RouteDispatchResult::errorMessage() const {
    if (kind == Kind::dispatchFailure)
        return "RouteMatch=" + (match ? match->description() : std::string()) + ",errorMessage=" + message;
    if (kind == Kind::internalDelegateBridgingError)
        return message;
    return std::nullopt;
}

std::string RouteDispatchResult::kindName() const {
    switch (kind) {
    case Kind::success:
        return "success";
    case Kind::dispatchFailure:
        return "dispatchFailure";
    case Kind::internalDelegateBridgingError:
        return "internalDelegateBridgingError";
    case Kind::noRouteMatched:
        return "noRouteMatched";
    case Kind::unsupportedURLScheme:
        return "unsupportedURLScheme";
    }
    return {};
}

std::optional<QString> RouteMatch::parameter(const QString& key) const {
    auto found = paramsParsedFromURL.find(key);
    if (found == paramsParsedFromURL.end())
        return std::nullopt;
    return found->second;
}

// The default failure handler puts this text into error reports, so each parameter value goes
// through the mask together with its key; a field added here needs the same thought.
std::string RouteMatch::description() const {
    QString params;
    for (const auto& [key, value] : paramsParsedFromURL) {
        if (!params.isEmpty())
            params += QStringLiteral(", ");
        params += QStringLiteral("(%1: %2)")
                      .arg(key, QString::fromStdString(mask::value(key.toStdString(), value.toStdString())));
    }
    return (QStringLiteral("RouteMatch{scheme=") + scheme + ",routeURLMatched=" + maskedUrl(routeURLMatched) +
            ",routePatternUsed=" + routePatternUsed + ",paramsParsedFromURL=[" + params + "]}")
        .toStdString();
}

// With a custom scheme the host is the first segment: host show and path /abc give show, abc,
// whereas for http and https only abc remains. Decoding comes before the split, so an encoded
// slash also separates segments; empty parts are skipped, so a trailing slash changes nothing.
std::vector<QString> routeSegments(const QUrl& url) {
    std::vector<QString> segments;
    if (!isWebScheme(url.scheme()) && !url.host().isEmpty())
        segments.push_back(url.host());
    for (const QString& part : url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts))
        segments.push_back(part);
    return segments;
}

DefaultRouteDispatchFailureHandler::DefaultRouteDispatchFailureHandler(const ErrorReporter& reporter,
                                                                       GlobalNavigation* navigation)
    : m_reporter(reporter)
    , m_navigation(navigation) {}

void DefaultRouteDispatchFailureHandler::handleDispatchFailure(const QUrl& url,
                                                               const RouteDispatchResult& result) {
    // Each kind other than success has to fill this in, since it is dereferenced after the switch;
    // a new kind needs its own case.
    std::optional<AppError> error;
    switch (result.kind) {
    case RouteDispatchResult::Kind::success:
        return;
    case RouteDispatchResult::Kind::noRouteMatched:
        error = AppError(AllErrorDefinitions::unrouteableURL);
        break;
    case RouteDispatchResult::Kind::dispatchFailure:
        error = AppError(AllErrorDefinitions::routerDispatchFailure, std::nullopt,
                         result.errorMessage().value_or(""));
        break;
    case RouteDispatchResult::Kind::unsupportedURLScheme:
        error = AppError(AllErrorDefinitions::unsupportedURLScheme);
        break;
    case RouteDispatchResult::Kind::internalDelegateBridgingError:
        error = AppError(AllErrorDefinitions::routerBridgingFailure, std::nullopt, result.message);
        break;
    }
    error->setUserInfo("URL", maskedUrl(url).toStdString());
    if (result.match)
        error->setUserInfo("RouteMatch", result.match->description());
    m_reporter.report(*error);
    navigateHome();
}

// The match is not used: the failure is reported as unrouteableURL whichever route was taken, with
// the details only when given.
void DefaultRouteDispatchFailureHandler::handleDispatchFailure(const QUrl& url, const RouteMatch&,
                                                               const std::optional<QString>& details) {
    AppError error(AllErrorDefinitions::unrouteableURL);
    error.setUserInfo("URL", maskedUrl(url).toStdString());
    if (details)
        error.setUserInfo("Details", details->toStdString());
    m_reporter.report(error);
    navigateHome();
}

// Without a navigation object the failure is reported and the screen stays as it is.
void DefaultRouteDispatchFailureHandler::navigateHome() {
    if (m_navigation)
        m_navigation->navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
}

Router::Router(const ErrorReporter& reporter, GlobalNavigation* navigation)
    : m_reporter(reporter)
    , m_navigation(navigation) {
    // addWebRoute() relies on these two being present, as it ignores what addRoute() returns.
    // Other schemes need their own addScheme() call.
    addScheme(QStringLiteral("http"));
    addScheme(QStringLiteral("https"));
}

Router::~Router() = default;

// Adding a scheme again replaces its container and so drops its routes. An unknown scheme is
// ignored silently, and addRoute() for it then returns false.
void Router::addScheme(const QString& scheme) {
    if (isKnownRouterScheme(scheme))
        m_containers[scheme] = Container{};
}

// The endpoint must not be null, because route() calls through it without a check.
bool Router::addRoute(const QString& scheme, const QString& pattern, std::shared_ptr<RouteEndpoint> endpoint,
                      int priority) {
    auto found = m_containers.find(scheme);
    if (found == m_containers.end())
        return false;
    auto& patterns = found->second.patterns;
    // The same text replaces the earlier entry and takes a new order number, so it then loses ties
    // to patterns added before it. The text is compared exactly: live and /live stay two entries
    // although they split into the same segments.
    std::erase_if(patterns, [&](const Pattern& p) { return p.text == pattern; });
    Pattern entry{pattern, {}, priority, m_nextOrder++, std::move(endpoint)};
    for (const QString& part : pattern.split(u'/', Qt::SkipEmptyParts))
        entry.segments.push_back(part);
    patterns.push_back(std::move(entry));
    return true;
}

void Router::addWebRoute(const QString& pattern, std::shared_ptr<RouteEndpoint> endpoint, int priority) {
    // This call has to pass a copy, since the next one moves the pointer away; both schemes share
    // one endpoint.
    addRoute(QStringLiteral("https"), pattern, endpoint, priority);
    addRoute(QStringLiteral("http"), pattern, std::move(endpoint), priority);
}

bool Router::removeRoute(const QString& scheme, const QString& pattern) {
    auto found = m_containers.find(scheme);
    if (found == m_containers.end())
        return false;
    return std::erase_if(found->second.patterns, [&](const Pattern& p) { return p.text == pattern; }) > 0;
}

size_t Router::routeCount() const {
    size_t count = 0;
    for (const auto& [scheme, container] : m_containers)
        count += container.patterns.size();
    return count;
}

// An invalid link and an unregistered scheme both give null, so route() answers
// unsupportedURLScheme for either.
const Router::Container* Router::containerFor(const QUrl& url) const {
    if (!url.isValid())
        return nullptr;
    auto found = m_containers.find(url.scheme());
    return found == m_containers.end() ? nullptr : &found->second;
}

// The returned pointer leads into the container's own list and holds only until that list changes.
const Router::Pattern* Router::bestMatch(const Container& container, const std::vector<QString>& segments,
                                         std::map<QString, QString>* named) const {
    const Pattern* best = nullptr;
    // Literal segments beat named ones at equal priority, so "/live" is never read as a show title.
    auto beats = [](const Pattern& a, const Pattern& b) {
        if (a.priority != b.priority)
            return a.priority > b.priority;
        // The first position where just one of the two is named decides: for live/extras, live/:id
        // beats :show/extras at equal priority. If there is no such position, the pattern
        // registered earlier wins.
        for (size_t i = 0; i < a.segments.size() && i < b.segments.size(); ++i) {
            const bool aNamed = a.segments[i].startsWith(u':');
            const bool bNamed = b.segments[i].startsWith(u':');
            if (aNamed != bNamed)
                return bNamed;
        }
        return a.order < b.order;
    };
    for (const auto& pattern : container.patterns) {
        // Equal counts also keep the indexing below in range. A pattern of just a slash has no
        // segments, so it matches a web link with an empty path.
        if (pattern.segments.size() != segments.size())
            continue;
        bool matches = true;
        for (size_t i = 0; i < segments.size() && matches; ++i) {
            const QString& part = pattern.segments[i];
            if (!part.startsWith(u':'))
                matches = part.compare(segments[i], Qt::CaseInsensitive) == 0;
        }
        if (matches && (!best || beats(pattern, *best)))
            best = &pattern;
    }
    // Filled in only once the winner is known, so names from beaten patterns do not get in. The
    // key loses its colon: :id matched with 42 stores 42 under id.
    if (best && named) {
        for (size_t i = 0; i < segments.size(); ++i) {
            if (best->segments[i].startsWith(u':'))
                (*named)[best->segments[i].mid(1)] = segments[i];
        }
    }
    return best;
}

bool Router::canRoute(const QUrl& url) const {
    const Container* container = containerFor(url);
    return container && bestMatch(*container, routeSegments(url), nullptr);
}

std::shared_ptr<RouteDispatchFailureHandler> Router::makeDefaultFailureHandler() const {
    return std::make_shared<DefaultRouteDispatchFailureHandler>(m_reporter, m_navigation);
}

RouteDispatchResult Router::route(const QUrl& url,
                                  std::shared_ptr<RouteDispatchFailureHandler> failureHandler) {
    const Container* container = containerFor(url);
    if (!container)
        return {RouteDispatchResult::Kind::unsupportedURLScheme, nullptr, {}};
    if (!failureHandler)
        failureHandler = makeDefaultFailureHandler();
    std::map<QString, QString> named;
    const Pattern* pattern = bestMatch(*container, routeSegments(url), &named);
    if (!pattern)
        return {RouteDispatchResult::Kind::noRouteMatched, nullptr, {}};
    auto match = std::make_shared<RouteMatch>();
    match->scheme = url.scheme();
    match->routeURLMatched = url;
    match->routePatternUsed = pattern->text;
    // A key repeated in the query keeps its last value.
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        match->paramsParsedFromURL[key] = value;
    // Named segments win over query items of the same name.
    for (auto& [key, value] : named)
        match->paramsParsedFromURL[key] = value;
    match->routeDispatchFailureHandler = std::move(failureHandler);
    // The local copy keeps the endpoint alive through the dispatch even if that call removes or
    // replaces the route, after which pattern could no longer be used.
    auto endpoint = pattern->endpoint;
    return endpoint->dispatch(match);
}

} // namespace ostrel
