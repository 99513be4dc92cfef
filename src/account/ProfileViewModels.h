#pragma once

#include "account/FacebookLogin.h"
#include "account/IdentityError.h"
#include "account/ProfileUser.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace ostrel {

class AuthenticationManager;
class IdentityService;

/// Behind the profile sign-in and registration screens: runs the e-mail or Facebook flow, makes a
/// signed-in user the app's profile user, and tells the screen. A result that arrives after the
/// screen has gone still reaches the authentication manager.
class ProfileViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged)
public:
    enum class State { idle, working, signedIn, failed };
    Q_ENUM(State)

    State state() const { return m_state; }
    QString failureMessage() const;
    const std::optional<IdentityError>& lastError() const { return m_error; }
    const std::optional<ProfileUser>& lastUser() const { return m_user; }

    /// Starts the Facebook flow (sign-in or registration, by the view model's kind).
    Q_INVOKABLE void continueWithFacebook();

signals:
    void stateChanged();
    void didAuthenticateUser();
    /// The error and the e-mail it concerns (the typed one, or the Facebook account's).
    void didFailAuthenticateUser(QString email);

protected:
    ProfileViewModel(IdentityService& identity, AuthenticationManager& manager, FacebookFacility* facebook,
                     FacebookSignUpHandler* signUpHandler, bool registration, QObject* parent);
    ~ProfileViewModel() override;
    /// The result handling: a success reaches the authentication manager even when the view
    /// model is gone by then; the screen is told only while the view model lives.
    IdentityCompletion<ProfileUser> handler(const std::string& email);

    IdentityService& m_identity;
    AuthenticationManager& m_manager;
    /// Shared with the flows in flight, which keep it until they have answered.
    std::shared_ptr<FacebookLoginService> m_facebook;
    bool m_registration;

private:
    void setState(State state);
    State m_state = State::idle;
    std::optional<IdentityError> m_error;
    std::optional<ProfileUser> m_user;
};

class ProfileSignInViewModel : public ProfileViewModel {
    Q_OBJECT
public:
    ProfileSignInViewModel(IdentityService& identity, AuthenticationManager& manager,
                           FacebookFacility* facebook = nullptr,
                           FacebookSignUpHandler* signUpHandler = nullptr, QObject* parent = nullptr);
    /// Texts go to the identity service unchanged; the screen validates them first.
    Q_INVOKABLE void signIn(const QString& email, const QString& password);
};

class ProfileRegistrationViewModel : public ProfileViewModel {
    Q_OBJECT
public:
    ProfileRegistrationViewModel(IdentityService& identity, AuthenticationManager& manager,
                                 FacebookFacility* facebook = nullptr,
                                 FacebookSignUpHandler* signUpHandler = nullptr, QObject* parent = nullptr);
    Q_INVOKABLE void registerAccount(const QString& email, const QString& password);
};

} // namespace ostrel
