/*
 * Builds HTTP requests from a URL, headers and JSON parameters, has them sent on the network
 * thread and turns each answer into a success or failure callback. The JSON-level calls go through
 * requestData, which encodes with buildURLRequest, while send and sendRaw take a request that is
 * already built; both paths meet in transmit. The answer comes back over the callback queue, and
 * there validationFailure judges it before a handler sees it. The completion is bound to
 * m_lifetime, which ties its running to the life of the connector.
 */
#include "net/ApiConnector.h"

#include "foundation/DateUtil.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "net/NetworkThread.h"
#include "net/UrlEncoding.h"

#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

// The definition behind every failure that requestData reports, except an answer without data.
const ErrorDefinition& apiError() {
    return AllErrorDefinitions::serviceAPIError;
}
const ErrorDefinition& noDataError() {
    return AllErrorDefinitions::serviceNoData;
}
// Used directly when a URL cannot be put together, and as the cause beneath apiError when a
// request cannot be built.
const ErrorDefinition& otherError() {
    return AllErrorDefinitions::serviceOther;
}

std::string text(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded).toStdString();
}

// Strips spaces and tabs only, the padding that may surround items of a header list. The result is
// a view into the argument, so the header text has to outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Drops parameters: "text/html; charset=utf-8" gives "text/html". Without a semicolon, find
// returns npos and substr keeps the whole value.
std::string_view mediaType(std::string_view value) {
    return trimmed(value.substr(0, value.find(';')));
}

bool mediaTypeMatches(std::string_view accepted, std::string_view actual) {
    if (accepted == "*/*" || accepted == "*")
        return true;
    const auto slash = accepted.find('/');
    if (slash != std::string_view::npos && accepted.substr(slash + 1) == "*")
        return actual.size() > slash &&
               equalsIgnoringCase(actual.substr(0, slash + 1), accepted.substr(0, slash + 1));
    return equalsIgnoringCase(accepted, actual);
}

/// The client's default validation: a 2xx status, and a media type the request itself accepts.
HttpFailure refused(std::string why) {
    return {HttpFailure::Kind::refused, std::move(why)};
}

// Returns the reason to reject an exchange, or nothing when it passes. A transport error comes
// first because the lines after it dereference ex.response, which relies on an exchange without an
// error having a response.
std::optional<HttpFailure> validationFailure(const HttpExchange& ex) {
    if (ex.error)
        return ex.error;
    const int status = ex.response->status;
    if (status < 200 || status > 299)
        return refused("Response status code was unacceptable: " + std::to_string(status) + ".");
    const auto accept = ex.request.headers.value("Accept");
    // The media type matters only when the request named what it accepts and there are bytes to
    // interpret, so an empty 204 passes without a Content-Type.
    if (!accept || !ex.data || ex.data->isEmpty())
        return std::nullopt;
    const auto contentType = ex.response->headers.value("Content-Type");
    if (!contentType)
        return refused(std::string("Response Content-Type was missing and acceptable content types (") +
                       *accept + ") do not match \"*/*\".");
    const std::string_view actual = mediaType(*contentType);
    std::string_view rest = *accept;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        if (mediaTypeMatches(mediaType(rest.substr(0, comma)), actual))
            return std::nullopt;
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return refused("Response Content-Type \"" + std::string(actual) +
                   "\" does not match any acceptable type: " + *accept + ".");
}

} // namespace

std::string describeRequestForLog(const HttpRequest& request, const HttpHeaders& sessionHeaders) {
    // Works on a copy, so the session headers appear in the log line without being added to the
    // request that is sent.
    HttpHeaders headers = request.headers;
    headers.addMissing(sessionHeaders);
    std::string line = std::string(methodName(request.method)) + " " + mask::url(request.url);
    for (const auto& [name, value] : headers.lines())
        line += "\n" + name + ": " + mask::value(name, value);
    return line;
}

ApiConnector::ApiConnector(SessionConfiguration configuration, CallbackQueue callbackQueue)
    : m_configuration(std::move(configuration))
    , m_queue(callbackQueue) {}

ApiConnector::~ApiConnector() = default;

void ApiConnector::transmit(HttpRequest request, std::function<void(HttpExchange)> onDone) const {
    // The queue is copied so that the lambda run on the network thread holds no pointer to the
    // connector, which may be gone by then.
    CallbackQueue queue = m_queue;
    // Tested where it runs, on the caller's thread.
    sendOnNetworkThread(
        std::move(request), m_configuration,
        [queue, onDone = m_lifetime.bind(std::move(onDone))](HttpExchange ex) mutable {
            queue.post([onDone = std::move(onDone), ex = std::move(ex)]() mutable { onDone(std::move(ex)); });
        });
}

// Reports through exactly one of the two handlers while the connector lives. The handlers run on
// the callback queue, so with a thread pool they must not assume the GUI thread.
void ApiConnector::requestData(const QUrl& url, HttpMethod method, const HttpHeaders& headers,
                               const Json* params, std::optional<ParamEncoding> encoding,
                               BodyHandler onSuccess, TimedFailureHandler onFailure) const {
    auto built = buildURLRequest(url, method, headers, params, encoding);
    if (!built) {
        const AppError error = apiError().makeError(built.error().summary());
        // Even a request that could not be built fails through the queue, so onFailure never runs
        // inside this call and the caller may finish its own setup first.
        m_queue.post(
            m_lifetime.bind([error, onFailure = std::move(onFailure)] { onFailure(error, std::nullopt); }));
        return;
    }
    HttpRequest request = std::move(built).value();
    LOG_DEBUG(describeRequestForLog(request, m_configuration.additionalHeaders));
    transmit(std::move(request), [onSuccess = std::move(onSuccess),
                                  onFailure = std::move(onFailure)](HttpExchange ex) {
        if (auto failure = validationFailure(ex)) {
            std::optional<QDateTime> serverTime;
            std::string message = failure->message;
            // A transport failure may come without a response; only an answer from the server can
            // add its own detail and its clock. With the detail "expired" the message starts
            // "[expired]: ", followed by the validation reason.
            if (ex.response) {
                if (auto detail = ex.response->headers.value("X-Error-Detail-Header"))
                    message = "[" + *detail + "]: " + message;
                if (auto date = ex.response->headers.value("Date"))
                    serverTime = DateUtil::dateFromRfc1123String(QString::fromStdString(*date));
            }
            onFailure(apiError().makeError(message), serverTime);
            return;
        }
        // Qt cannot tell an absent body from an empty one: an empty answer to a plain read
        // carries no data, while an empty answer to a write is its acknowledgement.
        const bool isRead = ex.request.method == HttpMethod::get || ex.request.method == HttpMethod::head;
        if (!ex.data || (ex.data->isEmpty() && isRead)) {
            onFailure(noDataError().makeError("API Response did not contain any data"), std::nullopt);
            return;
        }
        // The handler's verdict is final: an error it returns leads to onFailure as the cause of
        // an apiError, so onFailure can run after onSuccess has already seen the body.
        Result<void> handled = onSuccess(*ex.data);
        if (!handled)
            onFailure(apiError().makeError(std::nullopt, {}, handled.error()), std::nullopt);
    });
}

void ApiConnector::getData(const QUrl& url, const Json* params, BodyHandler onSuccess,
                           FailureHandler onFailure) const {
    // The parameters go into the query, and the wrapper drops the server time that requestData
    // passes along.
    requestData(
        url, HttpMethod::get, {}, params, ParamEncoding::url, std::move(onSuccess),
        [onFailure = std::move(onFailure)](const AppError& e, std::optional<QDateTime>) { onFailure(e); });
}

void ApiConnector::getDataWithServerTime(const QUrl& url, const Json* params, BodyHandler onSuccess,
                                         TimedFailureHandler onFailure) const {
    requestData(url, HttpMethod::get, {}, params, ParamEncoding::url, std::move(onSuccess),
                std::move(onFailure));
}

void ApiConnector::postJSON(const QUrl& url, const Json* params, const HttpHeaders& headers,
                            bool useJsonApiEncoding, BodyHandler onSuccess, FailureHandler onFailure) const {
    // With null params no body is set and no Content-Type is added, whichever encoding is chosen.
    requestData(
        url, HttpMethod::post, headers, params,
        useJsonApiEncoding ? ParamEncoding::jsonApi : ParamEncoding::json, std::move(onSuccess),
        [onFailure = std::move(onFailure)](const AppError& e, std::optional<QDateTime>) { onFailure(e); });
}

void ApiConnector::deleteData(const QUrl& url, const HttpHeaders& headers, const Json* params,
                              BodyHandler onSuccess, FailureHandler onFailure) const {
    // Parameters travel in the query, not in a body. An empty 2xx answer reaches onSuccess, since
    // DELETE does not count as a read.
    requestData(
        url, HttpMethod::del, headers, params, ParamEncoding::url, std::move(onSuccess),
        [onFailure = std::move(onFailure)](const AppError& e, std::optional<QDateTime>) { onFailure(e); });
}

void ApiConnector::send(HttpRequest request, ExchangeHandler onSuccess, ExchangeHandler onFailure) const {
    LOG_DEBUG(describeRequestForLog(request, m_configuration.additionalHeaders));
    transmit(std::move(request),
             [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](HttpExchange ex) {
                 // The validation reason is not stored in the exchange, so after a 404 onFailure
                 // has to look at the response status; ex.error is set only if it was before.
                 if (!validationFailure(ex) && ex.data)
                     onSuccess(ex);
                 else
                     onFailure(ex);
             });
}

void ApiConnector::sendRaw(HttpRequest request, ExchangeHandler onSuccess, ExchangeHandler onFailure) const {
    LOG_DEBUG(describeRequestForLog(request, m_configuration.additionalHeaders));
    transmit(std::move(request),
             [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](HttpExchange ex) {
                 // Unlike send, this records the validation reason in the exchange. An empty body
                 // still leads to onFailure with ex.error unset, so handlers must not take an
                 // error for granted.
                 if (auto failure = validationFailure(ex))
                     ex.error = failure;
                 if (!ex.error && ex.data && !ex.data->isEmpty())
                     onSuccess(ex);
                 else
                     onFailure(ex);
             });
}

Result<QUrl> ApiConnector::buildURL(std::string_view base, std::optional<std::string_view> endpoint) {
    const std::optional<QUrl> baseUrl = parseUrl(base);
    if (!endpoint) {
        if (!baseUrl)
            return otherError().makeError("Unable to construct valid URL to  using: " + std::string(base));
        return *baseUrl;
    }
    const std::optional<QUrl> reference = parseUrl(*endpoint);
    std::optional<QUrl> resolved;
    if (reference) {
        // The usual relative rules apply: "items" against a base path of "/v1/" gives "/v1/items",
        // but against "/v1" it gives "/items". An absolute endpoint works even when the base
        // cannot be parsed.
        if (baseUrl)
            resolved = baseUrl->resolved(*reference);
        else if (!reference->isRelative())
            resolved = reference;
    }
    if (!resolved || !resolved->isValid())
        return otherError().makeError("Unable to construct valid URL to endpoint using: " +
                                      std::string(*endpoint) + " and " + std::string(base));
    return *resolved;
}

Result<HttpRequest> ApiConnector::buildURLRequest(const QUrl& url, HttpMethod method,
                                                  const HttpHeaders& headers, const Json* params,
                                                  std::optional<ParamEncoding> encoding) {
    HttpRequest request{method, url, headers, {}};
    // A POST without a choice becomes a form body; for other methods a requested JSON encoding is
    // ignored and the parameters go into the query.
    const ParamEncoding chosen = method == HttpMethod::post && encoding ? *encoding : ParamEncoding::url;
    // Keeps two levels: the outer error names the URL, the inner one says why.
    auto fail = [&](const std::string& why) {
        return apiError().makeError("Failed to build URLRequest for url: " + text(url), {},
                                    otherError().makeError(why));
    };
    if (!url.isValid() || url.isRelative())
        return fail("The URL is not absolute");
    if (!params)
        return request;
    if (chosen == ParamEncoding::url) {
        auto query = encodeQuery(*params);
        if (!query)
            return fail(query.error().summary());
        if (method == HttpMethod::post) {
            // A Content-Type given by the caller wins, here and for the JSON bodies below.
            if (!request.headers.contains("Content-Type"))
                request.headers.set("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
            request.body = QByteArray::fromStdString(*query);
        } else {
            request.url = appendingQuery(url, *query);
        }
        return request;
    }
    if (!request.headers.contains("Content-Type"))
        request.headers.set("Content-Type",
                            chosen == ParamEncoding::jsonApi ? kJsonApiMediaType : "application/json");
    request.body = QByteArray::fromStdString(json::dump(*params));
    return request;
}

Result<HttpRequest> ApiConnector::buildURLRequest(std::string_view base,
                                                  std::optional<std::string_view> endpoint, HttpMethod method,
                                                  const HttpHeaders& headers, const Json* params,
                                                  std::optional<ParamEncoding> encoding) {
    auto url = buildURL(base, endpoint);
    if (!url)
        return url.error();
    return buildURLRequest(*url, method, headers, params, encoding);
}

} // namespace ostrel
