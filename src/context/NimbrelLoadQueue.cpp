#include "context/NimbrelLoadQueue.h"

#include <utility>

namespace ostrel {

void NimbrelLoadQueue::loadDidFinish() {
    m_finished = true;
    while (!m_waiting.empty() && m_finished) {
        auto tasks = std::exchange(m_waiting, {});
        for (auto& task : tasks)
            task();
    }
}

void NimbrelLoadQueue::loadDidFail() {
    m_finished = false;
    for (auto& handler : m_failureHandlers)
        handler();
}

void NimbrelLoadQueue::performWhenLoaded(std::function<void()> task) {
    if (m_finished)
        task();
    else
        m_waiting.push_back(std::move(task));
}

} // namespace ostrel
