/*
 * Ends the profile flow with a welcome screen or a question about a provider sign-in. Both
 * controllers act on the flow through their ProfileScreen base, and a tap that closes the screens
 * sets a flag first, so a double tap cannot close them twice. Yes hands the starter's callback to
 * the flow, while Skip branches on whether the user has just registered.
 */
#include "ProfileSuccessController.h"

#include "ProfileFlow.h"
#include "ProfileScreens.h"
#include "analytics/AnalyticsTracker.h"

namespace ostrel {

ProfileSuccessController::ProfileSuccessController(ProfileScreens& screens, ProfileFlowContext context,
                                                   QObject* parent)
    : ProfileScreen(screens, std::move(context), parent)
    , m_lines(screens.settings().successLines) {}

void ProfileSuccessController::startWatching() {
    if (std::exchange(m_tapped, true))
        return;
    dismissAndCompleteSignIn();
}

LoginBridgeController::LoginBridgeController(ProfileScreens& screens, ProfileFlowContext context,
                                             LoginBridgeOffer offer, bool registered, QObject* parent)
    : ProfileScreen(screens, std::move(context), parent)
    , m_offer(std::move(offer))
    , m_registered(registered) {}

void LoginBridgeController::load() {
    tracker().profile().trackLoginBridgePage(QString::fromLatin1(kPageName), show(), season(), origin());
}

void LoginBridgeController::yes() {
    if (std::exchange(m_answered, true))
        return;
    tracker().profile().trackLoginBridgeNavOption(QString::fromLatin1(kPageName), show(), season(),
                                                  QStringLiteral("Yes"));
    // The starter's provider sign-in begins once every profile screen has gone; the flow's own
    // starter hears nothing of it.
    std::function<void()> selected = m_offer.didSelectMVPDLogin;
    // The callback is captured by value, not through `this`, so it outlives this controller while
    // the screens close. Without a flow there is nothing to dismiss and it runs at once.
    if (flow())
        flow()->dismissAll([selected] {
            if (selected)
                selected();
        });
    else if (selected)
        selected();
}

void LoginBridgeController::skip() {
    tracker().profile().trackLoginBridgeNavOption(QString::fromLatin1(kPageName), show(), season(),
                                                  QStringLiteral("Skip"));
    if (m_registered) {
        showSuccessScreen();
        return;
    }
    // Shares its flag with yes(), so a Skip after a Yes cannot cancel the flow.
    if (!std::exchange(m_answered, true))
        dismissAndCancelSignIn();
}

} // namespace ostrel
