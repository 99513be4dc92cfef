#pragma once

#include "config/AppConfigurationDTO.h"

#include <memory>

namespace ostrel {

/// An immutable pair of the packaged document and, when there is one, the last remote document.
/// The remote document answers first, key by key; a key it lacks, holds as null or holds with a
/// value of the wrong type is answered by the packaged document.
class ConfigSet {
public:
    ConfigSet(ConfigDocument bundledConfig, ConfigDocument remoteConfig);
    /// Keeps the packaged document of `set` and takes `remoteConfig`; `set` is unchanged.
    ConfigSet(const ConfigSet& set, ConfigDocument remoteConfig);

    const ConfigDocument& bundledConfig() const { return m_bundled; }
    const ConfigDocument& remoteConfig() const { return m_remote; }

    template <typename T> std::optional<T> value(std::string_view key) const {
        for (const auto* layer : {m_remote.get(), m_bundled.get()}) {
            if (!layer)
                continue;
            if (auto v = layer->template value<T>(key))
                return v;
        }
        return std::nullopt;
    }
    template <typename T> std::optional<T> value(CoreConfigId key) const { return value<T>(rawKey(key)); }
    template <typename T> std::optional<T> value(AppConfigId key) const { return value<T>(rawKey(key)); }

    /// A missing value is fatal: only for keys the packaged document is checked to carry.
    template <typename T> T requiredValue(std::string_view key) const {
        if (auto v = value<T>(key))
            return *v;
        failRequired(key);
    }
    template <typename T> T requiredValue(CoreConfigId key) const { return requiredValue<T>(rawKey(key)); }
    template <typename T> T requiredValue(AppConfigId key) const { return requiredValue<T>(rawKey(key)); }

private:
    [[noreturn]] static void failRequired(std::string_view key);

    ConfigDocument m_bundled;
    ConfigDocument m_remote;
};

using SharedConfigSet = std::shared_ptr<const ConfigSet>;

} // namespace ostrel
