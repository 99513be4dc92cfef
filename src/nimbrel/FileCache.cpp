/*
 * Stores documents on disk, one file per name, and treats an entry as present only while its tag
 * can be read. For a protected save, the tag plus the constant given at construction form the key,
 * protectData scrambles the bytes, and the tag is kept in plain form beside them. Reading runs the
 * other way: the tag is fetched first, the key is rebuilt from it, and revealProtectedData undoes
 * the scrambling. A protected entry therefore needs the same constant, and the same choice of
 * protection, at both ends. Reads report failure as no value; saves just return.
 */
#include "nimbrel/FileCache.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <gcrypt.h>
#include <sys/xattr.h>

#include <cstdint>
#include <memory>

namespace ostrel {

namespace {

constexpr const char* kTagAttribute = "user.com.nimbrel.zrk.cache.tag";

/// The cipher library the desktop's secret store already loads. It is readied once, by whichever
/// of its users comes first; the configuration is read back at every launch, and OpenSSL's own
/// start (its providers and their tables, some two megabytes) waits until a secret is needed.
bool cipherLibraryReady() {
    // A static local is initialised once even when several threads arrive together, and a failed
    // start is remembered too, so later calls do not try again.
    static const bool ready = [] {
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P))
            return true;
        // libgcrypt wants its version check before other set-up calls and the "finished" mark
        // last. When another user in the process has already finished the start, the test above
        // leaves its settings alone.
        if (!gcry_check_version(nullptr))
            return false;
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

// Folds the key text into eight bytes by adding modulo 256, then runs DES over whole blocks. A
// short text repeats, so "abc" gives "abcabcab"; a long one wraps round, so "abcdefghij" gives a
// first byte of 97 + 105 = 202 and a second of 98 + 106 = 204. The text must not be empty, because
// its length is a divisor; both callers test for that first.
std::optional<QByteArray> des(const QByteArray& in, const std::string& keyText, bool encrypt) {
    unsigned char key[8] = {};
    const size_t n = keyText.size();
    for (size_t i = 0; i < std::max<size_t>(8, n); ++i)
        key[i % 8] = static_cast<unsigned char>(key[i % 8] + static_cast<unsigned char>(keyText[i % n]));
    // ECB adds no padding of its own, so input that is not a multiple of eight bytes is refused
    // here.
    if (in.size() % 8 != 0 || !cipherLibraryReady())
        return std::nullopt;
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, GCRY_CIPHER_DES, GCRY_CIPHER_MODE_ECB, 0) != 0)
        return std::nullopt;
    // Closes the handle on each way out below, early returns included.
    std::unique_ptr<gcry_cipher_handle, decltype(&gcry_cipher_close)> owner(handle, gcry_cipher_close);
    // A weak key is still set, and is what the stored data was scrambled with.
    if (const gcry_error_t set = gcry_cipher_setkey(handle, key, sizeof key);
        set != 0 && gcry_err_code(set) != GPG_ERR_WEAK_KEY)
        return std::nullopt;
    QByteArray out(in.size(), '\0');
    const auto* from = reinterpret_cast<const unsigned char*>(in.constData());
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    const gcry_error_t done = encrypt ? gcry_cipher_encrypt(handle, to, out.size(), from, in.size())
                                      : gcry_cipher_decrypt(handle, to, out.size(), from, in.size());
    if (done != 0)
        return std::nullopt;
    return out;
}

} // namespace

namespace cacheprotection {

// Encrypts the data, zero padding up to a multiple of eight, and the true length in eight bytes,
// low byte first. 13 bytes become 13 + 3 + 8 = 24; 16 bytes need no padding and also become 24.
// The trailer is what tells padding from zeros that belong to the data.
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

// Empty data or an empty key hands the input back unchanged, where protectData gives none.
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
    // The trailer is used only when it fits the padding rule. With 24 decrypted bytes, a length of
    // 13 lies between 8 and 16 and cuts the result to 13; a length of 40 does not, so all 24 bytes
    // are returned.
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
        // Scrambling comes before the disk is touched, so if it fails the earlier file and its tag
        // stay as they were.
        auto scrambled = cacheprotection::protectData(data, tag + m_constant);
        if (!scrambled)
            return;
        bytes = *scrambled;
    }
    QDir().mkpath(QString::fromStdString(m_directory));
    const std::string path = pathToStoreCachedData(fileName);
    // QSaveFile writes a temporary file and renames it on commit, so a failed write leaves the old
    // entry in place. The permissions are narrowed before any content goes in.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit())
        return;
    QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The tag has to follow the commit: an attribute belongs to the file itself, and the rename
    // puts a new file at this path without the old one's attribute.
    if (::setxattr(path.c_str(), kTagAttribute, tag.data(), tag.size(), 0) != 0) {
        QSaveFile side(QString::fromStdString(path + ".tag"));
        if (side.open(QIODevice::WriteOnly)) {
            side.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            side.write(QByteArray::fromStdString(tag));
            side.commit();
        }
    } else {
        // The attribute now holds the tag, so a sidecar left by an earlier save must not linger
        // with an outdated one.
        QFile::remove(QString::fromStdString(path + ".tag"));
    }
}

std::optional<std::string> NimbrelFileCache::tagOfCachedData(const std::string& fileName) const {
    const std::string path = pathToStoreCachedData(fileName);
    char buf[1024];
    const ssize_t n = ::getxattr(path.c_str(), kTagAttribute, buf, sizeof buf);
    // The attribute carries no terminating zero, so its length comes from the call; zero or an
    // error leads on to the sidecar.
    if (n > 0)
        return std::string(buf, static_cast<size_t>(n));
    QFile side(QString::fromStdString(path + ".tag"));
    // A sidecar counts only while its data file exists.
    if (QFile::exists(QString::fromStdString(path)) && side.open(QIODevice::ReadOnly)) {
        const QByteArray tag = side.readAll();
        if (!tag.isEmpty())
            return tag.toStdString();
    }
    return std::nullopt;
}

std::optional<QByteArray> NimbrelFileCache::cachedData(const std::string& fileName, bool isProtected) const {
    // The tag is required even for an unprotected entry.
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
