/*
 * Holds what the profile screens share: building the context for the next screen, choosing where a
 * success leads, closing one screen or the whole flow, and reporting to analytics. After a success
 * showBridgeScreenIfNeeded picks the bridge, the success screen or the end of the flow, and the
 * last of these goes through dismissAndTell to reach the starter. The flow is attached after
 * construction and held by a QPointer, so it can be null and each use checks it first.
 */
#include "ProfileScreen.h"

#include "ProfileFlow.h"
#include "ProfileScreens.h"
#include "account/IdentityError.h"
#include "account/ProfileUser.h"
#include "analytics/AnalyticsTracker.h"
#include "foundation/Log.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

#include <QCoreApplication>
#include <QTimer>

namespace ostrel {

ProfileScreen::ProfileScreen(ProfileScreens& screens, ProfileFlowContext context, QObject* parent)
    : QObject(parent)
    , m_screens(screens)
    , m_context(std::move(context)) {}

ProfileScreen::~ProfileScreen() {
    LOG_DEBUG(std::string("Deinit profile screen ") + metaObject()->className());
}

// Dereferenced without a check, so the services must carry a tracker before any screen is made.
analytics::AnalyticsTracker& ProfileScreen::tracker() const {
    return *m_screens.services().tracker;
}

// The delegate is copied as a weak pointer, so passing a context from screen to screen does not
// keep the starter alive.
ProfileFlowContext ProfileScreen::flowContext() const {
    ProfileFlowContext context;
    context.show = show();
    context.season = season();
    context.authType = authType();
    context.origin = origin();
    context.delegate = m_context.delegate;
    return context;
}

// Empty by default, so only a screen that reacts to its error screen's buttons needs to override
// them.
void ProfileScreen::errorButtonOne(ProfileErrorController&) {}

void ProfileScreen::errorButtonTwo(ProfileErrorController&) {}

void ProfileScreen::dismiss(std::function<void()> completion) {
    if (m_flow)
        m_flow->dismiss(this, std::move(completion));
    else if (completion)
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(completion));
}

// Goes to the modal stack and not through the flow, so it works even when no flow is attached.
void ProfileScreen::showEmailAlreadyUsedAlert() {
    Alert alert;
    alert.title = Strings::text(QStringLiteral("Open-IDM-Duplicate-Email-Error-Title"));
    alert.message = Strings::text(QStringLiteral("Open-IDM-Duplicate-Email-Error-Message"));
    alert.actions.push_back(
        {Strings::text(QStringLiteral("Open-IDM-Continue-Button-Title")), AlertAction::Role::normal, {}});
    m_screens.services().modals->showAlert(std::move(alert));
}

// The starter is asked for a bridge only if it still exists, has set the callback and there is a
// flow to show the screen in. If one of these is missing, or the starter returns no offer, the
// ordinary ending below applies.
void ProfileScreen::showBridgeScreenIfNeeded(bool registered) {
    if (auto delegate = signInDelegate(); delegate && delegate->bridgeScreen && m_flow) {
        if (auto offer = delegate->bridgeScreen(registered)) {
            m_screens.presentLoginBridge(*m_flow, flowContext(), std::move(*offer), registered);
            return;
        }
    }
    if (registered)
        showSuccessScreen();
    else
        dismissAndCompleteSignIn();
}

void ProfileScreen::showSuccessScreen() {
    if (m_flow)
        m_screens.presentSuccess(*m_flow, flowContext());
}

void ProfileScreen::dismissAndTell(std::function<void(ProfileFlowDelegate&)> tell) {
    // The starter is read once, now, and held until it has been told.
    std::shared_ptr<ProfileFlowDelegate> delegate = signInDelegate();
    // Captures the delegate and the call but not the screen, which may be gone by the time the
    // flow has closed.
    auto notice = [delegate, tell = std::move(tell)] {
        // The application object is the timer's context for the same reason: a timer tied to this
        // screen would be dropped along with it.
        if (delegate)
            QTimer::singleShot(0, QCoreApplication::instance(), [delegate, tell] { tell(*delegate); });
    };
    if (m_flow)
        m_flow->dismissAll(std::move(notice));
    else
        notice();
}

void ProfileScreen::dismissAndCompleteSignIn() {
    dismissAndTell([](ProfileFlowDelegate& d) {
        if (d.didCompleteSignIn)
            d.didCompleteSignIn();
    });
}

void ProfileScreen::dismissAndCancelSignIn() {
    dismissAndTell([](ProfileFlowDelegate& d) {
        if (d.didCancelSignIn)
            d.didCancelSignIn();
    });
}

void ProfileScreen::showTwoButtonError(const IdentityError& error) {
    if (m_flow)
        m_screens.presentError(*m_flow, this, error, true);
}

void ProfileScreen::trackAuthenticationSuccess(const ProfileUser& user, bool isRegistration) {
    analytics::AnalyticsTracker& events = tracker();
    // The sign-in type is converted by number, so both enums must keep matching values.
    const analytics::AnalyticsUser analyticsUser{user.userId, user.email,
                                                 analytics::SignInType(static_cast<int>(user.signInType)),
                                                 static_cast<int>(user.episodeCount)};
    if (isRegistration)
        events.profile().trackRegistrationSuccess(analyticsUser, show(), season(), authType());
    // Sent for registrations too: a new account gives a registration event and then this one, a
    // plain sign-in only this one.
    events.profile().trackOstrelAuthenticationSuccess(analyticsUser, show(), season(), authType());
    events.identity().loginToMParticle(QString::fromStdString(user.userId),
                                       QString::fromStdString(user.email), isRegistration);
}

} // namespace ostrel
