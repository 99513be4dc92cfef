/*
 * Sends setup, authentication and authorization requests through m_pass; setup and authentication
 * answers return through lambdas that accept an empty completion. Token validation takes another
 * path: it posts a form over the facade's HTTP transport, turns the reply into content-load
 * events, stops the facade on a bad verdict, then answers the caller. Both paths share the
 * facade's transport and event object.
 */
#include "nimbrel/NimbrelAuth.h"

#include "net/UrlEncoding.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/WebCodec.h"

#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"

namespace ostrel {

// The facade and the client are held by reference, so both must outlive this object. The facade's
// http() and events() are read here, so they must be usable before this constructor runs.
NimbrelAuth::NimbrelAuth(Nimbrel& facade, ProviderClient& client, QObject* parent)
    : QObject(parent)
    , m_facade(facade)
    , m_client(client)
    , m_pass(client, facade.http(), facade.events(), this) {}

void NimbrelAuth::setUpNimbrelAuth(const Json& module, NimbrelRequestorCompletion completion) {
    m_pass.setUpAdobePass(module, [completion](bool set) {
        if (completion)
            completion(set);
    });
}

// The completion is captured by copy and called without being moved from, so it still works if the
// wrapper answers more than once.
void NimbrelAuth::checkAuthentication(NimbrelAuthenticationCompletion completion) {
    m_pass.checkAuthentication(
        [completion](bool ok, std::optional<NimbrelMVPD> mvpd, std::optional<NimbrelError> e) {
            if (completion)
                completion(ok, std::move(mvpd), std::move(e));
        });
}

void NimbrelAuth::authenticationStatus(NimbrelAuthenticationCompletion completion) {
    m_pass.authenticationStatus(
        [completion](bool ok, std::optional<NimbrelMVPD> mvpd, std::optional<NimbrelError> e) {
            if (completion)
                completion(ok, std::move(mvpd), std::move(e));
        });
}

void NimbrelAuth::getAuthorization(const std::string& resource, NimbrelAuthorizationSuccess success,
                                   NimbrelAuthorizationFailure failure) {
    getAuthorization(resource, false, nullptr, std::move(success), std::move(failure));
}

// When the check is asked for and the answer is not ok, neither success nor failure is called
// here; the caller hears of it through authenticationCompletion alone.
void NimbrelAuth::getAuthorization(const std::string& resource, bool checkAuthentication,
                                   NimbrelAuthenticationCompletion authenticationCompletion,
                                   NimbrelAuthorizationSuccess success, NimbrelAuthorizationFailure failure) {
    if (!checkAuthentication) {
        m_pass.getAuthorization(resource, std::move(success), std::move(failure));
        return;
    }
    // The wrapper may answer an authentication more than once (list, then record); authorize once.
    auto authorize = firstAnswer(
        [this, resource, success, failure] { m_pass.getAuthorization(resource, success, failure); });
    // authenticationCompletion hears each answer, before any authorization starts. If the answers
    // are not ok, ok, ok, it runs three times while authorization starts once, on the second.
    authenticationStatus([authenticationCompletion, authorize](bool ok, std::optional<NimbrelMVPD> mvpd,
                                                               std::optional<NimbrelError> e) {
        if (authenticationCompletion)
            authenticationCompletion(ok, mvpd, e);
        if (ok)
            authorize();
    });
}

std::string NimbrelAuth::validationEndpoint() const {
    return endpointWithScheme(m_client.endpoints().production) + "/tvs/v1/validate";
}

void NimbrelAuth::validateAdobeMediaToken(const std::string& token, const std::string& resource,
                                          NimbrelTokenValidationCompletion completion) {
    auto& events = m_facade.events();
    if (token.empty())
        events.postEvent(ZREventType::ContentLoad,
                         static_cast<unsigned>(ZRContentLoadStatus::AuthZTokenFailure));
    // Kept as a string of its own because the reply handler needs it for the error after the
    // request has been moved away.
    const std::string endpoint = validationEndpoint();
    // Standard base64 can contain +, / and =, which carry meaning in a form body, so each value is
    // URL-encoded after it.
    const std::string body =
        "mediaToken=" +
        webcodec::urlEncodedFromData(
            QByteArray::fromStdString(webcodec::base64FromData(QByteArray::fromStdString(token)))) +
        "&resource=" +
        webcodec::urlEncodedFromData(
            QByteArray::fromStdString(webcodec::base64FromData(QByteArray::fromStdString(resource))));
    NimbrelHttpRequest request;
    request.method = "POST";
    request.url = parseUrlOr(endpoint);
    request.body = QByteArray::fromStdString(body);
    // The length is taken from the body in bytes, so the body must be set before the headers.
    request.headers = {{"Content-Length", QByteArray::number(request.body.size())}, {"Accept", "text/plain"}};
    // The reply comes later, when the facade may already be destroyed; the QPointer is then null
    // and the handler returns without calling the completion.
    QPointer<Nimbrel> facade(&m_facade);
    m_facade.http().send(
        std::move(request), this, [facade, endpoint, completion](NimbrelHttpResponse response) {
            if (!facade)
                return;
            // Only a 200 counts as valid: a 204, for instance, is refused like any other status.
            const bool valid = response.status == 200 && !response.isTransportFailure();
            auto& events = facade->events();
            if (valid) {
                events.postEvent(ZREventType::ContentLoad,
                                 static_cast<unsigned>(ZRContentLoadStatus::AuthZTokenVerified));
            } else {
                facade->stop();
                // A refusal below 400, such as 302, is posted as a token failure; 403 is posted as
                // an HTTP failure carrying the endpoint and status.
                if (response.status < 400) {
                    events.postEvent(ZREventType::ContentLoad,
                                     static_cast<unsigned>(ZRContentLoadStatus::AuthZTokenFailure));
                } else {
                    NimbrelEventInfo info;
                    info.httpError = NimbrelError::http(nimbrel_code::kHttpFailure,
                                                        nimbrel_error_type::kHttpValidateAuthorization,
                                                        endpoint, response.status);
                    events.postEventQueued(ZREventType::ContentLoad, kContentLoadHttpFailure, info);
                }
            }
            if (completion) {
                // The detail is filled with the reply body even when the token is valid, so a
                // caller must judge by the flag and not by the presence of an error.
                PlatformError detail = nimbrelDomainError(nimbrel_code::kMediaTokenInvalid);
                detail.userInfo = {{"description", response.body.toStdString()}};
                completion(valid, detail);
            }
        });
}

} // namespace ostrel
