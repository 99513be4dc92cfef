#include "screens/debug/DebugMenu.h"

#include "foundation/Log.h"
#include "screens/debug/DebugText.h"

namespace ostrel {

namespace {
DebugRow link(const QString& title, const QString& section = {}) {
    return DebugRow{title, {}, DebugRowKind::link, section};
}
DebugRow fact(const QString& title, const QString& value) {
    return DebugRow{title, value, DebugRowKind::value, {}};
}
} // namespace

DebugMenuTool::DebugMenuTool(DebugMenuSources sources, QObject* parent)
    : DebugTool(QStringLiteral("Debug"), parent)
    , m_sources(std::move(sources)) {}

void DebugMenuTool::appear() {
    showRows();
    // A configuration chosen in its tool loads while the menu comes back: name it once it has.
    if (!m_sources.libraryEnvironment()) {
        m_sources.whenLibraryLoaded(m_lifetime.bind([this] { showRows(); }));
    }
}

void DebugMenuTool::showRows() {
    const auto ttl = m_sources.providerTtl();
    const auto environment = m_sources.libraryEnvironment();
    m_entries = {
        {link(QStringLiteral("Vorn API"), QStringLiteral("Service")), QStringLiteral("VornAPISegue"), {}},
        {link(QStringLiteral("App Config")), QStringLiteral("AppConfigSegue"), {}},
        {link(QStringLiteral("Cache")), QStringLiteral("CacheSegue"), {}},
        {link(QStringLiteral("Favorites"), QStringLiteral("Misc")),
         QStringLiteral("FavoritesDebugSegue"),
         {}},
        {link(QStringLiteral("IDM/Trial Info")), QStringLiteral("TrialDebugSegue"), {}},
        {link(QStringLiteral("ZRK Conf: ") + valueOrNone(environment)),
         QStringLiteral("ZRKConfigurationSegue"),
         {}},
        {link(QStringLiteral("Geo Location")), QStringLiteral("GeoLocationSegue"), {}},
        {link(QStringLiteral("Environment Variables")), QStringLiteral("EnvironmentVariablesSegue"), {}},
        {link(QStringLiteral("Logs")), QStringLiteral("LogsSegue"), {}},
        {link(QStringLiteral("Live")), QStringLiteral("LiveDebugSegue"), {}},
        {link(QStringLiteral("Notifications")), QStringLiteral("NotificationsSegue"), {}},
        {fact(QStringLiteral("MVPD TTL:"), ttl.value_or(QStringLiteral("Not Authenticated"))), {}, {}},
        {fact(QStringLiteral("Version:"), m_sources.version), {}, {}},
        {fact(QStringLiteral("Build:"), m_sources.build), {}, {}},
        {fact(QStringLiteral("ZRK Version:"), m_sources.frameworkVersion().value_or(QString())), {}, {}},
        {fact(QStringLiteral("Session ID:"), m_sources.sessionId()), {}, {}},
        {DebugRow{QStringLiteral("Force Crash"), {}, DebugRowKind::button, QStringLiteral("Actions")},
         {},
         [this] { m_sources.forceCrash(); }},
    };
    std::vector<DebugRow> rows;
    rows.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        rows.push_back(entry.row);
    m_rows.setRows(std::move(rows));
}

void DebugMenuTool::choose(int row) {
    if (row < 0 || row >= static_cast<int>(m_entries.size()))
        return;
    const Entry& entry = m_entries[static_cast<size_t>(row)];
    // A segue goes before an action; no row has both.
    if (!entry.segue.isEmpty()) {
        if (std::unique_ptr<DebugTool> tool = m_sources.makeTool(entry.segue))
            emit open(tool.release());
        else
            LOG_ERROR("No debug tool for " + entry.segue.toStdString());
        return;
    }
    if (entry.action)
        entry.action();
}

} // namespace ostrel
