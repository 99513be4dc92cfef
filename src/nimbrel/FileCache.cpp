#include "nimbrel/FileCache.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <openssl/evp.h>
#include <sys/xattr.h>

#include <cstdint>
#include <memory>

namespace ostrel {

namespace {

constexpr const char* kTagAttribute = "user.com.nimbrel.zrk.cache.tag";

std::optional<QByteArray> des(const QByteArray& in, const std::string& keyText, bool encrypt) {
    unsigned char key[8] = {};
    const size_t n = keyText.size();
    for (size_t i = 0; i < std::max<size_t>(8, n); ++i)
        key[i % 8] = static_cast<unsigned char>(key[i % 8] + static_cast<unsigned char>(keyText[i % n]));
    // Single DES as three-key DES with the key repeated: the same cipher, without the legacy provider.
    unsigned char key3[24];
    for (int i = 0; i < 24; ++i)
        key3[i] = key[i % 8];
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx || in.size() % 8 != 0)
        return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr, key3, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray out(in.size() + 8, '\0');
    int len = 0;
    int fin = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                         reinterpret_cast<const unsigned char*>(in.constData()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &fin) != 1)
        return std::nullopt;
    out.resize(len + fin);
    return out;
}

} // namespace

namespace cacheprotection {

std::optional<QByteArray> protectData(const QByteArray& data, const std::string& key) {
    if (data.isEmpty() || key.empty())
        return std::nullopt;
    const std::uint64_t length = static_cast<std::uint64_t>(data.size());
    const qsizetype padded = (data.size() + 7) / 8 * 8;
    QByteArray buffer = data;
    buffer.append(QByteArray(padded - data.size(), '\0'));
    for (int i = 0; i < 8; ++i)
        buffer.append(static_cast<char>((length >> (8 * i)) & 0xff));
    return des(buffer, key, true);
}

std::optional<QByteArray> revealProtectedData(const QByteArray& data, const std::string& key) {
    if (data.isEmpty() || key.empty())
        return data;
    auto plain = des(data, key, false);
    if (!plain || plain->size() < 8)
        return plain;
    std::uint64_t length = 0;
    for (int i = 0; i < 8; ++i)
        length |= static_cast<std::uint64_t>(static_cast<unsigned char>((*plain)[plain->size() - 8 + i]))
                  << (8 * i);
    const auto size = static_cast<std::int64_t>(plain->size());
    if (size - 16 <= static_cast<std::int64_t>(length) && static_cast<std::int64_t>(length) <= size - 8)
        plain->resize(static_cast<qsizetype>(length));
    return plain;
}

} // namespace cacheprotection

NimbrelFileCache::NimbrelFileCache(std::string directory, std::string scramblingConstant)
    : m_directory(std::move(directory))
    , m_constant(std::move(scramblingConstant)) {}

std::string NimbrelFileCache::pathToStoreCachedData(const std::string& fileName) const {
    return QDir(QString::fromStdString(m_directory)).filePath(QString::fromStdString(fileName)).toStdString();
}

void NimbrelFileCache::saveDataToCache(const QByteArray& data, const std::string& fileName,
                                       const std::string& tag, bool protect) {
    if (fileName.empty() || tag.empty() || data.isEmpty())
        return;
    QByteArray bytes = data;
    if (protect) {
        auto scrambled = cacheprotection::protectData(data, tag + m_constant);
        if (!scrambled)
            return;
        bytes = *scrambled;
    }
    QDir().mkpath(QString::fromStdString(m_directory));
    const std::string path = pathToStoreCachedData(fileName);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit())
        return;
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (::setxattr(path.c_str(), kTagAttribute, tag.data(), tag.size(), 0) != 0) {
        QSaveFile side(QString::fromStdString(path + ".tag"));
        if (side.open(QIODevice::WriteOnly)) {
            side.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            side.write(QByteArray::fromStdString(tag));
            side.commit();
        }
    } else {
        QFile::remove(QString::fromStdString(path + ".tag"));
    }
}

std::optional<std::string> NimbrelFileCache::tagOfCachedData(const std::string& fileName) const {
    const std::string path = pathToStoreCachedData(fileName);
    char buf[1024];
    const ssize_t n = ::getxattr(path.c_str(), kTagAttribute, buf, sizeof buf);
    if (n > 0)
        return std::string(buf, static_cast<size_t>(n));
    QFile side(QString::fromStdString(path + ".tag"));
    if (QFile::exists(QString::fromStdString(path)) && side.open(QIODevice::ReadOnly)) {
        const QByteArray tag = side.readAll();
        if (!tag.isEmpty())
            return tag.toStdString();
    }
    return std::nullopt;
}

std::optional<QByteArray> NimbrelFileCache::cachedData(const std::string& fileName, bool isProtected) const {
    auto tag = tagOfCachedData(fileName);
    QFile file(QString::fromStdString(pathToStoreCachedData(fileName)));
    if (!tag || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    if (!isProtected)
        return bytes;
    return cacheprotection::revealProtectedData(bytes, *tag + m_constant);
}

void NimbrelFileCache::deleteCachedData(const std::string& fileName) {
    const QString path = QString::fromStdString(pathToStoreCachedData(fileName));
    QFile::remove(path);
    QFile::remove(path + ".tag");
}

} // namespace ostrel
