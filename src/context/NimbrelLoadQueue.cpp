/*
 * Runs tasks at once or holds them, as m_finished decides, and reloads at most once for each
 * reported failure.
 */
#include "context/NimbrelLoadQueue.h"

#include <utility>

namespace ostrel {

void NimbrelLoadQueue::loadDidFinish() {
    m_finished = true;
    m_failed = false;
    while (!m_waiting.empty() && m_finished) {
        // Emptied first, since a task that starts a new load can queue more during this loop.
        auto tasks = std::exchange(m_waiting, {});
        for (auto& task : tasks)
            task();
    }
}

void NimbrelLoadQueue::loadDidFail() {
    m_finished = false;
    m_failed = true;
    for (auto& handler : m_failureHandlers)
        handler();
}

void NimbrelLoadQueue::performWhenLoaded(std::function<void()> task) {
    if (m_finished)
        task();
    else {
        m_waiting.push_back(std::move(task));
        retry();
    }
}

void NimbrelLoadQueue::connectionReturned() {
    retry();
}

void NimbrelLoadQueue::retry() {
    if (!m_failed || !m_reload)
        return;
    // Cleared before reloading, so m_reload may report a new failure.
    m_failed = false;
    m_reload();
}

} // namespace ostrel
