/*
 * Lists the stored records by kind and lets them be cleared or opened as text. Each load reads
 * everything into one map, and both the rows and the detail pages are made from that copy.
 * Clearing reloads twice: once to disable the button, once when the result arrives.
 */
#include "screens/debug/CacheViewer.h"

#include "store/DataStore.h"
#include "store/Entity.h"

#include <algorithm>

namespace ostrel {

namespace {
// The kinds the list shows, in its order, whether or not this store keeps them.
constexpr const char* kListedKinds[] = {"AuthWindow",       "Favorite",     "FavoriteCollection", "Image",
                                        "MVPDError",        "MVPDProvider", "MVPDProviderDetail", "Page",
                                        "Program",          "Schedule",     "ScheduleList",       "Season",
                                        "ServiceDebugData", "Show",         "ShowCollection",     "Slide",
                                        "SlideCollection",  "Video",        "VideoCollection",    "Watch",
                                        "WatchCollection"};
} // namespace

StoredKinds readStoredKinds(DataStore& store, const Schema& schema) {
    StoredKinds kinds;
    // The listed kinds and no others: the members of a collection of collections are not listed.
    for (const char* name : kListedKinds) {
        // Indexing creates the entry before the schema lookup, so a kind the schema lacks still
        // appears, with a count of 0.
        std::vector<QString>& records = kinds[QString::fromLatin1(name)];
        const auto entity = std::find_if(schema.entities.begin(), schema.entities.end(),
                                         [name](const EntityInfo* e) { return e->table() == name; });
        if (entity == schema.entities.end())
            continue;
        auto lines =
            store.read<std::vector<std::string>>([entity](Context& c) { return c.describeAll(**entity); });
        // A failed read is reported by the store and shows as none.
        if (lines.ok())
            for (const std::string& line : lines.value())
                records.push_back(QString::fromStdString(line));
    }
    return kinds;
}

CacheViewer::CacheViewer(CacheViewerSources sources, QObject* parent)
    : DebugTool(QStringLiteral("Cache"), parent)
    , m_sources(std::move(sources)) {
    loadData();
}

void CacheViewer::loadData() {
    // Kept so that opening a kind shows the same records its row counted.
    m_data = m_sources.read();
    std::vector<DebugRow> rows;
    rows.push_back(DebugRow{QStringLiteral("Clear Cache"), {}, DebugRowKind::button, {}});
    rows.back().enabled = !m_clearing;
    // The map is sorted by key, so rows come out in name order.
    for (const auto& [name, records] : m_data) {
        DebugRow row{name, QString::number(records.size()), DebugRowKind::link, {}};
        // Only the button is in the list at this point, so just the first kind carries the section
        // heading.
        if (rows.size() == 1)
            row.section = QStringLiteral("Stored records");
        rows.push_back(std::move(row));
    }
    m_rows.setRows(std::move(rows));
}

void CacheViewer::choose(int row) {
    // Row 0 is the button because loadData always adds it first.
    if (row == 0) {
        if (m_clearing)
            return;
        // Set before clear is called, because done may run within that call, as the default source
        // does. Set afterwards, the flag would stay true and block every later clear.
        m_clearing = true;
        setStatus(QStringLiteral("Sending what has not reached the server..."));
        loadData();
        m_sources.clear(m_lifetime.bind([this](std::optional<QString> kept) {
            m_clearing = false;
            // With no reason given, this wipes the progress message.
            setStatus(kept.value_or(QString()));
            loadData();
        }));
        return;
    }
    const DebugRow* shown = m_rows.row(row);
    if (!shown)
        return;
    // The row title is also the map key. The static empty list gives both branches a vector to
    // refer to, so no records are copied here.
    const auto found = m_data.find(shown->title);
    static const std::vector<QString> none;
    // The page has no parent, so its deletion is left to whoever handles the signal. It builds its
    // text while being constructed, and a later reload of m_data does not affect it.
    emit open(new CacheDetail(shown->title, found == m_data.end() ? none : found->second));
}

CacheDetail::CacheDetail(const QString& kind, const std::vector<QString>& records, QObject* parent)
    : DebugTool(kind, parent) {
    QString text;
    for (const QString& record : records)
        text += record + QStringLiteral("\n\n\n\n");
    m_rows.setRows({DebugRow{kind, text, DebugRowKind::text, {}}});
}

} // namespace ostrel
