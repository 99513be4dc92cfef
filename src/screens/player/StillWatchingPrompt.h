#pragma once

#include "foundation/LifetimeGuard.h"

#include <functional>
#include <memory>

namespace ostrel {

class Clock;
class IdleMonitor;
class ModalStack;
struct Alert;

/// Asks a live viewer who has not touched the screen for hours whether they are still watching:
/// the picture pauses under the question; "Yes" plays on, "No" or a minute without an answer
/// closes the player.
class StillWatchingPrompt {
public:
    struct Actions {
        std::function<void()> pause;
        std::function<void()> playOn;
        /// Closes the player, keeping its progress.
        std::function<void()> close;
        /// Shows an alert over the player and answers its id.
        std::function<int(Alert)> showAlert;
    };

    /// Without modals the viewer is never asked.
    StillWatchingPrompt(Clock& clock, double idleThresholdSeconds, ModalStack* modals, Actions actions);
    ~StillWatchingPrompt();

    /// The live stream plays: the viewer's idle time counts from now.
    void start();
    /// The player closes: no question comes any more.
    void stop();
    /// A touch: the idle time counts again from now.
    void userActivity();

private:
    void ask();
    void answerTimedOut();

    ModalStack* m_modals;
    Actions m_actions;
    std::unique_ptr<IdleMonitor> m_idle;
    int m_alert = 0;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
