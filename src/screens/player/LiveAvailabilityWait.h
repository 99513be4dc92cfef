#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace ostrel {

class Clock;
class LiveVideoAvailabilityManager;
class PlayerWaitScreen;

/// Before the live stream plays, the player checks again that it may play where the device is,
/// and waits for that answer as the wait screen does: with a spinner, and a time-out.
class LiveAvailabilityWait {
public:
    LiveAvailabilityWait(LiveVideoAvailabilityManager& availability, Clock& clock, int giveUpMsec);
    ~LiveAvailabilityWait();

    /// Asks again; one of `available` and `unavailable` (with the message for the viewer)
    /// follows, unless the wait is stopped first. `changed` runs as the wait begins and ends.
    void begin(std::function<void()> available, std::function<void(const QString&)> unavailable,
               std::function<void()> changed);
    /// The player closes: no answer is heard any more.
    void stop();
    bool isWaiting() const { return m_waiting; }

private:
    void end();

    LiveVideoAvailabilityManager& m_availability;
    Clock& m_clock;
    int m_giveUpMsec;
    std::unique_ptr<PlayerWaitScreen> m_wait;
    std::function<void()> m_changed;
    bool m_waiting = false;
};

} // namespace ostrel
