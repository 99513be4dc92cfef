#include "config/ConfigSet.h"

#include "config/ConfigErrors.h"
#include "foundation/Log.h"

namespace ostrel {

ConfigSet::ConfigSet(ConfigDocument bundledConfig, ConfigDocument remoteConfig)
    : m_bundled(std::move(bundledConfig))
    , m_remote(std::move(remoteConfig)) {}

ConfigSet::ConfigSet(const ConfigSet& set, ConfigDocument remoteConfig)
    : m_bundled(set.m_bundled)
    , m_remote(std::move(remoteConfig)) {}

void ConfigSet::failRequired(std::string_view key) {
    const AppError error = config_errors::requiredKeyMissing(key);
    config_errors::stop(error);
}

} // namespace ostrel
