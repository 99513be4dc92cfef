/*
 * Keeps the state the sign-in and registration forms share and routes each authentication result
 * to the screen that should handle it. The view model is made on first use, and its two signals go
 * to the current receiver: the form itself, or the Facebook sign-up screen once that has been
 * presented. willAppear gives the results back to the form when it is shown again. Changes to
 * error lines, looks and flags are announced through the one formChanged signal, while the email
 * has its own.
 */
#include "ProfileForm.h"

#include "ProfileScreens.h"
#include "account/IdentityError.h"
#include "account/ProfileViewModels.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "ui/text/Strings.h"

namespace ostrel {

namespace profileform {

std::optional<QString> validEmail(const QString& typed) {
    // No address is longer than 254 characters; a longer paste is refused before the pattern runs.
    constexpr qsizetype kLongestAddress = 254;
    auto trimmed = text::trimmedOrNil(typed);
    // The limit applies after trimming, so a 254-character address pasted with spaces around it
    // still passes the length test.
    if (!trimmed || trimmed->size() > kLongestAddress || !ValidEmail::make(*trimmed))
        return std::nullopt;
    return trimmed;
}

bool passwordLengthAcceptable(const QString& typed) {
    if (typed.isEmpty())
        return true;
    // QString::size counts UTF-16 units, which is not what a user sees as length: four emoji have
    // a size of at least 8 but count as 4 graphemes, and so fail.
    const int length = text::graphemeCount(typed);
    return length >= 5 && length <= 50;
}

PasswordCheck checkPassword(const std::optional<QString>& typed) {
    PasswordCheck check = validatePassword(typed);
    if (!check.valid)
        return check;
    // Dereferencing relies on validatePassword having turned down a missing password. Tab (0x09)
    // and line feed (0x0a) are refused here, as is 0x7f, while a space (0x20) passes.
    for (QChar c : *typed)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {false, ValidPasswordError::invalidCharacters};
    return check;
}

} // namespace profileform

ProfileForm::ProfileForm(ProfileScreens& screens, ProfileFlowContext context, QObject* parent)
    : ProfileScreen(screens, std::move(context), parent) {}

// Left to QObject's child clean-up, the view model would outlive m_facebook, because members are
// destroyed before the base class. Deleting null is harmless when no view model was ever made.
ProfileForm::~ProfileForm() {
    // The view model goes before the Facebook log-in it uses.
    delete static_cast<QObject*>(std::exchange(m_viewModel, nullptr));
}

void ProfileForm::setEmail(const QString& email) {
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
}

void ProfileForm::togglePasswordVisibility() {
    m_passwordHidden = !m_passwordHidden;
    changed();
}

void ProfileForm::fieldCleared(const QString& field) {
    // Any name other than "email" counts as the password. Only the look is reset; whether the
    // error line shows is left as it was.
    if (field == QLatin1String("email")) {
        setEmail({});
        setEmailLook(false);
    } else {
        m_password.clear();
        setPasswordLook(false);
    }
}

void ProfileForm::setEmailErrorLine(const std::optional<QString>& key) {
    m_emailErrorShown = key.has_value();
    // Hiding the line keeps its last text, so the shown flag alone tells whether the text applies.
    if (key)
        m_emailError = Strings::text(*key);
    changed();
}

void ProfileForm::setPasswordErrorLine(const std::optional<QString>& key) {
    m_passwordErrorShown = key.has_value();
    if (key)
        m_passwordError = Strings::text(*key);
    changed();
}

void ProfileForm::setEmailLook(bool error) {
    m_emailFieldError = error;
    changed();
}

void ProfileForm::setPasswordLook(bool error) {
    m_passwordFieldError = error;
    changed();
}

void ProfileForm::clearFieldErrors() {
    setEmailErrorLine(std::nullopt);
    setEmailLook(false);
    setPasswordErrorLine(std::nullopt);
    setPasswordLook(false);
}

void ProfileForm::setSubmitEnabled(bool enabled) {
    m_submitEnabled = enabled;
    changed();
}

void ProfileForm::setBusy(bool busy) {
    m_busy = busy;
    changed();
}

void ProfileForm::setLinkPressed(bool pressed) {
    m_linkPressed = pressed;
    changed();
}

void ProfileForm::logFailure(const IdentityError& error) {
    LOG_ERROR("Registration Error: " + error.caseNames() + " " + error.message());
}

// This cannot move to the constructor: makeViewModel is pure virtual and the derived form does not
// exist there yet. Without a Facebook service it receives null.
ProfileViewModel* ProfileForm::viewModel() {
    if (!m_viewModel) {
        if (m_screens.services().facebook) {
            // Once the form has gone, a page asked for answers that none was shown.
            m_facebook = m_screens.services().facebook(
                [this, alive = m_lifetime.token()](const QUrl& page,
                                                   std::function<void(std::optional<QUrl>)> done) {
                    // The token is tested first because flow() reads through the captured form,
                    // which may be gone.
                    if (!alive.alive() || !flow())
                        return done(std::nullopt);
                    m_screens.presentFacebookLoginPage(*flow(), page, std::move(done));
                });
        }
        m_viewModel = makeViewModel(m_facebook.get());
        m_receiver = this;
        m_receiverObject = this;
        connect(m_viewModel, &ProfileViewModel::didAuthenticateUser, this, [this] {
            // m_receiver is a raw pointer and cannot tell that its screen was deleted; the
            // QPointer beside it turns null then, and the result is dropped.
            if (m_receiver && m_receiverObject && m_viewModel->lastUser())
                m_receiver->didAuthenticateUser(*m_viewModel->lastUser());
        });
        connect(m_viewModel, &ProfileViewModel::didFailAuthenticateUser, this, [this](const QString& email) {
            if (m_receiver && m_receiverObject && m_viewModel->lastError())
                m_receiver->didFailAuthenticateUser(*m_viewModel->lastError(), email);
        });
    }
    return m_viewModel;
}

void ProfileForm::setViewModelDelegate(ProfileResultReceiver* receiver) {
    // Creating the view model makes the form the receiver, so it has to happen before the
    // assignment below or a later first call would overwrite the choice.
    viewModel();
    m_receiver = receiver;
    // A receiver that is not a QObject gives null here and would get no results.
    m_receiverObject = dynamic_cast<QObject*>(receiver);
}

void ProfileForm::willAppear() {
    // The form takes the results back whenever it is shown again, also after the Facebook
    // sign-up screen that lay over it has gone.
    setViewModelDelegate(this);
}

void ProfileForm::presentFacebookSignUp(const std::string& linkedEmail,
                                        std::function<void(std::optional<IdentityError>)> done) {
    // The caller waits on done, so it is answered with an error even when there is no flow to show
    // the screen in.
    if (!flow())
        return done(IdentityError(IdentityErrorType::other, std::nullopt, IdentityErrorReason::unknown));
    ProfileScreen* signUp = m_screens.presentFacebookSignUp(
        *flow(), flowContext(), QString::fromStdString(linkedEmail), std::move(done));
    // If no receiver comes back, the results keep going to the present one.
    if (auto* receiver = dynamic_cast<ProfileResultReceiver*>(signUp))
        setViewModelDelegate(receiver);
}

} // namespace ostrel
