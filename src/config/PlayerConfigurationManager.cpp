/*
 * Decides which key configuration is in force by combining the app configuration with an id stored
 * in the user defaults. The list of available entries feeds the id map, the map answers lookups,
 * and the current choice is such a lookup with production as the fallback. Whether overrides are
 * allowed is settled once, at construction, from the environment.
 */
#include "config/PlayerConfigurationManager.h"

#include "config/AppConfiguration.h"
#include "platform/UserDefaults.h"

namespace ostrel {

PlayerConfigurationManager::PlayerConfigurationManager(const AppConfiguration& appConfig,
                                                       Environment environment, UserDefaults& defaults)
    : m_appConfig(appConfig)
    , m_overrideAllowed(allowsPlayerConfigurationOverride(environment))
    , m_defaults(defaults) {}

NimbrelKeyConfiguration PlayerConfigurationManager::productionReleaseConfiguration() const {
    return {QString::fromLatin1(kProductionReleaseId), QStringLiteral("Prod Release"),
            m_appConfig.zrkProductionReleaseKeyName(), m_appConfig.zrkProductionReleaseKeyEnvironment(),
            true};
}

std::vector<NimbrelKeyConfiguration> PlayerConfigurationManager::availableConfigurations() const {
    std::vector<NimbrelKeyConfiguration> list{productionReleaseConfiguration()};
    if (m_overrideAllowed) {
        for (auto& entry : m_appConfig.zrkTestKeys())
            list.push_back(std::move(entry));
    }
    return list;
}

// Production is inserted first, so a test entry that carries the production id takes its place
// here, while availableConfigurations still lists both.
std::map<QString, NimbrelKeyConfiguration> PlayerConfigurationManager::configurationsById() const {
    std::map<QString, NimbrelKeyConfiguration> byId;
    for (auto& entry : availableConfigurations())
        byId[entry.id] = entry;
    return byId;
}

std::optional<NimbrelKeyConfiguration> PlayerConfigurationManager::configuration(const QString& id) const {
    auto byId = configurationsById();
    auto it = byId.find(id);
    return it == byId.end() ? std::nullopt : std::optional(it->second);
}

NimbrelKeyConfiguration PlayerConfigurationManager::currentConfiguration() const {
    if (m_overrideAllowed) {
        // A stored id that the document no longer lists finds nothing and falls through to
        // production; the stored id itself is left alone.
        if (auto id = m_defaults.string(kChosenIdKey)) {
            if (auto chosen = configuration(QString::fromStdString(*id)))
                return *chosen;
        }
    }
    return productionReleaseConfiguration();
}

void PlayerConfigurationManager::setCurrentConfiguration(const NimbrelKeyConfiguration& configuration) {
    // Only the id is kept, so key and environment are looked up afresh on each read and follow
    // changes in the document.
    if (m_overrideAllowed)
        m_defaults.setString(kChosenIdKey, configuration.id.toStdString());
}

} // namespace ostrel
