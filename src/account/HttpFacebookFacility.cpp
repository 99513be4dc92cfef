#include "account/HttpFacebookFacility.h"

#include "net/ApiConnector.h"
#include "net/SessionConfiguration.h"

#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace ostrel {

HttpFacebookFacility::HttpFacebookFacility(std::string baseUrl, Prompt prompt)
    : m_base(std::move(baseUrl))
    , m_prompt(std::move(prompt))
    , m_connector(std::make_unique<ApiConnector>(noCachingSessionConfiguration())) {}

HttpFacebookFacility::~HttpFacebookFacility() = default;

std::unique_ptr<HttpFacebookFacility>
HttpFacebookFacility::withLoginPage(std::string baseUrl, std::string redirectUri, PagePrompt prompt) {
    auto facility = std::make_unique<HttpFacebookFacility>(std::move(baseUrl), Prompt());
    facility->m_redirectUri = std::move(redirectUri);
    facility->m_pagePrompt = std::move(prompt);
    return facility;
}

std::optional<FacebookLoginResult> HttpFacebookFacility::resultFromRedirect(const std::string& redirectUrl) {
    const QUrl url(QString::fromStdString(redirectUrl), QUrl::StrictMode);
    const QUrlQuery query(url.query());
    const QString token = query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    if (!url.isValid() || token.isEmpty() || query.hasQueryItem(QStringLiteral("error")))
        return std::nullopt;
    FacebookLoginResult result;
    result.accessToken = token.toStdString();
    const QString granted = query.queryItemValue(QStringLiteral("granted_scopes"), QUrl::FullyDecoded);
    for (const QString& permission : granted.split(QLatin1Char(','), Qt::SkipEmptyParts))
        result.grantedPermissions.push_back(permission.trimmed().toStdString());
    return result;
}

void HttpFacebookFacility::logInOnPage(
    std::function<void(std::optional<std::string>, std::optional<FacebookLoginResult>)> done) {
    QUrl page(QString::fromStdString(m_base + "dialog"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromStdString(m_redirectUri));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("email,public_profile"));
    page.setQuery(query);
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_pagePrompt(page.toString(QUrl::FullyEncoded).toStdString(), [this, alive, done](
                                                                      std::optional<std::string> redirect) {
        if (!alive.alive())
            return;
        // Closing the page, or the page's own cancel, is a cancelled log-in.
        const QUrlQuery answer(QUrl(QString::fromStdString(redirect.value_or(std::string()))).query());
        if (!redirect || answer.hasQueryItem(QStringLiteral("error")))
            return done(std::nullopt, FacebookLoginResult{{}, {}, true});
        auto result = resultFromRedirect(*redirect);
        if (!result)
            return done(std::string("The Facebook log-in answered without a token"), std::nullopt);
        m_token = result->accessToken;
        done(std::nullopt, *result);
    });
}

void HttpFacebookFacility::logIn(
    const std::vector<std::string>& permissions,
    std::function<void(std::optional<std::string>, std::optional<FacebookLoginResult>)> done) {
    if (m_pagePrompt)
        return logInOnPage(std::move(done));
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_prompt([this, alive, permissions, done](std::optional<FacebookCredentials> credentials) {
        if (!alive.alive())
            return;
        if (!credentials)
            return done(std::nullopt, FacebookLoginResult{{}, {}, true});
        const Json body{{"email", credentials->email},
                        {"password", credentials->password},
                        {"shareEmail", credentials->shareEmail}};
        auto request =
            ApiConnector::buildURLRequest(m_base, "login", HttpMethod::post, {}, &body, ParamEncoding::json);
        if (!request.ok())
            return done(request.error().summary(), std::nullopt);
        const bool shareEmail = credentials->shareEmail;
        m_connector->send(
            std::move(*request),
            [this, alive, permissions, shareEmail, done](const HttpExchange& exchange) {
                if (!alive.alive())
                    return;
                auto parsed = json::parse(exchange.data ? exchange.data->toStdString() : std::string());
                auto token = parsed.ok() ? json::string(*parsed, "access_token") : std::nullopt;
                if (!token)
                    return done(std::string("The Facebook log-in answered without a token"), std::nullopt);
                m_token = *token;
                std::vector<std::string> granted;
                for (const std::string& p : permissions)
                    if (p != "email" || shareEmail)
                        granted.push_back(p);
                done(std::nullopt, FacebookLoginResult{*token, granted, false});
            },
            [alive, done](const HttpExchange& exchange) {
                if (!alive.alive())
                    return;
                if (exchange.statusCode() == 401)
                    return done(std::string("The Facebook account or password is wrong"), std::nullopt);
                done(exchange.errorText("Facebook is not reachable"), std::nullopt);
            });
    });
}

void HttpFacebookFacility::graph(const std::string& path, const std::string& accessToken,
                                 std::function<void(std::optional<std::string>, std::optional<Json>)> done) {
    auto request = ApiConnector::buildURLRequest(m_base, "graph/" + path, HttpMethod::get,
                                                 HttpHeaders{{"Authorization", "Bearer " + accessToken}},
                                                 nullptr, std::nullopt);
    if (!request.ok())
        return done(request.error().summary(), std::nullopt);
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_connector->send(
        std::move(*request),
        [alive, done](const HttpExchange& exchange) {
            if (!alive.alive())
                return;
            auto parsed = json::parse(exchange.data ? exchange.data->toStdString() : std::string());
            if (!parsed.ok() || !parsed->is_object())
                return done(std::string("The Facebook Graph answer is not readable"), std::nullopt);
            done(std::nullopt, *parsed);
        },
        [alive, done](const HttpExchange& exchange) {
            if (alive.alive())
                done(exchange.errorText("The Facebook Graph refused the request"), std::nullopt);
        });
}

} // namespace ostrel
