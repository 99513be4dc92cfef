#pragma once

#include "foundation/LifetimeGuard.h"
#include "ui/tiles/ShowTileList.h"

#include <QObject>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ostrel {

/// Warms the pages of listed shows behind the show list: each show is fetched and stored, a few
/// at a time, so that opening one shows its stored page at once. A show fetched within the
/// refresh age is not asked for again; stopping drops what is still waiting, and the fetches
/// under way end on their own.
class ShowPagePrefetch : public QObject {
public:
    struct Source {
        /// Fetches and stores one show's page by its URL name; calls back once, whatever came.
        std::function<void(const std::string& urlAlias, std::function<void()> done)> fetch;
        /// Seconds since 1970, and how many of them a fetched page stays fresh.
        std::function<double()> now;
        std::function<int()> refreshAge;
    };
    explicit ShowPagePrefetch(Source source, int atOnce = 3, QObject* parent = nullptr);

    /// Adds the shows that are neither waiting nor fresh, in their order. The queue shares the
    /// listed tiles rather than copying their names.
    void enqueue(const std::vector<SharedShowTile>& shows);
    void stop();

    int waiting() const { return static_cast<int>(m_queue.size()); }
    int running() const { return m_running; }
    /// Fetches started in this run.
    int started() const { return m_started; }

private:
    bool isFresh(std::string_view urlAlias) const;
    void pump();

    Source m_source;
    int m_atOnce;
    std::deque<SharedShowTile> m_queue;
    /// The aliases waiting, each a view of a tile in the queue.
    std::unordered_set<std::string_view> m_waiting;
    /// When each show was last fetched; the key views the alias of the tile held beside it.
    struct Fetched {
        SharedShowTile show;
        double at = 0;
    };
    std::unordered_map<std::string_view, Fetched> m_fetchedAt;
    int m_running = 0;
    int m_started = 0;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
