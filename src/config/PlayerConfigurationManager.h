#pragma once

#include "config/Environment.h"
#include "config/NimbrelKeyConfiguration.h"

#include <map>
#include <optional>
#include <vector>

namespace ostrel {

class AppConfiguration;
class UserDefaults;

/// Which app key and environment the video platform is started with. Production builds always
/// use the production release configuration; other builds may offer the document's test
/// configurations and remember a tester's choice across launches.
class PlayerConfigurationManager {
public:
    static constexpr const char* kChosenIdKey = "NimbrelConfigIdUserDefaultsKey";
    static constexpr const char* kProductionReleaseId = "zrk_prod_release_key";

    PlayerConfigurationManager(const AppConfiguration& appConfig, Environment environment,
                               UserDefaults& defaults);

    bool configurationOverrideAllowed() const { return m_overrideAllowed; }
    /// The stored choice where it still names an available configuration, else production.
    NimbrelKeyConfiguration currentConfiguration() const;
    /// Remembers the choice's id; ignored where overrides are not allowed.
    void setCurrentConfiguration(const NimbrelKeyConfiguration& configuration);
    NimbrelKeyConfiguration productionReleaseConfiguration() const;
    /// Production first, then the test configurations where overrides are allowed.
    std::vector<NimbrelKeyConfiguration> availableConfigurations() const;
    /// A later entry of the same id replaces an earlier one.
    std::map<QString, NimbrelKeyConfiguration> configurationsById() const;
    std::optional<NimbrelKeyConfiguration> configuration(const QString& id) const;

private:
    const AppConfiguration& m_appConfig;
    bool m_overrideAllowed;
    UserDefaults& m_defaults;
};

} // namespace ostrel
