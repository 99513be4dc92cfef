#include "account/HttpFacebookFacility.h"

#include "net/ApiConnector.h"
#include "net/SessionConfiguration.h"

#include <nlohmann/json.hpp>

namespace ostrel {

HttpFacebookFacility::HttpFacebookFacility(std::string baseUrl, Prompt prompt)
    : m_base(std::move(baseUrl))
    , m_prompt(std::move(prompt))
    , m_connector(std::make_unique<ApiConnector>(noCachingSessionConfiguration())) {}

HttpFacebookFacility::~HttpFacebookFacility() = default;

void HttpFacebookFacility::logIn(
    const std::vector<std::string>& permissions,
    std::function<void(std::optional<std::string>, std::optional<FacebookLoginResult>)> done) {
    std::weak_ptr<int> alive = m_alive;
    m_prompt([this, alive, permissions, done](std::optional<FacebookCredentials> credentials) {
        if (alive.expired())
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
                if (alive.expired())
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
                if (alive.expired())
                    return;
                if (exchange.statusCode() == 401)
                    return done(std::string("The Facebook account or password is wrong"), std::nullopt);
                done(exchange.error.value_or("Facebook is not reachable"), std::nullopt);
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
    std::weak_ptr<int> alive = m_alive;
    m_connector->send(
        std::move(*request),
        [alive, done](const HttpExchange& exchange) {
            if (alive.expired())
                return;
            auto parsed = json::parse(exchange.data ? exchange.data->toStdString() : std::string());
            if (!parsed.ok() || !parsed->is_object())
                return done(std::string("The Facebook Graph answer is not readable"), std::nullopt);
            done(std::nullopt, *parsed);
        },
        [alive, done](const HttpExchange& exchange) {
            if (!alive.expired())
                done(exchange.error.value_or("The Facebook Graph refused the request"), std::nullopt);
        });
}

} // namespace ostrel
