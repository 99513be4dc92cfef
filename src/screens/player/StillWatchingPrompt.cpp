/*
 * Pauses the live picture behind a question once the idle monitor reports its timeout, and closes
 * the player on "No" or on silence. The one monitor drives both steps: its idle timeout raises the
 * question, and the alert timer started with the question ends the wait. The alert's id is the
 * shared state, non-zero while a question waits and 0 again once a button or the timer has settled
 * it.
 */
#include "screens/player/StillWatchingPrompt.h"

#include "screens/player/IdleMonitor.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

namespace ostrel {

StillWatchingPrompt::StillWatchingPrompt(Clock& clock, double idleThresholdSeconds, ModalStack* modals,
                                         Actions actions)
    : m_modals(modals)
    , m_actions(std::move(actions))
    , m_idle(std::make_unique<IdleMonitor>(clock, idleThresholdSeconds)) {
    m_idle->onTimeout = [this] { ask(); };
    m_idle->onAlertTimeout = [this] { answerTimedOut(); };
}

// Defined here because the header only forward-declares IdleMonitor, and unique_ptr needs the
// complete type to delete it.
StillWatchingPrompt::~StillWatchingPrompt() = default;

void StillWatchingPrompt::start() {
    m_idle->start();
}

void StillWatchingPrompt::stop() {
    m_idle->stop();
}

void StillWatchingPrompt::userActivity() {
    m_idle->resetUserIdleState();
}

void StillWatchingPrompt::ask() {
    if (!m_modals)
        return;
    m_actions.pause();
    // The buttons' callbacks are handed away with the alert and may outlive this prompt, so each
    // checks the token before it touches a member.
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_alert = m_actions.showAlert({QString(),
                                   Strings::text(QStringLiteral("Video-Player-Alert-Still-Watching-Title")),
                                   {{I18Strings::no(), AlertAction::Role::cancel,
                                     [this, alive] {
                                         if (!alive.alive())
                                             return;
                                         m_alert = 0;
                                         m_actions.close();
                                     }},
                                    {I18Strings::yes(), AlertAction::Role::normal, [this, alive] {
                                         if (!alive.alive())
                                             return;
                                         m_idle->resetUserIdleState();
                                         m_actions.playOn();
                                         m_alert = 0;
                                     }}}});
    // Started after the id is kept, since answerTimedOut() does nothing while the id is 0.
    m_idle->startAlertTimer();
}

void StillWatchingPrompt::answerTimedOut() {
    // "Yes" does not stop the minute: only a question still up closes the player.
    if (!m_alert)
        return;
    m_modals->dismiss(m_alert);
    m_alert = 0;
    m_actions.close();
}

} // namespace ostrel
