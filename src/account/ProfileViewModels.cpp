#include "account/ProfileViewModels.h"

#include "account/AuthenticationManager.h"
#include "account/IdentityService.h"
#include "foundation/Log.h"

#include <QPointer>

namespace ostrel {

ProfileViewModel::ProfileViewModel(IdentityService& identity, AuthenticationManager& manager,
                                   FacebookFacility* facebook, FacebookSignUpHandler* signUpHandler,
                                   bool registration, QObject* parent)
    : QObject(parent)
    , m_identity(identity)
    , m_manager(manager)
    , m_registration(registration) {
    if (facebook)
        m_facebook = std::make_shared<FacebookLoginService>(identity, *facebook, signUpHandler, registration);
}

ProfileViewModel::~ProfileViewModel() {
    // The sign-up handler is the screen that owned this view model.
    if (m_facebook)
        m_facebook->forgetHandler();
}

QString ProfileViewModel::failureMessage() const {
    return m_error ? QString::fromStdString(m_error->message()) : QString();
}

void ProfileViewModel::setState(State state) {
    m_state = state;
    emit stateChanged();
}

IdentityCompletion<ProfileUser> ProfileViewModel::handler(const std::string& email) {
    setState(State::working);
    QPointer<ProfileViewModel> self(this);
    AuthenticationManager* manager = &m_manager;
    const bool registration = m_registration;
    return [self, manager, registration, email](IdentityResult<ProfileUser> result) {
        if (result.ok()) {
            manager->loginToIDM(result.value());
            if (!self)
                return;
            self->m_user = result.value();
            self->m_error.reset();
            self->setState(State::signedIn);
            emit self->didAuthenticateUser();
            return;
        }
        const IdentityError& error = result.error();
        if (registration)
            LOG_DEBUG("Registration failed with error: " + error.describe());
        if (!self)
            return;
        self->m_error = error;
        self->setState(State::failed);
        emit self->didFailAuthenticateUser(QString::fromStdString(error.email().value_or(email)));
    };
}

void ProfileViewModel::continueWithFacebook() {
    if (!m_facebook) {
        LOG_ERROR("No Facebook log-in on this device");
        return;
    }
    // The flow keeps the log-in service until it answers, so a sign-in finished after the screen
    // has gone still reaches the authentication manager.
    IdentityCompletion<ProfileUser> done = handler(std::string());
    auto keepsService = [service = m_facebook, done](IdentityResult<ProfileUser> result) { done(result); };
    if (m_registration)
        m_facebook->signUp(keepsService);
    else
        m_facebook->logIn(keepsService);
}

ProfileSignInViewModel::ProfileSignInViewModel(IdentityService& identity, AuthenticationManager& manager,
                                               FacebookFacility* facebook,
                                               FacebookSignUpHandler* signUpHandler, QObject* parent)
    : ProfileViewModel(identity, manager, facebook, signUpHandler, false, parent) {}

void ProfileSignInViewModel::signIn(const QString& email, const QString& password) {
    const std::string address = email.toStdString();
    m_identity.signIn(address, password.toStdString(), handler(address));
}

ProfileRegistrationViewModel::ProfileRegistrationViewModel(IdentityService& identity,
                                                           AuthenticationManager& manager,
                                                           FacebookFacility* facebook,
                                                           FacebookSignUpHandler* signUpHandler,
                                                           QObject* parent)
    : ProfileViewModel(identity, manager, facebook, signUpHandler, true, parent) {}

void ProfileRegistrationViewModel::registerAccount(const QString& email, const QString& password) {
    const std::string address = email.toStdString();
    m_identity.registerAndSignIn(address, password.toStdString(), handler(address));
}

} // namespace ostrel
