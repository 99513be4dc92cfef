#pragma once

#include "foundation/Json.h"
#include "foundation/LifetimeGuard.h"
#include "foundation/Result.h"
#include "net/CallbackQueue.h"
#include "net/HttpTypes.h"
#include "net/SessionConfiguration.h"

#include <QDateTime>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace ostrel {

/// How request parameters travel: as a query (or a form body for POST), as a JSON body, or as a
/// JSON:API body ("application/vnd.api+json"). Only POST honours a choice; the rest use `url`.
enum class ParamEncoding { url, json, jsonApi };

/// Receives the body of a successful answer. Returning an error turns the outcome into a
/// failure (serviceAPIError with that error as cause).
using BodyHandler = std::function<Result<void>(const QByteArray& body)>;
using FailureHandler = std::function<void(const AppError& error)>;
/// Also receives the server's clock from the "Date" header, where the answer had a readable one.
using TimedFailureHandler = std::function<void(const AppError& error, std::optional<QDateTime> serverTime)>;
using ExchangeHandler = std::function<void(const HttpExchange& exchange)>;

/// The one gateway to HTTP. Every service adapter owns one, made over the session configuration
/// of its server. Requests start at once from any thread; exactly one callback runs per request,
/// on the connector's callback queue, unless the connector has been destroyed by then.
/// It never retries, caches or parses.
class ApiConnector {
public:
    explicit ApiConnector(SessionConfiguration configuration = SessionConfiguration::platformDefault(),
                          CallbackQueue callbackQueue = CallbackQueue::mainThread());
    ~ApiConnector();
    ApiConnector(const ApiConnector&) = delete;
    ApiConnector& operator=(const ApiConnector&) = delete;

    /// `params` may be null; it is encoded before the call returns.
    void requestData(const QUrl& url, HttpMethod method, const HttpHeaders& headers, const Json* params,
                     std::optional<ParamEncoding> encoding, BodyHandler onSuccess,
                     TimedFailureHandler onFailure) const;
    void getData(const QUrl& url, const Json* params, BodyHandler onSuccess, FailureHandler onFailure) const;
    void getDataWithServerTime(const QUrl& url, const Json* params, BodyHandler onSuccess,
                               TimedFailureHandler onFailure) const;
    void postJSON(const QUrl& url, const Json* params, const HttpHeaders& headers, bool useJsonApiEncoding,
                  BodyHandler onSuccess, FailureHandler onFailure) const;
    void deleteData(const QUrl& url, const HttpHeaders& headers, const Json* params, BodyHandler onSuccess,
                    FailureHandler onFailure) const;

    /// Sends a prebuilt request. Success is a 2xx answer (of an acceptable media type) with a
    /// body, an empty one included; the record goes to whichever callback applies.
    void send(HttpRequest request, ExchangeHandler onSuccess, ExchangeHandler onFailure) const;
    /// As `send`, but success also needs at least one byte of body.
    void sendRaw(HttpRequest request, ExchangeHandler onSuccess, ExchangeHandler onFailure) const;

    /// Resolves `endpoint` against `base` (RFC 3986); without an endpoint, the base itself.
    static Result<QUrl> buildURL(std::string_view base, std::optional<std::string_view> endpoint);
    static Result<HttpRequest> buildURLRequest(const QUrl& url, HttpMethod method, const HttpHeaders& headers,
                                               const Json* params, std::optional<ParamEncoding> encoding);
    static Result<HttpRequest> buildURLRequest(std::string_view base,
                                               std::optional<std::string_view> endpoint, HttpMethod method,
                                               const HttpHeaders& headers, const Json* params,
                                               std::optional<ParamEncoding> encoding);

    const SessionConfiguration& configuration() const { return m_configuration; }

private:
    void transmit(HttpRequest request, std::function<void(HttpExchange)> onDone) const;

    SessionConfiguration m_configuration;
    CallbackQueue m_queue;
    LifetimeGuard m_lifetime;
};

/// The debug line of a request: method, URL and header lines, with secret values ("api_key",
/// "sig", "email" and the like) masked in the query and the headers alike.
std::string describeRequestForLog(const HttpRequest& request, const HttpHeaders& sessionHeaders);

} // namespace ostrel
