/*
 * Runs the sign-in form. signIn checks both fields, arms a timeout and hands the request to the
 * view model; signInWithFacebook goes straight to the view model. A timeout only puts a screen
 * over the form, so the answer can still arrive, and both answer methods go through
 * afterTimeoutScreen to remove that screen before acting. m_signInType keeps the way last tried,
 * for analytics and for the retry.
 */
#include "ProfileSignInController.h"

#include "ProfileErrorController.h"
#include "ProfileFlow.h"
#include "ProfileRegistrationController.h"
#include "ProfileScreens.h"
#include "account/IdentityError.h"
#include "account/ProfileViewModels.h"
#include "analytics/AnalyticsTracker.h"
#include "platform/UrlOpener.h"

#include <QTimer>

#include <iostream>

namespace ostrel {

using analytics::MixpanelValue;

ProfileSignInController::ProfileSignInController(ProfileScreens& screens, ProfileFlowContext context,
                                                 bool tokenExpiry, bool valueProp, QObject* parent)
    : ProfileForm(screens, std::move(context), parent)
    , m_tokenExpiry(tokenExpiry)
    , m_valueProp(valueProp) {}

ProfileSignInController::~ProfileSignInController() = default;

// signIn casts viewModel() to this class without a run-time check, so the two must stay in step.
ProfileViewModel* ProfileSignInController::makeViewModel(FacebookFacility* facebook) {
    const ProfileServices& s = m_screens.services();
    return new ProfileSignInViewModel(*s.identity, *s.manager, facebook, this, this);
}

bool ProfileSignInController::offersResetPassword() const {
    return m_screens.settings().resetPassword.has_value();
}

void ProfileSignInController::load() {
    tracker().profile().trackSignInPage(show(), season(), authType(), origin());
    // The address of the last sign-in is offered again, and checked at once.
    const auto& stored = m_screens.services().identityEmail;
    // The provider may be unset, and a stored address of spaces only counts as none. A valid
    // stored address enables the button before any password is typed, because endEditing looks at
    // the address alone.
    if (auto email = stored ? stored() : std::nullopt; email && !email->trimmed().isEmpty()) {
        setEmail(email->trimmed());
        endEditing(QStringLiteral("email"));
    }
}

void ProfileSignInController::willAppear() {
    ProfileForm::willAppear();
    setLinkPressed(false);
}

// Clearing m_mustRegisterUser makes trackAuthenticationSuccess count the result as a sign-in and
// not as a registration.
void ProfileSignInController::setSignInType(SignInType type) {
    m_signInType = type;
    m_mustRegisterUser = false;
}

void ProfileSignInController::stopTimer() {
    m_timerRunning = false;
    m_signInTimer.reset();
}

// Sends two events for each error: the form error with its own kind, then an authentication
// failure that names the credentials error whatever the kind was.
void ProfileSignInController::trackFormError(MixpanelValue kind) {
    analytics::AnalyticsTracker& events = tracker();
    const std::optional<QString> typed = email().isEmpty() ? std::nullopt : std::optional<QString>(email());
    events.profile().trackOpenIDMFormError(kind, MixpanelValue::SignIn, typed);
    // A field can fail its check before any sign-in has been tried, when no type is set yet;
    // e-mail is assumed then.
    events.profile().trackOstrelAuthenticationFailure(
        MixpanelValue::OpenIDMCredentialsError, show(), season(), authType(),
        analytics::SignInType(int(m_signInType.value_or(SignInType::email))));
}

void ProfileSignInController::showEmailError() {
    m_validEmail = false;
    setEmailErrorLine(QStringLiteral("OpenIDM-Email-Registration-Error"));
    setEmailLook(true);
    trackFormError(MixpanelValue::OpenIDMEmailError);
}

void ProfileSignInController::showPasswordError(const QString& key) {
    m_validPassword = false;
    setPasswordErrorLine(key);
    setPasswordLook(true);
    trackFormError(MixpanelValue::OpenIDMPasswordError);
}

// An empty or blank field shows no error while editing and leaves the button enabled; signIn is
// where a missing address is refused.
void ProfileSignInController::validateEmailField() {
    if (email().trimmed().isEmpty()) {
        m_validEmail = true;
        setEmailErrorLine(std::nullopt);
        setEmailLook(false);
        return;
    }
    if (!profileform::validEmail(email()))
        return showEmailError();
    m_validEmail = true;
    setEmailErrorLine(std::nullopt);
    setEmailLook(false);
}

// Looks at the length only. The fuller check waits for signIn, so a password can pass here and
// still be refused on submit.
void ProfileSignInController::validatePasswordField() {
    if (!profileform::passwordLengthAcceptable(password()))
        return showPasswordError(QStringLiteral("Open-IDM-Password-Error"));
    m_validPassword = true;
    setPasswordErrorLine(std::nullopt);
    setPasswordLook(false);
}

void ProfileSignInController::endEditing(const QString& field) {
    if (field == QLatin1String("password"))
        validatePasswordField();
    else
        validateEmailField();
    // The button follows the address alone; submitting still checks the password.
    setSubmitEnabled(m_validEmail);
}

void ProfileSignInController::signIn() {
    // Set before the checks because the error paths report m_signInType; after a Facebook attempt
    // they would otherwise name Facebook.
    setSignInType(SignInType::email);
    clearFieldErrors();
    // The request uses the address returned by the check, not the raw text of the field.
    const std::optional<QString> address = profileform::validEmail(email());
    if (!address)
        return showEmailError();
    // An empty field is passed as no password at all. If a failed check gives no reason, the line
    // for a password that is too short is used.
    const PasswordCheck check =
        profileform::checkPassword(password().isEmpty() ? std::nullopt : std::optional<QString>(password()));
    if (!check.valid)
        return showPasswordError(description(check.error.value_or(ValidPasswordError::tooShort)));
    // A second submit replaces the first attempt's timer, which must not fire after this one.
    stopTimer();
    // Armed before the request, since either answer stops the timer. Armed afterwards, it could
    // put up a timeout for a request already answered.
    m_timerRunning = true;
    m_signInTimer = m_screens.services().clock->after(m_screens.services().signInTimeoutMs, this,
                                                      [this] { handleLoginTimeout(); });
    static_cast<ProfileSignInViewModel*>(viewModel())->signIn(*address, password());
}

void ProfileSignInController::signInWithFacebook() {
    setSignInType(SignInType::facebook);
    viewModel()->continueWithFacebook();
}

// Only signIn arms the timer, which is why the type reported is fixed to e-mail. The request
// itself is not cancelled here.
void ProfileSignInController::handleLoginTimeout() {
    m_timerRunning = false;
    tracker().profile().trackIDMSignInTimeout(analytics::SignInType::email);
    if (flow())
        m_timeoutScreen = m_screens.presentError(*flow(), nullptr, std::nullopt, false);
}

// Runs the handler at once unless the timeout screen is still in the flow. With the default limit
// of 20000 ms, an answer after 12 s is handled directly, while one after 25 s first closes the
// timeout screen, if the viewer has not already done so.
void ProfileSignInController::afterTimeoutScreen(std::function<void()> handle) {
    // A late answer closes the timeout screen first and is then handled as any other.
    if (m_timeoutScreen && flow() && flow()->contains(m_timeoutScreen)) {
        m_timeoutScreen->dismiss(m_afterTimeout.bind(std::move(handle)));
        m_timeoutScreen.clear();
        return;
    }
    handle();
}

void ProfileSignInController::didAuthenticateUser(const ProfileUser& user) {
    stopTimer();
    // The user is captured by value because the handler may run after this call has returned, when
    // the reference could be dangling.
    afterTimeoutScreen([this, user] {
        if (const auto& store = m_screens.services().setIdentityEmail)
            store(QString::fromStdString(user.email));
        trackAuthenticationSuccess(user, m_mustRegisterUser);
        // Comes last because without a bridge it closes the whole flow, this screen included.
        showBridgeScreenIfNeeded(false);
    });
}

void ProfileSignInController::didFailAuthenticateUser(const IdentityError& error, const QString& email) {
    stopTimer();
    // Logged outside the handler, so the record does not wait for a timeout screen to close.
    logFailure(error);
    // Copies of the error and the address are kept, as for the user above, in case the handler
    // runs later.
    afterTimeoutScreen([this, error, email] {
        analytics::AnalyticsTracker& events = tracker();
        const auto type = analytics::SignInType(int(m_signInType.value_or(SignInType::email)));
        const std::optional<int> code =
            error.code() ? std::optional<int>(static_cast<int>(*error.code())) : std::nullopt;
        switch (error.reason()) {
        case IdentityErrorReason::emailNotUnique:
            showEmailAlreadyUsedAlert();
            events.profile().trackSignInError(
                analytics::wire(analytics::rawValue(MixpanelValue::OpenIDMDuplicateEmailError)), code, type,
                email);
            break;
        case IdentityErrorReason::unauthorized:
            // Both fields are marked but only one line of text is shown, as the refusal does not
            // say which of them was wrong. m_validEmail is left alone, so this refusal does not
            // disable the button.
            setEmailErrorLine(QStringLiteral("Open-IDM-Error-Incorrect-Credentials"));
            setEmailLook(true);
            setPasswordErrorLine(std::nullopt);
            setPasswordLook(true);
            trackFormError(MixpanelValue::OpenIDMCredentialsError);
            break;
        default:
            showTwoButtonError(error);
            events.profile().trackSignInError(QString::fromStdString(error.message()), code, type, email);
            break;
        }
    });
}

// Goes through signIn again, so the retry uses the current field contents and gets a fresh timer.
void ProfileSignInController::errorButtonTwo(ProfileErrorController&) {
    if (m_signInType == SignInType::email)
        signIn();
    else if (m_signInType == SignInType::facebook)
        signInWithFacebook();
}

// Without a reset page in the settings or a URL opener, the tap has no visible effect.
void ProfileSignInController::tapForgotPassword() {
    std::cout << "Tapped Forgot Password" << std::endl;
    const std::optional<QUrl> page = m_screens.settings().resetPassword;
    UrlOpener* opener = m_screens.services().urlOpener;
    if (!page || !opener)
        return;
    m_resetLinkPressed = true;
    changed();
    (void)opener->open(*page);
    // The link looks pressed until the page has been handed over, then normal again.
    QTimer::singleShot(0, this, [this] {
        m_resetLinkPressed = false;
        changed();
    });
}

void ProfileSignInController::openRegistration() {
    if (flow())
        m_screens.presentRegistration(*flow(), flowContext());
}

void ProfileSignInController::tapSignUp() {
    // Looked up before anything is dismissed, while this screen still has its place in the flow.
    const bool registrationBeneath =
        flow() && qobject_cast<ProfileRegistrationController*>(flow()->presenterOf(this));
    if (!m_tokenExpiry && m_valueProp) {
        // The value proposition had opened this screen in its place: registration takes it.
        QPointer<ProfileFlow> shownIn = flow();
        // Everything the completion needs is copied out first, because it runs after this screen
        // has been dismissed and must not touch it. The QPointer turns null if the flow goes as
        // well, and then no registration opens.
        const ProfileFlowContext context = flowContext();
        ProfileScreens* screens = &m_screens;
        dismiss([shownIn, context, screens] {
            if (shownIn)
                screens->presentRegistration(*shownIn, context);
        });
    } else if (!m_tokenExpiry && registrationBeneath) {
        // Opened from the registration screen's sign-in link: going back uncovers it.
        dismiss();
    } else {
        // Opened for an expired session, or anywhere else: registration over this screen.
        openRegistration();
    }
    setLinkPressed(true);
}

// This differs from the registration screen, whose close reports a cancelled sign-in once it has
// been dismissed.
void ProfileSignInController::close() {
    // Closing tells the starter nothing.
    dismiss();
}

} // namespace ostrel
