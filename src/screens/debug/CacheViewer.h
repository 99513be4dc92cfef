#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/debug/DebugTool.h"

#include <functional>
#include <map>
#include <vector>

namespace ostrel {

class DataStore;
struct Schema;

/// The stored records of each kind, by kind name, each as a line of text.
using StoredKinds = std::map<QString, std::vector<QString>>;

/// Reads every record of each of the 21 kinds the list shows from the store; a kind the app keeps
/// elsewhere (such as the TV providers) has an empty list.
StoredKinds readStoredKinds(DataStore& store, const Schema& schema);

/// What the cache viewer reads and clears.
struct CacheViewerSources {
    std::function<StoredKinds()> read = [] { return StoredKinds{}; };
    /// Sends what has not reached the server, replaces the store and has every kept model load
    /// again; `done` hears of it, with the reason when the store was kept.
    std::function<void(std::function<void(std::optional<QString> kept)> done)> clear =
        [](std::function<void(std::optional<QString>)> done) { done(std::nullopt); };
};

/// The stored record kinds with their counts, "Clear Cache" above them; a kind opens the text of
/// all its records.
class CacheViewer : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    explicit CacheViewer(CacheViewerSources sources, QObject* parent = nullptr);

    void choose(int row) override;
    /// Reads every kind again and shows their counts.
    void loadData();

private:
    CacheViewerSources m_sources;
    StoredKinds m_data;
    bool m_clearing = false;
    LifetimeGuard m_lifetime;
};

/// The text of one kind's records: each record followed by four line feeds.
class CacheDetail : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the cache viewer")

public:
    CacheDetail(const QString& kind, const std::vector<QString>& records, QObject* parent = nullptr);
};

} // namespace ostrel
