/*
 * Passes the viewer's choice on the live-stream screen to the presenter's outcomes, running the
 * TV-provider sign-in first when asked; an outcome that isn't set is skipped.
 */
#include "screens/pass/LiveNotInPassController.h"

namespace ostrel {

LiveNotInPassController::LiveNotInPassController(Outcomes outcomes, PassActions actions, QObject* parent)
    : QObject(parent)
    , m_outcomes(std::move(outcomes))
    , m_actions(std::move(actions)) {}

LiveNotInPassController::~LiveNotInPassController() = default;

void LiveNotInPassController::notNow() {
    if (m_outcomes.declined)
        m_outcomes.declined();
}

void LiveNotInPassController::signIn() {
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_actions.openProviderSignIn([this, alive](bool signedIn) {
        // The sign-in can outlast this controller, whose outcomes are read below.
        if (!alive.alive())
            return;
        const auto& outcome = signedIn ? m_outcomes.signedIn : m_outcomes.declined;
        if (outcome)
            outcome();
    });
}

} // namespace ostrel
