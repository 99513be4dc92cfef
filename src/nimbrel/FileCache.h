#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace ostrel {

/// The configuration cache: one owner-only file per entry, its tag (the document's "Last-Modified")
/// in an extended attribute, or in a sidecar file where the file system has none.
class NimbrelFileCache {
public:
    /// `scramblingConstant` is appended to the tag to form the scrambling key.
    NimbrelFileCache(std::string directory, std::string scramblingConstant);

    std::string pathToStoreCachedData(const std::string& fileName) const;
    /// Nothing unless name, tag and data are all non-empty.
    void saveDataToCache(const QByteArray& data, const std::string& fileName, const std::string& tag,
                         bool protect);
    std::optional<std::string> tagOfCachedData(const std::string& fileName) const;
    std::optional<QByteArray> cachedData(const std::string& fileName, bool isProtected) const;
    void deleteCachedData(const std::string& fileName);

private:
    std::string m_directory;
    std::string m_constant;
};

/// The cache's scrambling: a little-endian length trailer and an 8-byte key folded from the key text,
/// under DES in ECB mode. Kept byte for byte so cached files stay readable.
namespace cacheprotection {
std::optional<QByteArray> protectData(const QByteArray& data, const std::string& key);
std::optional<QByteArray> revealProtectedData(const QByteArray& data, const std::string& key);
} // namespace cacheprotection

} // namespace ostrel
