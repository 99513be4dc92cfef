#pragma once

#include "account/FacebookLogin.h"
#include "foundation/LifetimeGuard.h"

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
    /// Shows the log-in page at the address and answers the address it handed back to
    /// (`redirect_uri` with the token or the error in its query), or none when the viewer closed it.
    using PagePrompt =
        std::function<void(const std::string& pageUrl, std::function<void(std::optional<std::string>)> done)>;
    /// `baseUrl` ends with "/": "login" and "graph/..." are resolved against it.
    HttpFacebookFacility(std::string baseUrl, Prompt prompt);
    /// The log-in runs on the service's own page ("dialog"), which hands back to `redirectUri`.
    static std::unique_ptr<HttpFacebookFacility> withLoginPage(std::string baseUrl, std::string redirectUri,
                                                               PagePrompt prompt);
    ~HttpFacebookFacility() override;

    void logOutIfSignedIn() override { m_token.reset(); }
    void
    logIn(const std::vector<std::string>& permissions,
          std::function<void(std::optional<std::string>, std::optional<FacebookLoginResult>)> done) override;
    void graph(const std::string& path, const std::string& accessToken,
               std::function<void(std::optional<std::string>, std::optional<Json>)> done) override;

    /// The token and the granted permissions in a page's answer; none for a refusal or rubbish.
    static std::optional<FacebookLoginResult> resultFromRedirect(const std::string& redirectUrl);

private:
    void
    logInOnPage(std::function<void(std::optional<std::string>, std::optional<FacebookLoginResult>)> done);

    std::string m_base;
    Prompt m_prompt;
    std::string m_redirectUri;
    PagePrompt m_pagePrompt;
    std::unique_ptr<ApiConnector> m_connector;
    std::optional<std::string> m_token;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
