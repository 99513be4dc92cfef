#include "screens/shows/ShowPagePrefetch.h"

namespace ostrel {

ShowPagePrefetch::ShowPagePrefetch(Source source, int atOnce, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_atOnce(std::max(atOnce, 1)) {}

bool ShowPagePrefetch::isFresh(const std::string& urlAlias) const {
    auto it = m_fetchedAt.find(urlAlias);
    return it != m_fetchedAt.end() && m_source.now() - it->second < m_source.refreshAge();
}

void ShowPagePrefetch::enqueue(const std::vector<std::string>& urlAliases) {
    for (const auto& alias : urlAliases)
        if (!alias.empty() && !isFresh(alias) && m_waiting.insert(alias).second)
            m_queue.push_back(alias);
    pump();
}

void ShowPagePrefetch::stop() {
    m_queue.clear();
    m_waiting.clear();
}

void ShowPagePrefetch::pump() {
    while (m_running < m_atOnce && !m_queue.empty()) {
        const std::string alias = std::move(m_queue.front());
        m_queue.pop_front();
        m_waiting.erase(alias);
        if (isFresh(alias))
            continue;
        // Counted as fetched from the start, so that a show listed again meanwhile waits for it.
        m_fetchedAt[alias] = m_source.now();
        ++m_running;
        ++m_started;
        m_source.fetch(alias, m_lifetime.bind([this] {
            --m_running;
            // The next one starts from the event loop, never inside the fetch's own answer.
            QMetaObject::invokeMethod(
                this, [this] { pump(); }, Qt::QueuedConnection);
        }));
    }
}

} // namespace ostrel
