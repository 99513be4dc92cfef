#pragma once

#include "account/IdentityError.h"
#include "account/IdentityRecords.h"
#include "account/ProfileUser.h"
#include "foundation/LifetimeGuard.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class ApiConnector;
class ErrorReporter;
struct HttpRequest;

/// Where the identity service lives, read anew for every request.
struct IdentitySettings {
    std::string amUrl;    // open_am_url: authentication and sessions
    std::string amRealm;  // open_am_realm: a path segment, inserted as it is
    std::string idmUrl;   // open_idm_url: self-registration
    std::string igUrl;    // open_ig_url: Facebook validation and user info
    std::string clientId; // open_am_client_id, open_am_client_secret, open_am_nonce
    std::string clientSecret;
    std::string nonce;
    /// The credential that admits the app to self-registration; registration fails without it.
    std::optional<std::string> registrationCredential;
    std::optional<int> version; // open_idm_version
};

/// The client of the profile identity service. Every operation answers exactly once on the GUI
/// thread, unless the service has been destroyed by then. The composite flows reach the single
/// requests through the virtual operations, so a test double of one step changes the flows.
class IdentityService {
public:
    using SettingsSource = std::function<IdentitySettings()>;
    IdentityService(SettingsSource settings, const ErrorReporter* reporter = nullptr);
    virtual ~IdentityService();

    /// Rebuilds the connector from the current settings; requests in flight finish on the old one.
    void reconfigure();

    virtual void registerAccount(const std::string& email, const std::string& password,
                                 IdentityCompletion<IdentityRegisterResponse> done);
    virtual void validateFacebook(const std::string& accessToken, bool registration,
                                  IdentityCompletion<IdentityAuthenticationResponse> done);
    virtual void authenticate(const std::string& username, const std::string& password,
                              IdentityCompletion<IdentityAuthenticationResponse> done);
    virtual void getUser(const std::string& token, SignInType type, IdentityCompletion<ProfileUser> done);
    virtual void registerAndSignIn(const std::string& email, const std::string& password,
                                   IdentityCompletion<ProfileUser> done);
    virtual void signInWithFacebook(const std::string& facebookToken, bool registration,
                                    IdentityCompletion<ProfileUser> done);
    virtual void signIn(const std::string& email, const std::string& password,
                        IdentityCompletion<ProfileUser> done);
    virtual void refresh(const ProfileUser& user, IdentityCompletion<ProfileUser> done);
    virtual void requestActivationCode(IdentityCompletion<IdentityActivationCodeResponse> done);
    virtual void requestAccessToken(const std::string& deviceCode,
                                    IdentityCompletion<IdentityTokenResponse> done);
    virtual void logout(const std::string& token, IdentityCompletion<IdentitySignoutResponse> done);
    void validate(const std::string& tokenId, IdentityCompletion<IdentityValidateUserResponse> done);
    void getUserInfo(const std::string& token, IdentityCompletion<IdentityUserInfoResponse> done);
    /// Spends one of the account's pass episodes on the guid (the service spends a guid once) and
    /// answers with the account as it now stands.
    virtual void recordEpisode(const std::string& token, const std::string& guid,
                               IdentityCompletion<IdentityUserInfoResponse> done);

    /// A header value that would split the request (CR, LF or NUL); a tab is fine.
    static bool isUnsafeHeaderValue(const std::string& value);
    /// A path segment or query value with the delimiters "/", "?", "#", "&", "=", "+" and "%" encoded.
    static std::string encodeDelimiters(const std::string& text);

private:
    struct Call;
    template <typename T>
    void execute(const Call& call, IdentityErrorType defaultError, IdentityErrorType buildFailure,
                 std::function<std::optional<T>(const Json&)> decode, IdentityCompletion<T> done);

    SettingsSource m_settings;
    const ErrorReporter* m_reporter;
    std::shared_ptr<ApiConnector> m_connector;
    std::vector<std::shared_ptr<ApiConnector>> m_retired;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
