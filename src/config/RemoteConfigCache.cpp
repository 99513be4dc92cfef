/*
 * Keeps one remote configuration document in the user defaults and rebuilds it on demand. Storing
 * writes the raw bytes, the time and the running build number as one object; reading validates
 * that object first and parses the bytes afterwards. The purge compares build numbers and must run
 * before a read if a document from another build is not to be used, since the read does not
 * compare them.
 */
#include "config/RemoteConfigCache.h"

#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

namespace ostrel {

RemoteConfigCache::RemoteConfigCache(UserDefaults& userDefaults,
                                     std::shared_ptr<const ConfigurationMetadata> metadata)
    : m_userDefaults(userDefaults)
    , m_metadata(std::move(metadata)) {}

std::optional<RemoteConfigCache::CacheEntry> RemoteConfigCache::cacheEntry() const {
    auto root = m_userDefaults.json(kRootKey);
    if (!root || !root->is_object())
        return std::nullopt;
    // The bytes are kept as base64 text: the settings file is JSON.
    auto encoded = json::string(*root, kOriginalJSONKey);
    const Json* timestamp = json::member(*root, kTimestampKey);
    auto version = json::string(*root, kAppVersionKey);
    if (!encoded || !timestamp || !timestamp->is_number() || !version)
        return std::nullopt;
    // Strict decoding: one illegal character rejects the whole entry, where the default mode would
    // skip it and yield altered bytes.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(*encoded),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return CacheEntry{*decoded, *version, timestamp->get<double>()};
}

ConfigDocument RemoteConfigCache::readRemoteConfig() const {
    auto entry = cacheEntry();
    if (!entry)
        return nullptr;
    // The view borrows the bytes of entry, which therefore has to live until parsing is done.
    auto document = AppConfigurationDTO::fromData(
        m_metadata, std::string_view(entry->originalJSON.constData(), size_t(entry->originalJSON.size())));
    if (!document) {
        LOG_ERROR("Failed to create an instance from the remote config cache entry");
        return nullptr;
    }
    return *document;
}

// Any difference counts, newer or older: an entry from build 41 is removed under build 42, and the
// reverse. An entry that cacheEntry rejects is treated as not found and stays stored.
void RemoteConfigCache::purgeRemoteConfigIfBundleVersionChanged(const std::string& buildNumberExecutingNow) {
    auto entry = cacheEntry();
    if (!entry) {
        LOG_INFO("No cached remote config found");
        return;
    }
    if (entry->appVersionWhenLastFetched == buildNumberExecutingNow) {
        LOG_INFO("Cached remote config build number: " + entry->appVersionWhenLastFetched +
                 " matches our build number " + buildNumberExecutingNow + ".");
        return;
    }
    LOG_INFO("Cached remote config is from build number: " + entry->appVersionWhenLastFetched +
             " and we are build number: " + buildNumberExecutingNow + ". Deleting old cached remote config.");
    m_userDefaults.remove(kRootKey);
}

void RemoteConfigCache::storeRemoteConfig(const QByteArray& data, double timestamp) {
    const Json entry = {{kOriginalJSONKey, data.toBase64().toStdString()},
                        {kTimestampKey, timestamp},
                        {kAppVersionKey, Bundle::main().buildNumber()}};
    m_userDefaults.setJson(kRootKey, entry);
}

} // namespace ostrel
