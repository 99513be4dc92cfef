#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/debug/DebugTool.h"

#include <functional>
#include <vector>

namespace ostrel {

class AppConfiguration;

/// One of the content API environments the editor switches to.
struct ContentEnvironmentChoice {
    QString title;
    QString apiBase;
    QString webBase;
};

/// What the configuration editor changes besides the configuration itself.
struct ConfigEditorActions {
    /// The three environments, in row order.
    std::vector<ContentEnvironmentChoice> environments;
    /// The load animations' timing changed: the home and show grids take new animators.
    std::function<void()> animationTimingChanged = [] {};
    /// Moves the content API: what has not reached the old one is sent, then `apply` sets the new
    /// addresses and a new store takes every kept view model; `done` hears why, when nothing moved.
    std::function<void(std::function<void()> apply, std::function<void(std::optional<QString> kept)> done)>
        switchContentEnvironment =
            [](std::function<void()> apply, std::function<void(std::optional<QString>)> done) {
                apply();
                done(std::nullopt);
            };
    /// Fetches the remote configuration, forced; its answer is not waited for.
    std::function<void()> forceRemoteFetch = [] {};
};

/// Every effective configuration value, editable in memory: the two animation timings, one row
/// per registered key that holds a value (sorted by key), and the live timeout. Secrets show as
/// dots and stay editable. A required key refuses an empty text or one that does not read as its
/// type and keeps, shown and used, its last valid one; an optional key takes what was typed: null
/// for a text that is no number or URL, false for any text but "true", and the text for the rest.
class ConfigEditor : public DebugTool {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")

public:
    ConfigEditor(AppConfiguration& configuration, ConfigEditorActions actions, QObject* parent = nullptr);

    void choose(int row) override;
    void edit(int row, const QString& text) override;
    /// Rebuilds the rows from the configuration.
    void reloadRows();

    /// The four command rows above the fields.
    static constexpr int kCommandRows = 4;

private:
    struct Field {
        std::string key; ///< empty for the three tuning rows
        std::function<void(const QString&)> handle;
    };
    void editProperty(int row, const std::string& key, const QString& text);

    AppConfiguration& m_config;
    ConfigEditorActions m_actions;
    std::vector<Field> m_fields;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
