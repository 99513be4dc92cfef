#include "screens/shows/ShowPagePrefetch.h"

namespace ostrel {

ShowPagePrefetch::ShowPagePrefetch(Source source, int atOnce, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_atOnce(std::max(atOnce, 1)) {}

bool ShowPagePrefetch::isFresh(std::string_view urlAlias) const {
    auto it = m_fetchedAt.find(urlAlias);
    return it != m_fetchedAt.end() && m_source.now() - it->second.at < m_source.refreshAge();
}

void ShowPagePrefetch::enqueue(const std::vector<SharedShowTile>& shows) {
    for (const SharedShowTile& show : shows) {
        const std::string_view alias = show->urlAlias;
        if (!alias.empty() && !isFresh(alias) && m_waiting.insert(alias).second)
            m_queue.push_back(show);
    }
    pump();
}

void ShowPagePrefetch::stop() {
    // The waiting names view the queued tiles: they go first.
    m_waiting.clear();
    m_queue.clear();
}

void ShowPagePrefetch::pump() {
    while (m_running < m_atOnce && !m_queue.empty()) {
        const SharedShowTile show = std::move(m_queue.front());
        m_queue.pop_front();
        const std::string& alias = show->urlAlias;
        m_waiting.erase(alias);
        if (isFresh(alias))
            continue;
        // Counted as fetched from the start, so that a show listed again meanwhile waits for it.
        // An earlier entry views an earlier tile's alias: it goes first.
        m_fetchedAt.erase(alias);
        m_fetchedAt.emplace(alias, Fetched{show, m_source.now()});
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
