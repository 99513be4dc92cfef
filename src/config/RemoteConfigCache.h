#pragma once

#include "config/AppConfigurationDTO.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace ostrel {

class UserDefaults;

/// The last adopted remote configuration document, kept in the user defaults byte for byte
/// with the build number that fetched it and when it was stored.
class RemoteConfigCache {
public:
    struct CacheEntry {
        QByteArray originalJSON;
        std::string appVersionWhenLastFetched;
        /// Seconds since 1 January 2001 00:00:00 UTC.
        double timestamp = 0;
    };

    static constexpr const char* kRootKey = "remoteConfigRootDictionaryKey";
    static constexpr const char* kOriginalJSONKey = "originalJSON";
    static constexpr const char* kTimestampKey = "timestamp";
    static constexpr const char* kAppVersionKey = "appVersionWhenLastFetched";

    RemoteConfigCache(UserDefaults& userDefaults, std::shared_ptr<const ConfigurationMetadata> metadata);

    /// The entry, or none when it is missing or any of its three values is of another kind.
    std::optional<CacheEntry> cacheEntry() const;
    /// The cached document; none (with an error line) when the stored bytes no longer make one.
    ConfigDocument readRemoteConfig() const;
    /// Removes an entry that another build stored.
    void purgeRemoteConfigIfBundleVersionChanged(const std::string& buildNumberExecutingNow);
    /// Replaces the entry in one write; the build number is the running bundle's.
    void storeRemoteConfig(const QByteArray& data, double timestamp);

private:
    UserDefaults& m_userDefaults;
    std::shared_ptr<const ConfigurationMetadata> m_metadata;
};

} // namespace ostrel
