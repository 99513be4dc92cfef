#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/debug/DebugTool.h"

#include <functional>
#include <optional>
#include <vector>

namespace ostrel {

/// What the debug menu shows and opens.
struct DebugMenuSources {
    /// The signed-in provider's authentication time to live; none without a provider or a TTL.
    std::function<std::optional<QString>()> providerTtl = [] { return std::nullopt; };
    /// The environment of the video library's loaded configuration.
    std::function<std::optional<QString>()> libraryEnvironment = [] { return std::nullopt; };
    /// Runs a task once the video library's configuration has loaded (at once when it has).
    std::function<void(std::function<void()>)> whenLibraryLoaded = [](const std::function<void()>&) {};
    std::function<std::optional<QString>()> frameworkVersion = [] { return std::nullopt; };
    std::function<QString()> sessionId = [] { return QString(); };
    QString version;
    QString build;
    /// The tool a row's segue opens; none for a segue this build has no tool for.
    std::function<std::unique_ptr<DebugTool>(const QString& segue)> makeTool = [](const QString&) {
        return nullptr;
    };
    /// Ends the app through the crash reporter, which keeps a report for the next launch.
    std::function<void()> forceCrash = [] {};
};

/// The menu: the service tools, the other tools with the build and session facts, and the test
/// crash. The facts are read again each time the menu comes back into view, and once more when a
/// configuration that was still loading has loaded.
class DebugMenuTool : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    explicit DebugMenuTool(DebugMenuSources sources, QObject* parent = nullptr);

    void choose(int row) override;
    void appear() override;

private:
    void showRows();

    struct Entry {
        DebugRow row;
        QString segue;
        std::function<void()> action;
    };
    std::vector<Entry> m_entries;
    DebugMenuSources m_sources;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
