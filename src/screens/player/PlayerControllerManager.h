#pragma once

#include "nimbrel/Nimbrel.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

namespace ostrel {

class PlayerConfigurationManager;

/// Loads the video-platform library's configuration for the app's whole life and holds the work
/// that needs it until it is loaded. A failed load keeps that work queued and is tried again when
/// the connection returns or more work is queued.
class PlayerControllerManager : public QObject {
public:
    struct Settings {
        std::string secret;
        /// The analytics session id, read at each load.
        std::function<std::optional<std::string>()> sessionId;
    };

    PlayerControllerManager(Nimbrel& nimbrel, const PlayerConfigurationManager& configManager,
                            Settings settings, QObject* parent = nullptr);

    const PlayerConfigurationManager& configManager() const { return m_configManager; }
    bool isLoaded() const { return m_loaded; }

    /// Loads (again, dropping a loaded configuration first); queued work runs in order once loaded.
    void loadNimbrelConfiguration();
    /// Runs `task` at once when loaded, otherwise after the load; a failed load is then retried.
    void runAfterLoad(std::function<void()> task);
    /// The device is online again: a failed load is tried again.
    void connectivityReturned();

    /// The library's environment number for an entry's environment text.
    static NimbrelEnvironment environmentNumber(const QString& text);

private:
    void loadFinished(const std::optional<NimbrelAnyError>& error, int generation);

    Nimbrel& m_nimbrel;
    const PlayerConfigurationManager& m_configManager;
    Settings m_settings;
    std::vector<std::function<void()>> m_tasks;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_failed = false;
    int m_generation = 0;
};

} // namespace ostrel
