/*
 * Holds a Facebook log-in open while the viewer accepts the terms, and settles it through a single
 * promise. Calling the promise without an error lets the log-in go on, and calling it with a
 * cancelled error ends it. Continuing, disappearing and destruction each take the promise out of
 * its member before calling it, so the first of them settles the log-in and the later ones find
 * nothing. The outcome then arrives through the two receiver methods, and a failure is passed to
 * the screen beneath.
 */
#include "FacebookSignUpController.h"

#include "LegalText.h"
#include "ProfileFlow.h"
#include "ProfileScreens.h"
#include "account/IdentityError.h"
#include "account/ProfileUser.h"
#include "analytics/AnalyticsTracker.h"
#include "platform/UrlOpener.h"
#include "ui/text/Strings.h"

#include <QPointer>

namespace ostrel {

FacebookSignUpController::FacebookSignUpController(ProfileScreens& screens, ProfileFlowContext context,
                                                   std::optional<QString> linkedEmail, Promise promise,
                                                   QObject* parent)
    : ProfileScreen(screens, std::move(context), parent)
    , m_linkedEmail(std::move(linkedEmail))
    , m_promise(std::move(promise)) {
    if (!m_linkedEmail)
        return;
    // The address stands out in its own style; the text around it is the template's.
    const QString text = Strings::text(QStringLiteral("Open-IDM-FB-Email-Linked-Success"));
    const QString placeholder = QStringLiteral("#{email}");
    // For "Linked to #{email}." the placeholder is found at 10 and is 8 characters long, so the
    // text before is "Linked to " and the text after, from 18, is ".".
    const qsizetype at = text.indexOf(placeholder);
    // A template without the placeholder is kept whole as the text before, and the text after
    // stays empty.
    if (at < 0) {
        m_statusBefore = text;
        return;
    }
    m_statusBefore = text.left(at);
    m_statusAfter = text.mid(at + placeholder.size());
}

FacebookSignUpController::~FacebookSignUpController() {
    failPromise();
}

QVariantList FacebookSignUpController::legalRuns() const {
    const ProfileSettings s = m_screens.settings();
    return LegalText::fromStrings(s.termsConditions, s.privacyPolicy, s.videoServices).runList();
}

// An address that fails the check is still shown by statusEmail(), but it counts as none here, so
// continueRegistration() does nothing for it.
std::optional<QString> FacebookSignUpController::email() const {
    if (!m_linkedEmail || !ValidEmail::make(*m_linkedEmail))
        return std::nullopt;
    return m_linkedEmail;
}

void FacebookSignUpController::load() {
    tracker().profile().trackAcceptTermsPage(show(), season(), authType());
}

void FacebookSignUpController::failPromise() {
    // The member is emptied before the call, so if the promise's own work takes this screen away,
    // the second failPromise() finds nothing to call.
    if (Promise promise = std::exchange(m_promise, nullptr)) {
        IdentityError cancelled = IdentityError::facebookFailure(
            IdentityErrorType::other, FacebookLoginError{FacebookLoginError::Kind::canceled, {}});
        if (auto address = email())
            cancelled.setEmail(address->toStdString());
        promise(cancelled);
    }
}

void FacebookSignUpController::willDisappear() {
    failPromise();
}

void FacebookSignUpController::acceptTermsOfUse() {
    m_boxChecked = !m_boxChecked;
    emit changed();
}

void FacebookSignUpController::continueRegistration() {
    if (!m_boxChecked || !email() || !m_promise)
        return;
    // No error means the terms were accepted. With the promise gone, a later willDisappear() no
    // longer reports a cancelled log-in.
    std::exchange(m_promise, nullptr)(std::nullopt);
}

void FacebookSignUpController::tapSignIn() {
    if (!flow())
        return;
    // The flag is set only while the sign-in is being presented, and each change is signalled so
    // that bindings follow it.
    m_signInLinkPressed = true;
    emit changed();
    // The sign-in flow starts afresh, and covering this screen cancels the Facebook log-in.
    m_screens.presentSignIn(*flow(), ProfileFlowContext{});
    m_signInLinkPressed = false;
    emit changed();
}

void FacebookSignUpController::openLegalLink(const QString& url) {
    if (UrlOpener* opener = m_screens.services().urlOpener)
        (void)opener->open(QUrl(url));
}

void FacebookSignUpController::back() {
    dismiss();
}

void FacebookSignUpController::didAuthenticateUser(const ProfileUser& user) {
    showBridgeScreenIfNeeded(true);
    if (const auto& store = m_screens.services().setIdentityEmail)
        store(QString::fromStdString(user.email));
    trackAuthenticationSuccess(user, true);
}

void FacebookSignUpController::didFailAuthenticateUser(const IdentityError& error, const QString& email) {
    // The screen beneath shows the failure, whichever form it is.
    ProfileFlow* shownIn = flow();
    auto* presenter = shownIn ? dynamic_cast<ProfileResultReceiver*>(shownIn->presenterOf(this)) : nullptr;
    if (!presenter)
        return;
    // The receiver interface is not itself tracked, so its QObject side is watched instead. The
    // raw presenter is used only while that pointer is still set, and a presenter that is no
    // QObject is never called.
    QPointer<QObject> receiver = dynamic_cast<QObject*>(presenter);
    auto forward = [receiver, presenter, error, email] {
        if (receiver)
            presenter->didFailAuthenticateUser(error, email);
    };
    // On top, this screen is dismissed and the failure goes along as the callback. Under another
    // screen it stays, and the failure is passed on at once.
    if (shownIn->top() == this)
        dismiss(forward);
    else
        forward();
}

} // namespace ostrel
