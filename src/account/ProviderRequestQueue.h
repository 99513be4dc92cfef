#pragma once

#include "nimbrel/NimbrelCompletions.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace ostrel {

class Clock;
class ProviderLibrary;
class TimerHandle;

/// Holds provider and station checks until the library's configuration has loaded, then runs them
/// one at a time: the library keeps a single pending completion, so only one may be in flight.
/// Every caller is answered exactly once: by the library, or with an error when its answer takes
/// longer than the time-out or the configuration fails to load. A late answer is dropped.
class ProviderRequestQueue : public QObject {
public:
    static constexpr int kTimeoutMsecs = 30'000;

    ProviderRequestQueue(ProviderLibrary& library, Clock& clock, int timeoutMsecs = kTimeoutMsecs,
                         QObject* parent = nullptr);
    ~ProviderRequestQueue() override;

    void queuedCheckAuthentication(NimbrelAuthenticationCompletion callback);
    void queuedAuthenticationStatus(NimbrelAuthenticationCompletion callback);
    void queuedCheckEstimatedStation(const std::string& channelId, NimbrelStationCompletion callback);
    void queuedCheckHomeStation(const std::string& channelId, NimbrelHomeStationCompletion callback);
    /// Starts playback in its turn; the queue does not wait for its authentication answer.
    void queuedPlayVideo(const std::string& assetId, const std::string& channelId, Json options,
                         NimbrelAuthenticationCompletion completion);

    /// The configuration has loaded: start the waiting requests in order. The requests `first`
    /// queues go ahead of those that waited, so that the app's own provider check settles the
    /// provider state before a waiting station check lets a player ask the library to authorise
    /// its stream: the library keeps one completion for both, and would answer the player with the
    /// check's "not signed in". Once open, the queue takes what `first` queues in turn.
    void release(const std::function<void()>& first = {});
    /// The configuration failed to load: every waiting caller, and every later one until a load
    /// succeeds, gets an error.
    void failLoad();
    /// A load tried again after a failure (when the device came back on line, or for a later
    /// caller) has succeeded: requests wait for the release again instead of failing.
    void loadSucceeded();
    bool isReleased() const { return m_state == State::running; }
    std::size_t waiting() const { return m_waiting.size(); }

private:
    enum class State { suspended, running, failed };
    struct Request {
        std::string name;
        /// Starts the library call; `answered` is called by the library's completion.
        std::function<void(std::function<void()> answered)> start;
        /// Answers the caller with an error (time-out or failed load).
        std::function<void(const std::string& why)> fail;
    };
    void add(Request request);
    void runNext();

    ProviderLibrary& m_library;
    Clock& m_clock;
    int m_timeoutMsecs;
    State m_state = State::suspended;
    std::deque<Request> m_waiting;
    bool m_busy = false;
    std::unique_ptr<TimerHandle> m_timeout;
    std::uint64_t m_generation = 0;
};

} // namespace ostrel
