#include "account/FacebookLogin.h"

#include "account/IdentityService.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

IdentityError facebookError(FacebookLoginError::Kind kind, std::string text = {}) {
    // These failures carry no message of their own: the type's text stands.
    return IdentityError::facebookFailure(IdentityErrorType::other, FacebookLoginError{kind, std::move(text)},
                                          rawValue(IdentityErrorType::other));
}

bool granted(const std::vector<std::string>& permissions, const std::string& name) {
    return std::find(permissions.begin(), permissions.end(), name) != permissions.end();
}

} // namespace

FacebookLoginService::FacebookLoginService(IdentityService& identity, FacebookFacility& facility,
                                           FacebookSignUpHandler* handler, bool performRegistrationWithLogin)
    : m_identity(identity)
    , m_facility(facility)
    , m_handler(handler)
    , m_register(performRegistrationWithLogin) {}

FacebookLoginService::~FacebookLoginService() = default;

std::string FacebookLoginService::graphPath(const std::vector<std::string>& permissions) {
    std::vector<std::string> fields;
    if (granted(permissions, "email"))
        fields.push_back("email");
    if (granted(permissions, "public_profile")) {
        fields.push_back("id");
        fields.push_back("name");
    }
    std::string path = "me?fields=";
    for (size_t i = 0; i < fields.size(); ++i)
        path += (i ? "," : "") + fields[i];
    return path;
}

void FacebookLoginService::logIn(IdentityCompletion<ProfileUser> done) {
    const LifetimeGuard::Token alive = m_lifetime.token();
    // The service is no QObject: `alive` ties the call to it.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive, done] {
        if (!alive.alive())
            return;
        m_facility.logOutIfSignedIn();
        m_facility.logIn({"email", "public_profile"}, [this, alive,
                                                       done](std::optional<std::string> error,
                                                             std::optional<FacebookLoginResult> result) {
            if (!alive.alive())
                return;
            if (error)
                return done(facebookError(FacebookLoginError::Kind::error, *error));
            if (result && result->cancelled)
                return done(facebookError(FacebookLoginError::Kind::accessDeclined));
            if (!result || !granted(result->grantedPermissions, "email"))
                return done(facebookError(FacebookLoginError::Kind::emailDeclined));
            const FacebookLoginResult login = *result;
            m_facility.graph(
                graphPath(login.grantedPermissions), login.accessToken,
                [this, alive, done, login](std::optional<std::string> graphError, std::optional<Json> data) {
                    if (!alive.alive())
                        return;
                    if (graphError)
                        return done(facebookError(FacebookLoginError::Kind::error, *graphError));
                    auto email = data ? json::string(*data, "email") : std::nullopt;
                    if (!email)
                        return done(facebookError(FacebookLoginError::Kind::emailDeclined));
                    const FacebookUserData user{*email, json::string(*data, "id"),
                                                json::string(*data, "name")};
                    if (!m_register)
                        return attempt(login.accessToken, user, {false, true, 404}, std::nullopt, done);
                    confirmSignUp(user, [this, login, user, done](std::optional<IdentityError> declined) {
                        if (declined)
                            return done(*declined);
                        attempt(login.accessToken, user, {true, true, 403}, std::nullopt, done);
                    });
                });
        });
    });
}

void FacebookLoginService::confirmSignUp(const FacebookUserData& user,
                                         std::function<void(std::optional<IdentityError>)> done) {
    if (!m_handler)
        return done(std::nullopt);
    m_handler->presentFacebookSignUp(user.email, std::move(done));
}

void FacebookLoginService::attempt(const std::string& token, const FacebookUserData& user, Attempt how,
                                   std::optional<IdentityError> firstError,
                                   IdentityCompletion<ProfileUser> done) {
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_identity.signInWithFacebook(token, how.registration, [=, this](IdentityResult<ProfileUser> result) {
        if (!alive.alive())
            return;
        if (result.ok())
            return done(result);
        IdentityError error = result.error();
        error.setEmail(user.email);
        if (!how.secondChance || error.code() != how.switchCode) {
            // A registration that met "already registered" and then failed to sign in reports the first
            // error.
            IdentityError reported = firstError && firstError->code() == 403 ? *firstError : error;
            reported.setEmail(user.email);
            return done(reported);
        }
        if (m_handler)
            m_handler->setMustRegisterUser(!how.registration);
        if (how.registration)
            return attempt(token, user, {false, false, 404}, error, done);
        confirmSignUp(user, [=, this](std::optional<IdentityError> declined) {
            if (declined) {
                IdentityError reported = *declined;
                reported.setEmail(user.email);
                return done(reported);
            }
            attempt(token, user, {true, false, 403}, error, done);
        });
    });
}

} // namespace ostrel
