/*
 * Runs an availability check through a wait screen, which calls back with one of two outcomes.
 * Both go through end(), which closes the wait and reports the change before the caller's own
 * callback runs.
 */
#include "screens/player/LiveAvailabilityWait.h"

#include "screens/player/PlayerWaitScreen.h"
#include "station/LiveVideoAvailabilityManager.h"

namespace ostrel {

LiveAvailabilityWait::LiveAvailabilityWait(LiveVideoAvailabilityManager& availability, Clock& clock,
                                           int giveUpMsec)
    : m_availability(availability)
    , m_clock(clock)
    , m_giveUpMsec(giveUpMsec) {}

LiveAvailabilityWait::~LiveAvailabilityWait() = default;

void LiveAvailabilityWait::begin(std::function<void()> available,
                                 std::function<void(const QString&)> unavailable,
                                 std::function<void()> changed) {
    m_changed = std::move(changed);
    m_waiting = true;
    // Called untested here and in end(), so `changed` must not be empty; it already sees
    // isWaiting() as true.
    m_changed();
    // The wait screen goes with this wait, and hears no answer after it.
    m_wait = PlayerWaitScreen::forAnswer(
        m_clock, m_giveUpMsec,
        [this](std::function<void(bool)> answer) {
            m_availability.refreshLiveVideoAvailability(std::move(answer));
        },
        [this, available = std::move(available)] {
            end();
            available();
        },
        [this, unavailable = std::move(unavailable)](const QString& message) {
            end();
            unavailable(message);
        });
    // Comes after the assignment, since an answer that arrives at once would lead to end(), which
    // uses m_wait.
    m_wait->appeared();
}

void LiveAvailabilityWait::stop() {
    // There is no wait screen before the first begin().
    if (m_wait)
        m_wait->disappeared();
}

void LiveAvailabilityWait::end() {
    m_wait->disappeared();
    m_waiting = false;
    m_changed();
}

} // namespace ostrel
