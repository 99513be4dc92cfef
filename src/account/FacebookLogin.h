#pragma once

#include "account/IdentityError.h"
#include "account/ProfileUser.h"
#include "foundation/LifetimeGuard.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class IdentityService;

/// What a completed Facebook log-in hands back.
struct FacebookLoginResult {
    std::string accessToken;
    std::vector<std::string> grantedPermissions;
    bool cancelled = false;
};

/// The Facebook user data the Graph request returns.
struct FacebookUserData {
    std::string email;
    std::optional<std::string> id;
    std::optional<std::string> name;
};

/// The Facebook log-in and Graph facility: the platform's dialog and the HTTP behind it.
class FacebookFacility {
public:
    virtual ~FacebookFacility() = default;
    virtual void logOutIfSignedIn() = 0;
    /// An error text, or a result (possibly cancelled).
    virtual void
    logIn(const std::vector<std::string>& permissions,
          std::function<void(std::optional<std::string> error, std::optional<FacebookLoginResult>)> done) = 0;
    virtual void
    graph(const std::string& path, const std::string& accessToken,
          std::function<void(std::optional<std::string> error, std::optional<Json> result)> done) = 0;
};

/// The screen that runs a Facebook log-in: confirms a sign-up and learns whether the viewer must
/// register first.
class FacebookSignUpHandler {
public:
    virtual ~FacebookSignUpHandler() = default;
    /// Confirms the sign-up for the address; answers an error when the viewer declines.
    virtual void presentFacebookSignUp(const std::string& linkedEmail,
                                       std::function<void(std::optional<IdentityError>)> done) = 0;
    virtual void setMustRegisterUser(bool mustRegister) = 0;
};

/// Signs in, or registers, a profile account with a Facebook account: the Facebook log-in, the
/// e-mail from the Graph, then the identity service, switching between sign-in and registration
/// once when the service says the other is needed.
class FacebookLoginService {
public:
    FacebookLoginService(IdentityService& identity, FacebookFacility& facility,
                         FacebookSignUpHandler* handler, bool performRegistrationWithLogin);
    ~FacebookLoginService();

    void logIn(IdentityCompletion<ProfileUser> done);
    void signUp(IdentityCompletion<ProfileUser> done) { logIn(std::move(done)); }
    bool performRegistrationWithLogin() const { return m_register; }
    /// The screen has gone: a flow still in flight goes on without asking it.
    void forgetHandler() { m_handler = nullptr; }

    static std::string graphPath(const std::vector<std::string>& granted);

private:
    struct Attempt {
        bool registration;
        bool secondChance;
        std::int64_t switchCode;
    };
    void attempt(const std::string& token, const FacebookUserData& user, Attempt how,
                 std::optional<IdentityError> firstError, IdentityCompletion<ProfileUser> done);
    void confirmSignUp(const FacebookUserData& user, std::function<void(std::optional<IdentityError>)> done);

    IdentityService& m_identity;
    FacebookFacility& m_facility;
    FacebookSignUpHandler* m_handler;
    bool m_register;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
