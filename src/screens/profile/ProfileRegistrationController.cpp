/*
 * Runs the sign-up form. Field checks and the terms box decide whether the button is enabled,
 * registerAccount checks both fields again and hands the request to the view model, and the answer
 * comes back through didAuthenticateUser or didFailAuthenticateUser. An e-mail request sets
 * m_requestInFlight and hideActivityIndicator clears it, so both answers call that first.
 * m_registrationType keeps the way last tried, for reporting a failure and for repeating it from
 * the error screen.
 */
#include "ProfileRegistrationController.h"

#include "ProfileErrorController.h"
#include "ProfileFlow.h"
#include "ProfileScreens.h"
#include "ProfileSignInController.h"
#include "account/IdentityError.h"
#include "account/ProfileViewModels.h"
#include "analytics/AnalyticsTracker.h"
#include "foundation/Text.h"
#include "platform/UrlOpener.h"

#include <QGuiApplication>

namespace ostrel {

using analytics::MixpanelValue;

ProfileRegistrationController::ProfileRegistrationController(ProfileScreens& screens,
                                                             ProfileFlowContext context, QObject* parent)
    : ProfileForm(screens, std::move(context), parent) {
    // This flag reaches trackAuthenticationSuccess as isRegistration, so a success on this screen
    // is counted as a registration and not only as a sign-in.
    m_mustRegisterUser = true;
    // Back from the background, the legal links look as they did before one was tapped.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && m_pressedLegal) {
            m_pressedLegal.reset();
            changed();
        }
    });
}

ProfileRegistrationController::~ProfileRegistrationController() = default;

// registerAccount casts viewModel() to this class with static_cast, which checks nothing at run
// time, so the type made here and the cast there must change together. The identity service and
// the manager are dereferenced, so both must be set in the services.
ProfileViewModel* ProfileRegistrationController::makeViewModel(FacebookFacility* facebook) {
    const ProfileServices& s = m_screens.services();
    return new ProfileRegistrationViewModel(*s.identity, *s.manager, facebook, this, this);
}

// Built anew on each read from the current settings, with the pressed link passed in so that its
// run can be drawn differently. Code that changes m_pressedLegal while the page shows has to call
// changed(), or the page keeps the old runs.
QVariantList ProfileRegistrationController::legalRuns() const {
    const ProfileSettings s = m_screens.settings();
    return LegalText::fromStrings(s.termsConditions, s.privacyPolicy, s.videoServices)
        .runList(m_pressedLegal);
}

void ProfileRegistrationController::load() {
    setupView();
}

// Puts the form back to its starting state, on load and again from the error screen's first
// button. Each call also tracks a page view, so returning from an error that way counts as another
// one.
void ProfileRegistrationController::setupView() {
    setSubmitEnabled(false);
    // The box is drawn unticked and is unticked: the next tap ticks it.
    m_boxChecked = false;
    clearFieldErrors();
    hideActivityIndicator();
    tracker().profile().trackRegistrationPage(show(), season(), authType(), origin());
}

// Also runs when a covering screen goes away, so a link left looking pressed by an earlier tap is
// back to normal when the viewer returns.
void ProfileRegistrationController::willAppear() {
    ProfileForm::willAppear();
    m_pressedLegal.reset();
    setLinkPressed(false);
}

void ProfileRegistrationController::setRegistrationType(SignInType type) {
    m_registrationType = type;
    m_mustRegisterUser = true;
}

// Marks the address as wrong and reports it. The typed text goes to analytics only; it is nullopt
// when nothing was entered.
void ProfileRegistrationController::showEmailError(const std::optional<QString>& typed) {
    m_validEmail = false;
    setEmailErrorLine(QStringLiteral("OpenIDM-Email-Registration-Error"));
    setEmailLook(true);
    tracker().profile().trackOpenIDMFormError(MixpanelValue::OpenIDMEmailError,
                                              MixpanelValue::OpenIDMRegistration, typed);
}

// Without a reason the general password line is shown. That is the case for an empty password on
// submit and for a password the identity service refused.
void ProfileRegistrationController::showPasswordError(std::optional<ValidPasswordError> reason) {
    m_validPassword = false;
    setPasswordErrorLine(reason ? description(*reason) : QStringLiteral("Open-IDM-Password-Error"));
    setPasswordLook(true);
    tracker().profile().trackOpenIDMFormError(MixpanelValue::OpenIDMPasswordError,
                                              MixpanelValue::OpenIDMRegistration);
}

// An empty field counts as valid here, so leaving it untouched shows no error. As a result, two
// empty fields and a ticked box enable the button, and it is registerAccount that then asks for
// the address.
void ProfileRegistrationController::validateEmailField() {
    const QString trimmed = email().trimmed();
    if (trimmed.isEmpty() || profileform::validEmail(trimmed)) {
        m_validEmail = true;
        setEmailErrorLine(std::nullopt);
        setEmailLook(false);
        return;
    }
    showEmailError(trimmed);
}

// Follows the same rule as the address: empty passes while editing and is refused on submit.
void ProfileRegistrationController::validatePasswordField() {
    if (password().isEmpty()) {
        m_validPassword = true;
        setPasswordErrorLine(std::nullopt);
        setPasswordLook(false);
        return;
    }
    const PasswordCheck check = profileform::checkPassword(password());
    if (!check.valid)
        return showPasswordError(check.error);
    m_validPassword = true;
    setPasswordErrorLine(std::nullopt);
    setPasswordLook(false);
}

// Must run after each change to one of these three flags, since the button does not follow them by
// itself.
void ProfileRegistrationController::updateSubmit() {
    setSubmitEnabled(m_validEmail && m_validPassword && m_boxChecked);
}

// Any name other than "password" is taken as the e-mail field.
void ProfileRegistrationController::endEditing(const QString& field) {
    if (field == QLatin1String("password"))
        validatePasswordField();
    else
        validateEmailField();
    updateSubmit();
}

// Both fields are checked again before the box flips, so the button is decided on the text as it
// stands now and not on the result of the last finished edit.
void ProfileRegistrationController::acceptTermsOfUse() {
    validateEmailField();
    validatePasswordField();
    m_boxChecked = !m_boxChecked;
    updateSubmit();
}

// Stops at the first problem, address before password, so one submit shows and tracks at most one
// field error. Each early return comes before m_requestInFlight is set; otherwise a rejected form
// would block the next tap.
void ProfileRegistrationController::registerAccount() {
    if (m_requestInFlight)
        return;
    clearFieldErrors();
    const std::optional<QString> trimmed = text::trimmedOrNil(email());
    if (!trimmed)
        return showEmailError(std::nullopt);
    // The address is checked and sent in lower case, without surrounding spaces.
    const QString address = trimmed->toLower();
    if (!profileform::validEmail(address))
        return showEmailError(address);
    if (password().isEmpty())
        return showPasswordError(std::nullopt);
    const PasswordCheck check = profileform::checkPassword(password());
    if (!check.valid)
        return showPasswordError(check.error);
    // The flag and the timer are set before the request goes out, because the answer clears them.
    // Set afterwards, they would outlast an answer that came back during the call, leaving the
    // form blocked and a spinner due with nothing to stop it.
    m_requestInFlight = true;
    m_spinnerTimer = m_screens.services().clock->after(m_screens.services().activityIndicatorDelayMs, this,
                                                       [this] { showActivityIndicator(); });
    setRegistrationType(SignInType::email);
    static_cast<ProfileRegistrationViewModel*>(viewModel())->registerAccount(address, password());
}

// Does nothing while an e-mail request is waiting for its answer.
void ProfileRegistrationController::registerWithFacebook() {
    if (m_requestInFlight)
        return;
    viewModel()->continueWithFacebook();
    setRegistrationType(SignInType::facebook);
}

void ProfileRegistrationController::showActivityIndicator() {
    setBusy(true);
}

// Ends the waiting state whether or not the spinner has shown. With the default delay of 500 ms,
// an answer after 200 ms cancels the timer and no spinner appears, while one after 700 ms removes
// a spinner shown for about 200 ms. The timer is null until the first request, and load already
// comes through here.
void ProfileRegistrationController::hideActivityIndicator() {
    m_requestInFlight = false;
    if (m_spinnerTimer)
        m_spinnerTimer->cancel();
    setBusy(false);
}

void ProfileRegistrationController::tapSignIn() {
    setLinkPressed(true);
    // The cast gives null when the presenter is some other screen, which then takes the ordinary
    // path below.
    auto* signIn = flow() ? qobject_cast<ProfileSignInController*>(flow()->presenterOf(this)) : nullptr;
    if (signIn && signIn->showingForTokenExpirationHandling()) {
        // Opened from the sign-in screen of an expired session: back to it.
        dismiss();
        return;
    }
    if (!flow())
        return;
    // Only the origin differs from this screen's own context, so the sign-in page is tracked as
    // reached from registration.
    ProfileFlowContext context = flowContext();
    context.origin = analytics::Referrer::Registration;
    m_screens.presentSignIn(*flow(), context);
    setLinkPressed(false);
}

void ProfileRegistrationController::openLegalLink(const QString& url) {
    const ProfileSettings s = m_screens.settings();
    const QUrl address(url);
    // Stays empty when the address is none of the three legal links in the settings, and in that
    // case nothing is opened below.
    m_pressedLegal =
        LegalText::fromStrings(s.termsConditions, s.privacyPolicy, s.videoServices).linkFor(address);
    changed();
    if (UrlOpener* opener = m_screens.services().urlOpener; opener && m_pressedLegal)
        (void)opener->open(address);
}

void ProfileRegistrationController::close() {
    // Only a weak reference waits for the dismissal to finish, so a starter that has gone by then
    // is simply not told.
    std::weak_ptr<ProfileFlowDelegate> starter = flowContext().delegate;
    dismiss([starter] {
        if (auto delegate = starter.lock(); delegate && delegate->didCancelSignIn)
            delegate->didCancelSignIn();
    });
}

void ProfileRegistrationController::didAuthenticateUser(const ProfileUser& user) {
    hideActivityIndicator();
    // With true this opens the bridge or the success screen over this one and does not close the
    // flow, so the steps below still run on a screen that is in place.
    showBridgeScreenIfNeeded(true);
    if (const auto& store = m_screens.services().setIdentityEmail)
        store(QString::fromStdString(user.email));
    trackAuthenticationSuccess(user, m_mustRegisterUser);
}

void ProfileRegistrationController::didFailAuthenticateUser(const IdentityError& error,
                                                            const QString& email) {
    hideActivityIndicator();
    analytics::AnalyticsTracker& events = tracker();
    const std::optional<int> code =
        error.code() ? std::optional<int>(static_cast<int>(*error.code())) : std::nullopt;
    // Converted by number, so the account and analytics enums must keep the same values in the
    // same order.
    const auto type = analytics::SignInType(int(m_registrationType.value_or(SignInType::email)));
    const std::optional<QString> address = email.isEmpty() ? std::nullopt : std::optional<QString>(email);
    switch (error.reason()) {
    case IdentityErrorReason::facebook:
        // Cancelling is the viewer's choice, so it brings no error screen and no failure event.
        // The break leaves the switch only, and the failure is still logged at the end.
        if (error.facebookReason() && error.facebookReason()->kind == FacebookLoginError::Kind::canceled)
            break;
        events.profile().trackFacebookRegistrationFailure(
            QString::fromStdString(error.facebookReason() ? error.facebookReason()->message()
                                                          : error.message()),
            code);
        showTwoButtonError(error);
        break;
    case IdentityErrorReason::passwordNotValid:
    case IdentityErrorReason::passwordToShort:
        // No registration error is tracked in this case, because showPasswordError sends a form
        // error of its own. The same goes for showEmailError below.
        showPasswordError(std::nullopt);
        break;
    case IdentityErrorReason::emailNotUnique:
        showEmailAlreadyUsedAlert();
        events.profile().trackRegistrationError(
            analytics::wire(analytics::rawValue(MixpanelValue::OpenIDMDuplicateEmailError)), code, type,
            address);
        break;
    case IdentityErrorReason::emailNotValid:
        showEmailError(address);
        break;
    default:
        showTwoButtonError(error);
        events.profile().trackRegistrationError(QString::fromStdString(error.message()), code, type, address);
        break;
    }
    logFailure(error);
}

void ProfileRegistrationController::errorButtonOne(ProfileErrorController&) {
    setupView();
}

// Repeats the last attempt from the start, checks included, with whatever the fields hold now. The
// failure has already cleared m_requestInFlight, so the retry is not turned away. With no type set
// yet, nothing happens.
void ProfileRegistrationController::errorButtonTwo(ProfileErrorController&) {
    if (m_registrationType == SignInType::email)
        registerAccount();
    else if (m_registrationType == SignInType::facebook)
        registerWithFacebook();
}

} // namespace ostrel
