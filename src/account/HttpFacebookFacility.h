#pragma once

#include "account/FacebookLogin.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ostrel {

class ApiConnector;

/// What the viewer typed into the Facebook dialog; none when they closed it.
struct FacebookCredentials {
    std::string email;
    std::string password;
    bool shareEmail = true;
};

/// The Facebook log-in over HTTP: a dialog asks for the account, the log-in service answers with
/// a signed access token, and the Graph answers with the account's e-mail, id and name.
class HttpFacebookFacility final : public FacebookFacility {
public:
    using Prompt = std::function<void(std::function<void(std::optional<FacebookCredentials>)>)>;
    /// `baseUrl` ends with "/": "login" and "graph/..." are resolved against it.
    HttpFacebookFacility(std::string baseUrl, Prompt prompt);
    ~HttpFacebookFacility() override;

    void logOutIfSignedIn() override { m_token.reset(); }
    void
    logIn(const std::vector<std::string>& permissions,
          std::function<void(std::optional<std::string>, std::optional<FacebookLoginResult>)> done) override;
    void graph(const std::string& path, const std::string& accessToken,
               std::function<void(std::optional<std::string>, std::optional<Json>)> done) override;

private:
    std::string m_base;
    Prompt m_prompt;
    std::unique_ptr<ApiConnector> m_connector;
    std::optional<std::string> m_token;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace ostrel
