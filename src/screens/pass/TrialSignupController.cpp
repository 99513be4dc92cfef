/*
 * Drives a trial sign-up from a typed address to its outcome. submit() checks the address, stores
 * it in the shared workflow and goes on to send(), at once if the terms were accepted before,
 * otherwise from the accept button of an alert. send() passes the request to the injected actions,
 * whose answer comes back through registered() or failed(). Those callbacks hold a lifetime token
 * and do nothing once the controller is gone, while m_left stops an answer from moving the step or
 * raising an alert after the viewer has left. resend() repeats the request without moving the
 * step.
 */
#include "screens/pass/TrialSignupController.h"

#include "foundation/Log.h"
#include "ui/text/Strings.h"

#include <QRegularExpression>

namespace ostrel {

namespace {

// The fallback is read as UTF-8 and may hold any character; the key is read as Latin-1, so keep it
// plain ASCII.
QString localized(const char* key, const char* fallback) {
    return Strings::text(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

/// An address as the service takes it: one "@", a dot in the domain, no spaces or controls.
bool isValidEmail(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[^@\s\x00-\x1f]+@[^@\s\x00-\x1f]+\.[^@\s\x00-\x1f]+$)"));
    // The length goes first, so an overlong text never reaches the pattern: 254 characters may
    // pass, 255 are refused.
    return text.size() <= 254 && pattern.match(text).hasMatch();
}

} // namespace

// Both wordings have one OK button with an empty handler, so dismissing the alert changes nothing
// in the controller.
Alert wexaErrorAlert(bool isClockDifference) {
    const QString ok = I18Strings::ok();
    if (isClockDifference)
        return Alert{
            localized("TrialSignup-Generic-Error-Alert-Title", "Something Went Wrong"),
            localized("TrialSignup-Time-Date-Error-Alert-Title",
                      "Your device's date and time look wrong. Set them to update automatically, then try "
                      "again."),
            {{ok, AlertAction::Role::normal, {}}}};
    return Alert{QString(),
                 localized("TrialSignup-Email-Verification-Error-Alert-Title",
                           "We couldn't send your activation link. Please try again in a moment."),
                 {{ok, AlertAction::Role::normal, {}}}};
}

TrialSignupController::TrialSignupController(std::shared_ptr<EpisodeTrialWorkflow> workflow,
                                             PassActions actions, QObject* parent)
    : QObject(parent)
    , m_workflow(std::move(workflow))
    , m_actions(std::move(actions)) {
    // Called through the member, because the parameter has been moved from by now.
    m_actions.signUpShown();
}

TrialSignupController::~TrialSignupController() = default;

// The address goes in after the text is looked up, so a translation may put "%@" wherever its
// grammar needs it. The property notifies with stepChanged: a binding reads the address again when
// the step moves, not when trialEmail() alone changes.
QString TrialSignupController::confirmationText() const {
    return localized("TrialSignupConfirmation-Description-Label-Text",
                     "Check %@ for your activation link. Your three episodes will only be available on your "
                     "devices.")
        .replace(QStringLiteral("%@"), m_actions.trialEmail());
}

// A plain flag, not a count: one setBusy(false) ends any number of setBusy(true) calls.
void TrialSignupController::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void TrialSignupController::submit(const QString& text) {
    const QString address = text.trimmed();
    if (!isValidEmail(address)) {
        m_emailError = true;
        // The error flag is announced before the focus request, so the field already shows its
        // error when it takes the focus.
        emit errorsChanged();
        emit emailRefused();
        return;
    }
    m_emailError = false;
    // Stored before the terms are asked, because send() reads the address from the workflow and
    // not from an argument.
    m_workflow->email = address;
    emit errorsChanged();
    // Acceptance lasts as long as this controller: a second address submitted after it is sent
    // without the question.
    if (m_acceptedTerms) {
        send();
        return;
    }
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_actions.showAlert(
        Alert{QString(),
              localized("TrialSignup-Alert-Label-Terms",
                        "Please sign me up to receive updates, alerts, promotions, and other communications "
                        "from Varnholm. "
                        "I have read and agree to the Varnholm PRIVACY POLICY and TERMS."),
              {{localized("TrialSignup-Alert-Button-DenyTerms", "No"), AlertAction::Role::cancel,
                [this, alive] {
                    if (!alive.alive())
                        return;
                    // m_acceptedTerms stays false, so the next submit asks again.
                    m_termsError = true;
                    emit errorsChanged();
                }},
               {localized("TrialSignup-Alert-Button-AcceptTerms", "I Agree"), AlertAction::Role::normal,
                [this, alive, accepted = m_actions.termsAccepted, address] {
                    // Runs before the lifetime check, on a copy held by the handler, so the
                    // acceptance is passed on even if the controller has gone. The check after it
                    // also covers a controller destroyed during this call.
                    accepted(address);
                    if (!alive.alive())
                        return;
                    m_acceptedTerms = true;
                    m_termsError = false;
                    emit errorsChanged();
                    send();
                }}}});
}

void TrialSignupController::send() {
    // The email is an optional that is dereferenced below, and the action may be unset; in either
    // case nothing is sent and busy stays as it was.
    if (!m_workflow->email || !m_actions.registerForTrial)
        return;
    LOG_DEBUG("Requesting 3 episode trial");
    // Set before the request: an answer given within the call clears it, and setting it afterwards
    // would leave the screen busy for good.
    setBusy(true);
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_actions.registerForTrial(
        *m_workflow->email, m_workflow->mpxGUID,
        [this, alive](bool active, bool expired, std::int64_t credits) {
            if (alive.alive())
                registered(active, expired, credits);
        },
        [this, alive](const AppError& error, bool clock) {
            if (alive.alive())
                failed(error, clock);
        });
}

// Sorts the answer three ways. Neither active nor expired means a link was sent; active with 2
// credits is welcomed back; active with 0 credits, or expired with any number, gets the alert
// about a used address.
void TrialSignupController::registered(bool alreadyActive, bool expired, std::int64_t credits) {
    LOG_DEBUG(std::string("success: already active?: ") + (alreadyActive ? "true" : "false"));
    setBusy(false);
    // Set ahead of the m_left test, so whoever shares the workflow sees it even when the viewer
    // has already left.
    m_workflow->isWaitingOnTrialActivation = true;
    if (m_left)
        return;
    if (!expired && !alreadyActive) {
        LOG_INFO("Email activation link sent");
        m_actions.storeAuthType(m_workflow->authType);
        m_step = Confirmation;
        emit stepChanged();
        m_actions.confirmationShown();
        m_actions.showSent();
    } else if (!expired && credits != 0) {
        LOG_INFO("Signup has determined the email address is already part of an active trial");
        // Made before stepChanged is emitted: episodeUse notifies with that same signal, and a
        // reader would otherwise find null on the WelcomeBack step.
        m_episodeUse = std::make_unique<EpisodeUseController>(EpisodeUseMessage::resumed, m_workflow->mpxGUID,
                                                              m_actions);
        m_step = WelcomeBack;
        emit stepChanged();
    } else {
        LOG_INFO(
            "Signup has determined the email address was already used in a now expired or exhausted trial");
        presentEmailAlreadyUsedAlert();
    }
}

void TrialSignupController::failed(const AppError& error, bool isClockDifference) {
    // Cleared before the m_left test, so the flag falls whether or not the viewer is still here.
    // The step is left alone, and the viewer can try again from where they are.
    setBusy(false);
    if (m_left)
        return;
    m_actions.reportError(error);
    m_actions.showAlert(wexaErrorAlert(isClockDifference));
}

void TrialSignupController::presentEmailAlreadyUsedAlert() {
    // The button works on copies: close() may take this controller and its m_actions down with it,
    // and help() still has to run afterwards.
    auto help = m_actions.openProviderHelp;
    auto close = m_actions.close;
    m_actions.showAlert(
        Alert{QString(),
              localized("TrialSignup-Email-Already-Used-Alert-Title",
                        "This email address has already been used for a 3-Episode Pass. Sign in "
                        "with your TV provider to keep watching."),
              {{I18Strings::ok(), AlertAction::Role::normal, [help, close] {
                    close();
                    help();
                }}}});
}

void TrialSignupController::openWebPage(int page) {
    // The page arrives from QML as a bare int, so its range is checked before the cast. The upper
    // bound holds only while faq is the enum's highest value.
    if (m_actions.openWebPage && page >= 0 && page <= static_cast<int>(PassWebPage::faq))
        m_actions.openWebPage(static_cast<PassWebPage>(page));
}

void TrialSignupController::back() {
    // Set before close(), which may destroy this object; a write after it could touch freed
    // memory.
    m_left = true;
    m_actions.close();
}

void TrialSignupController::close() {
    m_left = true;
    // Without a starter's handler (the sign-up link) the viewer could not leave: the stack goes.
    if (!m_workflow->confirmationScreenClosedWithoutActivation())
        m_actions.close();
}

void TrialSignupController::resend() {
    if (!m_workflow->email) {
        LOG_ERROR("Workflow did not contain an email");
        return;
    }
    setBusy(true);
    const LifetimeGuard::Token alive = m_lifetime.token();
    // Unlike send(), this passes no guid, and a success ignores the returned state: the step and
    // the workflow stay as they are.
    m_actions.registerForTrial(
        *m_workflow->email, std::nullopt,
        [this, alive](bool, bool, std::int64_t) {
            if (!alive.alive())
                return;
            setBusy(false);
            m_actions.showSent();
        },
        [this, alive](const AppError& error, bool clock) {
            if (alive.alive())
                failed(error, clock);
        });
}

void TrialSignupController::trialStateUpdating(bool checking) {
    // On the sign-up step the busy flag belongs to send(), and a link check ending there would
    // clear it under a running request.
    if (m_step == Confirmation)
        setBusy(checking);
}

void TrialSignupController::checkInbox() {
    m_actions.openUrl(QUrl(QStringLiteral("message://")));
}

} // namespace ostrel
