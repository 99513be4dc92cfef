#include "nimbrel/ProviderClient.h"

#include "net/UrlEncoding.h"
#include "nimbrel/HttpTransport.h"

#include "foundation/Json.h"
#include "foundation/Log.h"

#include <QFile>
#include <QUrlQuery>

namespace ostrel {

namespace {
/// The object a service answered, or an empty one where it answered none.
Json answerObject(const std::optional<Json>& body) {
    return body && body->is_object() ? *body : Json::object();
}

/// The token an authorisation answer grants, when it grants one.
std::optional<std::string> grantedToken(int status, const Json& answer) {
    if (status == 200 && answer.contains("token") && answer["token"].is_string())
        return answer["token"].get<std::string>();
    return std::nullopt;
}
} // namespace

std::string endpointWithScheme(const std::string& endpoint) {
    if (endpoint.starts_with("http://") || endpoint.starts_with("https://"))
        return endpoint;
    return "https://" + endpoint;
}

ProviderClient::ProviderClient(NimbrelHttp& http, Endpoints endpoints, std::string deviceId,
                               std::string deviceAccountFile, QObject* parent)
    : QObject(parent)
    , m_http(http)
    , m_endpoints(std::move(endpoints))
    , m_base(endpointWithScheme(m_endpoints.production))
    , m_deviceId(std::move(deviceId))
    , m_deviceAccountFile(std::move(deviceAccountFile)) {}

Json ProviderClient::identity() const {
    return Json{{"requestor", m_requestor}, {"device", m_deviceId}};
}

void ProviderClient::call(const QByteArray& method, const std::string& path, const Json& params,
                          JsonAnswer answer) {
    NimbrelHttpRequest request;
    request.method = method;
    QUrl url(QString::fromStdString(m_base + path));
    if (method == "GET") {
        QUrlQuery query;
        for (auto it = params.begin(); it != params.end(); ++it)
            query.addQueryItem(QString::fromStdString(it.key()),
                               QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump()));
        url.setQuery(query);
    } else {
        request.body = QByteArray::fromStdString(json::dump(params));
        request.headers.emplace_back("Content-Type", "application/json");
    }
    request.url = url;
    request.headers.emplace_back("Accept", "application/json");
    request.timeoutMsec = 30000;
    m_http.send(std::move(request), this, [answer](NimbrelHttpResponse response) {
        if (response.isTransportFailure()) {
            answer(0, std::nullopt);
            return;
        }
        auto parsed = json::parse(response.body.toStdString());
        answer(response.status, parsed ? std::optional<Json>(*parsed) : std::nullopt);
    });
}

void ProviderClient::askAboutSignIn(const QByteArray& method, const std::string& path, const Json& params,
                                    JsonAnswer answer) {
    call(method, path, params,
         [this, generation = m_signInGeneration, answer = std::move(answer)](int status,
                                                                             std::optional<Json> body) {
             if (generation == m_signInGeneration)
                 answer(status, std::move(body));
         });
}

void ProviderClient::setRequestor(const std::string& requestorId, const std::string& signedRequestorId,
                                  const std::vector<std::string>& serviceProviders) {
    m_requestor = requestorId;
    m_signedRequestor = signedRequestorId;
    m_base = endpointWithScheme(serviceProviders.empty() ? m_endpoints.production : serviceProviders.front());
    Json params = identity();
    params["signedRequestor"] = signedRequestorId;
    call("POST", "/requestor", params, [this](int status, std::optional<Json>) {
        if (m_delegate)
            m_delegate->setRequestorComplete(status == 200 ? 1 : 0);
    });
}

/// Answers a sign-in check: 1 with an empty code when signed in, else the reason.
void ProviderClient::checkAuthentication() {
    askAboutSignIn("GET", "/authn", identity(), [this](int status, std::optional<Json> body) {
        if (!m_delegate)
            return;
        if (status == 200 && body && body->is_object()) {
            m_selectedProvider = body->value("mvpd", "");
            m_delegate->sendTrackingData({"authn", body->value("mvpd", ""), body->value("userId", "")}, 0);
            m_delegate->setAuthenticationStatus(1, "");
            return;
        }
        if (status == 0 || status >= 500) {
            m_delegate->setAuthenticationStatus(0, "Generic Authentication Error");
            return;
        }
        const std::string code = body && body->is_object() ? body->value("code", "") : "";
        m_delegate->setAuthenticationStatus(0, code.empty() ? "Provider Not Selected Error" : code);
    });
}

void ProviderClient::getAuthenticationToken() {
    checkAuthentication();
}

std::optional<Json> ProviderClient::deviceAccount() const {
    if (m_deviceAccountFile.empty())
        return std::nullopt;
    QFile file(QString::fromStdString(m_deviceAccountFile));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto parsed = json::parse(file.readAll().toStdString());
    if (!parsed || !parsed->is_object() || !parsed->contains("mvpd") || !parsed->contains("accountToken"))
        return std::nullopt;
    return *parsed;
}

void ProviderClient::getAuthentication() {
    askAboutSignIn("GET", "/authn", identity(), [this](int status, std::optional<Json> body) {
        if (!m_delegate)
            return;
        if (status == 200 && body && body->is_object()) {
            m_selectedProvider = body->value("mvpd", "");
            m_delegate->setAuthenticationStatus(1, "");
            return;
        }
        if (status == 0 || status >= 500) {
            m_delegate->setAuthenticationStatus(0, "Generic Authentication Error");
            return;
        }
        // Not signed in: the device's single-sign-on account first, then the provider picker.
        auto showPicker = [this] {
            askAboutSignIn("GET", "/config", identity(), [this](int listStatus, std::optional<Json> list) {
                if (!m_delegate)
                    return;
                std::vector<ProviderEntry> providers;
                if (listStatus == 200 && list && list->is_object() && (*list)["mvpds"].is_array())
                    for (const Json& p : (*list)["mvpds"])
                        if (p.is_object())
                            providers.push_back({p.value("id", ""), p.value("displayName", ""),
                                                 p.value("boardingStatus", "PICKER")});
                if (listStatus != 200) {
                    m_delegate->setAuthenticationStatus(0, "Generic Authentication Error");
                    return;
                }
                m_delegate->displayProviderDialog(providers);
            });
        };
        auto account = deviceAccount();
        if (!account) {
            showPicker();
            return;
        }
        Json params = identity();
        params["mvpd"] = (*account)["mvpd"];
        params["accountToken"] = (*account)["accountToken"];
        askAboutSignIn("POST", "/sso", params, [this, showPicker](int ssoStatus, std::optional<Json> sso) {
            if (!m_delegate)
                return;
            if (ssoStatus == 200 && sso && sso->is_object()) {
                m_selectedProvider = sso->value("mvpd", "");
                m_delegate->setAuthenticationStatus(1, "");
                return;
            }
            showPicker();
        });
    });
}

void ProviderClient::getAuthenticationWithData(bool, const Json& data, const Json&) {
    Json params = identity();
    params["email"] = data.is_object() ? data.value("email", "") : "";
    params["mvpd"] = m_selectedProvider.value_or("");
    call("POST", "/temppass/authenticate", params, [this](int status, std::optional<Json> body) {
        if (!m_delegate)
            return;
        const Json answer = answerObject(body);
        if (status == 200) {
            m_selectedProvider = answer.value("mvpd", "");
            m_delegate->status(Json{{"errorId", answer.value("errorId", "N011")}});
            return;
        }
        if (answer.contains("errorId"))
            m_delegate->status(Json{{"errorId", answer["errorId"]}});
        m_delegate->setAuthenticationStatus(0, status == 0 ? "Generic Authentication Error"
                                                           : answer.value("code", "Temp Pass Not Available"));
    });
}

void ProviderClient::setSelectedProvider(const std::optional<std::string>& providerId) {
    m_selectedProvider = providerId;
    if (!providerId)
        return; // a cancelled selection has no answer
    QUrl url(QString::fromStdString(m_base + "/login"));
    QUrlQuery query;
    query.addQueryItem("requestor", QString::fromStdString(m_requestor));
    query.addQueryItem("mvpd", QString::fromStdString(*providerId));
    query.addQueryItem("device", QString::fromStdString(m_deviceId));
    query.addQueryItem("redirect_uri", kRedirectUrl);
    url.setQuery(query);
    const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (m_delegate)
                m_delegate->navigateToUrl(text);
        },
        Qt::QueuedConnection);
}

void ProviderClient::getSelectedProvider() {
    const std::string id = m_selectedProvider.value_or("");
    askAboutSignIn("GET", "/config", identity(), [this, id](int, std::optional<Json> list) {
        if (!m_delegate)
            return;
        ProviderEntry entry{id, "", "PICKER"};
        if (list && list->is_object() && (*list)["mvpds"].is_array())
            for (const Json& p : (*list)["mvpds"])
                if (p.is_object() && p.value("id", "") == id)
                    entry = {id, p.value("displayName", ""), p.value("boardingStatus", "PICKER")};
        m_delegate->selectedProvider(entry);
    });
}

void ProviderClient::refuseAuthorization(const std::string& resource, int status, const Json& answer) {
    if (status == 0) {
        m_delegate->tokenRequestFailed(resource, "Network Error", "The service could not be reached");
        return;
    }
    m_delegate->tokenRequestFailed(resource, answer.value("code", std::to_string(status)),
                                   answer.value("description", "Authorization failed"));
}

void ProviderClient::getAuthorization(const std::string& resource) {
    Json params = identity();
    params["resource"] = resource;
    if (!m_streamHint.empty())
        params["stream"] = m_streamHint;
    call("POST", "/authorize", params, [this, resource](int status, std::optional<Json> body) {
        if (!m_delegate)
            return;
        const Json answer = answerObject(body);
        if (const auto token = grantedToken(status, answer)) {
            m_delegate->setToken(*token, resource);
            return;
        }
        refuseAuthorization(resource, status, answer);
    });
}

void ProviderClient::getAuthorizationWithData(const std::string& resource, const Json& data) {
    Json params = identity();
    params["resource"] = resource;
    params["email"] = data.is_object() ? data.value("email", "") : "";
    call("POST", "/temppass/authorize", params, [this, resource](int status, std::optional<Json> body) {
        if (!m_delegate)
            return;
        const Json answer = answerObject(body);
        if (const auto token = grantedToken(status, answer)) {
            m_delegate->setToken(*token, resource);
            return;
        }
        if (answer.contains("errorId") && answer["errorId"].is_string()) {
            m_delegate->status(Json{{"errorId", answer["errorId"]}});
            return;
        }
        refuseAuthorization(resource, status, answer);
    });
}

void ProviderClient::getMetadata(const Json& request) {
    const int opCode = request.is_object() ? request.value("opCode", 0) : 0;
    Json params = identity();
    Json arguments = Json::object();
    if (opCode == 3) {
        arguments["user_metadata_name"] = request.value("user_metadata_name", "");
        params["name"] = arguments["user_metadata_name"];
    } else {
        params["name"] = "authn_ttl";
    }
    askAboutSignIn("GET", "/metadata", params,
                   [this, opCode, arguments](int status, std::optional<Json> body) {
                       if (!m_delegate)
                           return;
                       Json value = status == 200 && body && body->is_object() && body->contains("value")
                                        ? (*body)["value"]
                                        : Json();
                       const bool encrypted = body && body->is_object() && body->value("encrypted", false);
                       m_delegate->setMetadataStatus(value, encrypted, opCode == 3 ? 3 : 0, arguments);
                   });
}

void ProviderClient::logout() {
    call("POST", "/logout", identity(), [this](int status, std::optional<Json> body) {
        if (!m_delegate)
            return;
        if (status == 200 && body && body->is_object() && (*body)["logoutUrl"].is_string()) {
            m_delegate->navigateToUrl((*body)["logoutUrl"].get<std::string>());
            return;
        }
        m_delegate->status(Json{{"errorId", "N000"}});
    });
}

void ProviderClient::followLoginPage(const std::string& url) {
    follow(url, 8);
}

void ProviderClient::follow(const std::string& url, int hopsLeft) {
    if (url.starts_with(kRedirectUrl)) {
        LOG_DEBUG("login page reached the app");
        getAuthenticationToken();
        return;
    }
    const QUrl target = parseUrlOr(url);
    if (hopsLeft <= 0 || (target.scheme() != "http" && target.scheme() != "https"))
        return;
    NimbrelHttpRequest request;
    request.url = target;
    request.followRedirects = false;
    m_http.send(std::move(request), this, [this, target, hopsLeft](NimbrelHttpResponse response) {
        const QByteArray location = response.header("location");
        if (response.status >= 300 && response.status < 400 && !location.isEmpty()) {
            const auto reference = parseUrl(location.toStdString());
            if (!reference)
                return;
            const QUrl next = target.resolved(*reference);
            const std::string text =
                location.startsWith(kRedirectUrl) ? location.toStdString() : next.toString().toStdString();
            follow(text, hopsLeft - 1);
        }
    });
}

} // namespace ostrel
