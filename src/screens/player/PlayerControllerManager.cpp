/*
 * Loads the configuration through the library object it was given and releases queued tasks once
 * that load succeeds. Starting a load resets the state flags and raises a generation number, which
 * the answer must match to count. A failed answer leaves the queue untouched, so the next load
 * that succeeds runs those tasks too. Queuing a task starts a load only after a failure; before
 * the first load it just waits.
 */
#include "screens/player/PlayerControllerManager.h"

#include "config/PlayerConfigurationManager.h"
#include "foundation/Log.h"
#include "nimbrel/NimbrelError.h"

#include <QPointer>

namespace ostrel {

PlayerControllerManager::PlayerControllerManager(Nimbrel& nimbrel,
                                                 const PlayerConfigurationManager& configManager,
                                                 Settings settings, QObject* parent)
    : QObject(parent)
    , m_nimbrel(nimbrel)
    , m_configManager(configManager)
    , m_settings(std::move(settings)) {}

// The match is exact and case-sensitive: "DEV" gives 1, while "dev", an empty text or any unknown
// one gives 3.
NimbrelEnvironment PlayerControllerManager::environmentNumber(const QString& text) {
    if (text == QLatin1String("DEV"))
        return 1;
    if (text == QLatin1String("STAGE"))
        return 2;
    return 3;
}

void PlayerControllerManager::loadNimbrelConfiguration() {
    if (m_nimbrel.environment() || m_nimbrel.isConfigurationLoaded() || m_nimbrel.isLoading())
        m_nimbrel.unloadConfiguration();
    m_loaded = false;
    m_failed = false;
    m_loading = true;
    // Marks this load as the current one: if a reload raises the number from 1 to 2, a late answer
    // carrying 1 is dropped in loadFinished and cannot overwrite the newer load's state.
    const int generation = ++m_generation;
    const NimbrelKeyConfiguration entry = m_configManager.currentConfiguration();
    QPointer<PlayerControllerManager> self(this);
    m_nimbrel.loadConfiguration(entry.key.toStdString(), m_settings.secret,
                                environmentNumber(entry.environment),
                                m_settings.sessionId ? m_settings.sessionId() : std::nullopt, 5,
                                [self, generation](std::optional<NimbrelAnyError> error) {
                                    if (self)
                                        self->loadFinished(error, generation);
                                });
}

void PlayerControllerManager::loadFinished(const std::optional<NimbrelAnyError>& error, int generation) {
    if (generation != m_generation)
        return;
    m_loading = false;
    if (error) {
        const std::string description = std::holds_alternative<NimbrelError>(*error)
                                            ? std::get<NimbrelError>(*error).summary()
                                            : std::get<PlatformError>(*error).localizedDescription;
        LOG_ERROR("Error loading ZRKPlayerController: " + description);
        m_failed = true;
        return;
    }
    m_loaded = true;
    // The queue is emptied before the tasks run, and m_loaded is already set, so a task that calls
    // runAfterLoad runs its own task at once and does not alter the vector being looped over.
    auto tasks = std::move(m_tasks);
    m_tasks.clear();
    for (auto& task : tasks)
        task();
}

void PlayerControllerManager::runAfterLoad(std::function<void()> task) {
    if (m_loaded) {
        task();
        return;
    }
    m_tasks.push_back(std::move(task));
    if (m_failed)
        loadNimbrelConfiguration();
}

void PlayerControllerManager::connectivityReturned() {
    if (m_failed && !m_loading)
        loadNimbrelConfiguration();
}

} // namespace ostrel
