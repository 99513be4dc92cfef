#pragma once

#include <functional>
#include <vector>

namespace ostrel {

/// Work that needs the video library's configuration. Until the load finishes, tasks wait in
/// order; a finished load runs them once and later tasks run at once. A failed load keeps its
/// tasks queued and is tried again when the connection returns or another task is queued.
class NimbrelLoadQueue {
public:
    bool loadFinished() const { return m_finished; }
    /// A new load begins; tasks queue again until it finishes.
    void loadStarted() { m_finished = false; }
    /// Runs the waiting tasks in order, including any queued while they run.
    void loadDidFinish();
    void performWhenLoaded(std::function<void()> task);
    /// The load failed: waiting tasks stay queued, and the failure handlers run.
    void loadDidFail();
    void onLoadFailed(std::function<void()> handler) { m_failureHandlers.push_back(std::move(handler)); }
    /// How the load is tried again after a failure.
    void setReload(std::function<void()> reload) { m_reload = std::move(reload); }
    /// The device is on line again: a failed load is tried again.
    void connectionReturned();
    bool loadFailed() const { return m_failed; }

private:
    void retry();

    bool m_finished = false;
    bool m_failed = false;
    std::function<void()> m_reload;
    std::vector<std::function<void()>> m_waiting;
    std::vector<std::function<void()>> m_failureHandlers;
};

} // namespace ostrel
