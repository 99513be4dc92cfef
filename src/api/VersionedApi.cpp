/*
 * Turns typed requests for shows, seasons and videos into calls on the versioned content API. Each
 * operation collects its query in a V4ParameterBuilder or passes a ready link, then hands over to
 * the get template, which builds the URL and reads through the shared cache and connector on the
 * pool. The answer is parsed into the document type the operation chose, and done receives either
 * that or an AppError wrapping what went wrong. The raw-text tables at the top supply the endpoint
 * paths.
 */
#include "api/VersionedApi.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"

#include <cstdio>

namespace ostrel {

namespace VersionedConstants {
namespace {
// Rows follow the order of the EntityType enumerators, since rawValue indexes by number: shows is
// 1 and yields "series". A new enumerator needs its row at the same position.
constexpr std::pair<EntityType, std::string_view> kTypes[] = {{EntityType::collections, "collections"},
                                                              {EntityType::shows, "series"},
                                                              {EntityType::videos, "videos"},
                                                              {EntityType::episodes, "episodes"},
                                                              {EntityType::segments, "segments"},
                                                              {EntityType::slides, "slides"},
                                                              {EntityType::images, "images"}};
} // namespace
std::string_view rawValue(EntityType type) {
    return kTypes[static_cast<int>(type)].second;
}
// The reverse lookup compares the API's own words, so "series" gives shows and "shows" gives none.
std::optional<EntityType> entityTypeFromRaw(std::string_view raw) {
    for (const auto& [type, text] : kTypes)
        if (text == raw)
            return type;
    return std::nullopt;
}
} // namespace VersionedConstants

void V4ParameterBuilder::add(const std::map<std::string, std::string>& params) {
    for (const auto& [key, value] : params)
        m_params[key] = value;
}

// None means the key was never set or has been erased; a key set to an empty string still returns
// that string.
std::optional<std::string> V4ParameterBuilder::get(const std::string& key) const {
    auto it = m_params.find(key);
    return it == m_params.end() ? std::nullopt : std::optional(it->second);
}

// Exact comparison, so "IN" or "==" gives none.
std::optional<V4ParameterBuilder::Operator> V4ParameterBuilder::operatorFromRaw(std::string_view raw) {
    if (raw == "=")
        return Operator::equals;
    if (raw == "!=")
        return Operator::notEquals;
    if (raw == "in")
        return Operator::in;
    return std::nullopt;
}

namespace {
const char* rawOperator(V4ParameterBuilder::Operator op) {
    switch (op) {
    case V4ParameterBuilder::Operator::equals:
        return "=";
    case V4ParameterBuilder::Operator::notEquals:
        return "!=";
    case V4ParameterBuilder::Operator::in:
        return "in";
    }
    // Reached just for a value outside the enumerators, as each case above returns. With no
    // default label, compilers can warn when a new operator is left out of the switch.
    return "=";
}

// One decimal, rounded: 1.26 becomes "1.3". snprintf cuts a longer text to fit the buffer instead
// of writing past it.
std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f", s);
    return text;
}
} // namespace

// None removes the key, so a caller can withdraw a parameter set earlier. An empty string is a
// value and keeps the key.
void V4ParameterBuilder::set(const std::string& key, std::optional<std::string> value) {
    if (value)
        m_params[key] = std::move(*value);
    else
        m_params.erase(key);
}

// A leading minus marks descending order: {"episode.airDate", descending} gives
// sort=-episode.airDate. There is one sort key, so a second call replaces the first.
void V4ParameterBuilder::sort(const SortDescriptor& s) {
    m_params["sort"] = (s.direction == SortDirection::descending ? "-" : "") + s.field;
}

// Offset 40 with limit 20 gives page[offset]=40 and page[limit]=20. The values are passed on
// without a range check.
void V4ParameterBuilder::page(const PageDescriptor& p) {
    m_params["page[offset]"] = std::to_string(p.offset);
    m_params["page[limit]"] = std::to_string(p.limit);
}

// One condition is spread over three keys that share the name. For "byName" they are
// filter[byName][condition][path], the same with [operator], and the same with [value]. The name
// just groups them, so two conditions in one builder need different names or the later one
// overwrites the earlier.
void V4ParameterBuilder::filter(const std::string& name, const std::string& path, Operator op,
                                const std::string& value) {
    m_params["filter[" + name + "][condition][path]"] = path;
    m_params["filter[" + name + "][condition][operator]"] = rawOperator(op);
    m_params["filter[" + name + "][condition][value]"] = value;
}

// Each value gets its own numbered key: {"1", "2"} gives [value][0]=1 and [value][1]=2. An empty
// list still writes the path and the operator, but no value key.
void V4ParameterBuilder::filter(const std::string& name, const std::string& path, Operator op,
                                const std::vector<std::string>& values) {
    m_params["filter[" + name + "][condition][path]"] = path;
    m_params["filter[" + name + "][condition][operator]"] = rawOperator(op);
    for (std::size_t i = 0; i < values.size(); ++i)
        m_params["filter[" + name + "][condition][value][" + std::to_string(i) + "]"] = values[i];
}

// Starts from an explicit object so that a builder without parameters yields {} and not null.
// Values stay strings, page numbers included.
Json V4ParameterBuilder::toJson() const {
    Json out = Json::object();
    for (const auto& [key, value] : m_params)
        out[key] = value;
    return out;
}

// The initialisers read m_settings because the settings parameter has been moved from by then.
// That relies on m_settings being declared before m_cache in the class. The pool is borrowed and
// must stay alive for as long as requests are started.
VersionedContentApi::VersionedContentApi(const ContentApiCredentials& credentials, Settings settings,
                                         QThreadPool* remoteServices, ReportError report)
    : m_settings(std::move(settings))
    , m_pool(remoteServices)
    , m_report(std::move(report))
    , m_connector(std::make_shared<ApiConnector>(versionedApiSessionConfiguration(credentials),
                                                 CallbackQueue::threadPool(remoteServices)))
    , m_cache(std::make_shared<ResponseCache>(QString::fromLatin1(kResponseCacheName),
                                              m_settings.cachesFolder, m_settings.cacheTimeToLiveSecs)) {
    // Runs once per construction, before this object can serve a first read.
    m_cache->purge();
}

// A failure is reported through m_report, if one was given, and also returned, so callers need not
// report it again. The error passed on is the new one naming path and base.
Result<QUrl> VersionedContentApi::buildURL(const std::string& path) const {
    auto url = ApiConnector::buildURL(m_settings.baseUrl, path);
    if (!url) {
        AppError error = AllErrorDefinitions::serviceOther.makeError(
            "Unable to construct valid URL to endpoint using: " + path + " and " + m_settings.baseUrl);
        if (m_report)
            m_report(error);
        return error;
    }
    return url;
}

// Shared path of the operations. Doc supplies the static parse, and Response is an aggregate of
// the raw answer followed by the document. What the task needs from the request is taken out here,
// before the task is queued.
template <typename Doc, typename Response>
void VersionedContentApi::get(const ServiceRequest& request, const char* tagName, const std::string& path,
                              Json params, Completion<Response> done) const {
    const std::string tag = request.tag() + ":" + tagName;
    const std::string requestText = request.description();
    // Although this is a reference, the by-value capture below copies the QDateTime itself, so the
    // task does not depend on the request still existing.
    const QDateTime& requested = request.timestamp();
    auto url = buildURL(path);
    auto connector = m_connector;
    auto cache = m_cache;
    // The task holds copies and shared pointers and does not capture this, so it can finish after
    // the API object is gone. A bad URL is also answered from inside the task, which keeps done
    // off the caller's stack.
    m_pool->start([=, params = std::move(params)] {
        if (!url) {
            done(AllErrorDefinitions::serviceAPIError.makeError("Caught Error and failing as AppError", {},
                                                                url.error()));
            return;
        }
        // An empty parameter object, as seasonsForShow passes, becomes a null pointer. The two
        // callbacks that follow take the answer and the failure.
        cache->read(
            *connector, tag, *url, params.empty() ? nullptr : &params,
            [=](APIResponse answer) {
                const auto parseStart = QDateTime::currentMSecsSinceEpoch();
                auto doc = Doc::parse(answer.data);
                // Milliseconds between the request's timestamp and the answer's creation, shown in
                // seconds: 1234 gives "1.2". An answer created before the request was stamped
                // gives a negative time.
                const std::string apiTime = seconds(requested.msecsTo(answer.createdTimestamp) / 1000.0);
                if (!doc) {
                    // A stored answer that does not parse would fail for its whole lifetime.
                    cache->remove(answer.key);
                    LOG_ERROR("Error: tag=" + tag +
                              ". Error parsing JSON API response data. error=" + doc.error().description() +
                              ", apiTime=" + apiTime + "s, " + requestText + ", " + answer.description());
                    // The parse error travels along as the cause, and the detail text repeats the
                    // log line so that the receiver has the same context.
                    done(AllErrorDefinitions::serviceJSONParseError.makeError(
                        std::nullopt,
                        "Error: tag=" + tag +
                            ". Error parsing response data. error=" + doc.error().description() +
                            ", apiTime=" + apiTime + "s, " + requestText + ", " + answer.description(),
                        doc.error()));
                    return;
                }
                // Must stay ahead of the handover below, which moves from answer and would leave
                // nothing reliable to describe.
                LOG_DEBUG("Success: tag=" + tag + ", status=" + std::to_string(answer.response.status) +
                          ", apiTime=" + apiTime + "s, parseTime=" +
                          seconds((QDateTime::currentMSecsSinceEpoch() - parseStart) / 1000.0) + "s, " +
                          requestText + ", " + answer.description());
                done(Response{std::move(answer), std::move(doc).value()});
            },
            [=](std::optional<AppError> creation, std::optional<HttpExchange> exchange) {
                // A creation error means the request was not sent, so there is no exchange to
                // describe. Without one, the code below dereferences exchange and relies on it
                // being filled.
                if (creation) {
                    AppError error = AllErrorDefinitions::serviceAPIError.makeError(
                        "Request creation error",
                        "Error: tag=" + tag + ". Could not send request due to error: " +
                            creation->description() + ". " + requestText,
                        *creation);
                    LOG_ERROR(error.description());
                    done(error);
                    return;
                }
                const std::string status =
                    exchange->response ? std::to_string(exchange->response->status) : std::string("<none>");
                const std::string body =
                    exchange->data ? exchange->data->toStdString() : std::string("<none>");
                const std::string details =
                    "Error: tag=" + tag + ". HTTP status=" + status + ", responseBody=" + body +
                    ", error=" + exchange->errorText("nil") + ", " + requestText +
                    ", url=" + exchange->request.url.toString(QUrl::FullyEncoded).toStdString();
                LOG_WARNING(details);
                done(AllErrorDefinitions::serviceAPIError.makeError("Network error (" + status + ")",
                                                                    details));
            });
    });
}

void VersionedContentApi::availableShow(const ServiceRequest& request, const std::string& seriesName,
                                        Completion<JSONAPIResponse> done) const {
    V4ParameterBuilder p;
    p.set("include", VersionedConstants::includesShow);
    // Looks the show up by its seriesName attribute, not by id, so the answer is a document of
    // matches like the list's.
    p.filter("byName", "seriesName", V4ParameterBuilder::Operator::equals, seriesName);
    get<JSONAPIDocument, JSONAPIResponse>(request, "remote.availableShows",
                                          std::string(rawValue(VersionedConstants::EntityType::shows)),
                                          p.toJson(), std::move(done));
}

void VersionedContentApi::availableShows(const PageServiceRequest& request,
                                         Completion<JSONAPIResponse> done) const {
    V4ParameterBuilder p;
    p.set("include", VersionedConstants::includesShow);
    p.page(request.page());
    p.sort({"sortTitle", SortDirection::ascending}); // the request's own sort is not asked for
    // Restricts the list to shows whose frontEnds attribute matches "tv".
    p.filter("isFrontEndTV", "frontEnds", V4ParameterBuilder::Operator::equals, "tv");
    get<JSONAPIDocument, JSONAPIResponse>(request, "remote.availableShows",
                                          std::string(rawValue(VersionedConstants::EntityType::shows)),
                                          p.toJson(), std::move(done));
}

void VersionedContentApi::seasonsForShow(const ServiceRequest& request, const std::string& link,
                                         Completion<JSONValueResponse> done) const {
    // The link comes from a document; it may only lead to the server the keys are meant for.
    auto url = buildURL(link);
    auto base = ApiConnector::buildURL(m_settings.baseUrl, std::nullopt);
    if (url && base &&
        (url->scheme() != base->scheme() || url->host() != base->host() || url->port() != base->port())) {
        done(AllErrorDefinitions::serviceOther.makeError("Link leaves the content API: " + link));
        return;
    }
    get<JSONValueDocument, JSONValueResponse>(request, "remote.seasonsForShow", link, Json::object(),
                                              std::move(done));
}

void VersionedContentApi::videosForSeasons(const PageServiceRequest& request, const std::string& showId,
                                           bool segments, const std::vector<std::int64_t>& seasonNumbers,
                                           Completion<JSONAPIResponse> done) const {
    // This prefix selects the relationship that the filters and the include go through: segments
    // gives "segment.season.series.id", otherwise "episode.season.series.id".
    const std::string part = segments ? "segment" : "episode";
    V4ParameterBuilder p;
    p.filter("seriesIdFilter", part + ".season.series.id", V4ParameterBuilder::Operator::equals, showId);
    std::vector<std::string> seasons;
    seasons.reserve(seasonNumbers.size());
    for (auto n : seasonNumbers)
        seasons.push_back(std::to_string(n));
    p.filter("seasonsFilter", part + ".season.seasonNumber", V4ParameterBuilder::Operator::in, seasons);
    p.set("include", part + ".season.series");
    p.page(request.page());
    // Newest first for both kinds, but the date sits in different places: segments use the video's
    // own originalPublishDate, episodes the airDate behind the episode relationship.
    p.sort({segments ? "originalPublishDate" : "episode.airDate", SortDirection::descending});
    get<JSONAPIDocument, JSONAPIResponse>(request, "videosForSeasons",
                                          std::string(rawValue(VersionedConstants::EntityType::videos)),
                                          p.toJson(), std::move(done));
}

// Compares exactly and falls back to 3, so "dev" in lower case or an empty name gives 3, not an
// error.
int nimbrelEnvironmentCode(std::string_view name) {
    if (name == "DEV")
        return 1;
    if (name == "STAGE")
        return 2;
    return 3;
}

} // namespace ostrel
