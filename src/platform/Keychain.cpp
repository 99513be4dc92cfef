/*
 * Stores secrets by key through QtKeychain jobs, in one sealed file, or in a map in memory.
 * SystemKeychain starts a job for each call unless m_fileOnly is set. When a job's error counts as
 * having no service, its handler sets that flag and answers the same request from the file, as
 * later calls then do. Nothing here clears the flag, so the switch lasts as long as the object,
 * and entries the service already holds are not copied across. File work is done inside the call
 * or handler, and each change seals and writes the whole map again.
 */
#include "platform/Keychain.h"

#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <qt6keychain/keychain.h>

namespace ostrel {
namespace {

// AES-256 takes a key of 256 bits, 32 bytes.
constexpr int kKeySize = 32;
// This is the nonce length OpenSSL assumes for GCM, so neither load() nor save() sets one on the
// context. Changing it needs an extra control call in both.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

AppError keychainError(const std::string& details) {
    return AllErrorDefinitions::dataModelError.makeError("Keychain error", details);
}

// Answers later on the GUI thread, never from inside the call.
template <typename T> void answerLater(QObject* context, Completion<T> done, Result<T> result) {
    // The result is already computed; only its delivery waits for the event loop. The context ties
    // the timer to the keychain, so if that is destroyed first, the callback is dropped and does
    // not run on a dead object.
    QTimer::singleShot(0, context, [done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
    });
}

// QSaveFile writes to a temporary file and puts it in place of the old one only on commit(). A
// failure at any earlier step leaves the previous file as it was. The permissions are narrowed
// before the bytes are written, so the contents are not readable by others in between.
bool writeOwnerOnly(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

/// All secrets in one AES-256-GCM sealed file: nonce, then the sealed JSON map, then the tag.
class SystemKeychain::EncryptedFile {
public:
    explicit EncryptedFile(QString directory)
        : m_directory(std::move(directory)) {}

    // A key that is not in the map is a success holding none; an error means the file itself could
    // not be loaded.
    Result<std::optional<QByteArray>> read(const QString& key) {
        auto all = load();
        if (!all.ok())
            return all.error();
        if (!all->contains(key))
            return std::optional<QByteArray>();
        return std::optional<QByteArray>(QByteArray::fromBase64(all->value(key).toString().toLatin1()));
    }

    // Loads the whole map, changes one entry and saves it all; a secret of none removes the entry.
    // If loading fails nothing is saved, so a file that can't be opened is not replaced by one
    // holding just this entry.
    Result<void> write(const QString& key, const std::optional<QByteArray>& secret) {
        auto all = load();
        if (!all.ok())
            return all.error();
        // JSON strings hold text, not arbitrary bytes, so secrets go in as base64 and read()
        // decodes them.
        if (secret)
            (*all)[key] = QString::fromLatin1(secret->toBase64());
        else
            all->remove(key);
        return save(*all);
    }

private:
    QString path(const char* name) const { return QDir(m_directory).filePath(QString::fromLatin1(name)); }

    // Gives the sealing key from memory, else from its file, else makes a new one. After the first
    // success the key file is not read again by this object.
    Result<QByteArray> key() {
        if (!m_key.isEmpty())
            return m_key;
        QFile file(path("secrets.key"));
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return keychainError("cannot read the secrets key");
            m_key = file.readAll();
            // A key of the wrong length is an error and is not replaced, since a new key could not
            // open what the old one sealed. The member is cleared so that the next call doesn't
            // take the bad bytes for a cached key.
            if (m_key.size() != kKeySize) {
                m_key.clear();
                return keychainError("the secrets key is damaged");
            }
            return m_key;
        }
        QByteArray fresh(kKeySize, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char*>(fresh.data()), kKeySize) != 1)
            return keychainError("no random bytes for a secrets key");
        // The key must be on disk before it is kept and used: anything sealed with a key that was
        // never stored could not be opened in the next run.
        if (!QDir().mkpath(m_directory) || !writeOwnerOnly(path("secrets.key"), fresh))
            return keychainError("cannot write the secrets key");
        // The execute bit is what lets the owner enter the directory.
        QFile::setPermissions(m_directory,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_key = fresh;
        return m_key;
    }

    Result<QJsonObject> load() {
        QFile file(path("secrets.bin"));
        // No file yet means an empty map, not an error, so the first read answers none and creates
        // no key.
        if (!file.exists())
            return QJsonObject();
        auto k = key();
        if (!k.ok())
            return k.error();
        if (!file.open(QIODevice::ReadOnly))
            return keychainError("cannot read the secrets file");
        const QByteArray sealed = file.readAll();
        // Nonce and tag alone take 12 + 16 = 28 bytes. A shorter file would make the plain size
        // below negative.
        if (sealed.size() < kNonceSize + kTagSize)
            return keychainError("the secrets file is damaged");
        // GCM adds no padding, so the plain text is exactly 28 bytes shorter than the file: an
        // empty map, "{}", is sealed in 30 bytes.
        QByteArray plain(sealed.size() - kNonceSize - kTagSize, '\0');
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int len = 0;
        const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
        // The tag is taken from the last 16 bytes and must be set before the final step, which is
        // where it is compared. That step fails if the key, nonce, sealed bytes or tag don't
        // match, so the decrypted bytes are not used before ok is known.
        bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                     reinterpret_cast<const unsigned char*>(k->constData()), in) == 1 &&
                  EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                                    in + kNonceSize, int(plain.size())) == 1 &&
                  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize,
                                      const_cast<unsigned char*>(in + sealed.size() - kTagSize)) == 1 &&
                  EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
        // Freed before ok is looked at, so the failing path releases the context too.
        EVP_CIPHER_CTX_free(ctx);
        if (!ok)
            return keychainError("the secrets file does not open with its key");
        const QJsonDocument doc = QJsonDocument::fromJson(plain);
        if (!doc.isObject())
            return keychainError("the secrets file is damaged");
        return doc.object();
    }

    // Seals the map in the layout load() expects; the offsets in the two must change together.
    Result<void> save(const QJsonObject& all) {
        auto k = key();
        if (!k.ok())
            return k.error();
        const QByteArray plain = QJsonDocument(all).toJson(QJsonDocument::Compact);
        QByteArray sealed(kNonceSize + plain.size() + kTagSize, '\0');
        auto* out = reinterpret_cast<unsigned char*>(sealed.data());
        // A fresh random nonce is drawn for each save, because GCM loses its protection when a
        // nonce is used twice with the same key. It needs no secrecy and is stored in front.
        if (RAND_bytes(out, kNonceSize) != 1)
            return keychainError("no random bytes for a nonce");
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int len = 0;
        // The tag exists only after the final step, so it is fetched last. It goes right behind
        // the sealed text, at 12 + plain.size(), which works because the sealed text is as long as
        // the plain one.
        bool ok =
            EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                               reinterpret_cast<const unsigned char*>(k->constData()), out) == 1 &&
            EVP_EncryptUpdate(ctx, out + kNonceSize, &len,
                              reinterpret_cast<const unsigned char*>(plain.constData()),
                              int(plain.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx, out + kNonceSize + len, &len) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out + kNonceSize + plain.size()) == 1;
        EVP_CIPHER_CTX_free(ctx);
        if (!ok || !writeOwnerOnly(path("secrets.bin"), sealed))
            return keychainError("cannot write the secrets file");
        return {};
    }

    QString m_directory;
    QByteArray m_key;
};

SystemKeychain::SystemKeychain(QString service, QString fallbackDirectory, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_file(std::make_unique<EncryptedFile>(std::move(fallbackDirectory)))
    // Without a session bus there is no secret service to ask.
    , m_fileOnly(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {}

// Defined here because the unique_ptr can delete an EncryptedFile only where that class is
// complete; the header merely declares it.
SystemKeychain::~SystemKeychain() = default;

// Applies to calls made from now on; a job already started still finishes with the service.
void SystemKeychain::useFileOnly() {
    m_fileOnly = true;
}

bool SystemKeychain::usesFile() const {
    return m_fileOnly;
}

namespace {
// Denied access and unclassified errors count as having no service too, so either one moves the
// keychain to the file. Errors outside this list are passed to the caller and leave the service in
// use.
bool meansNoService(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError ||
           error == QKeychain::AccessDenied;
}
} // namespace

void SystemKeychain::read(const QString& key, Completion<std::optional<QByteArray>> done) {
    if (m_fileOnly) {
        answerLater(this, std::move(done), m_file->read(key));
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this,
            [this, key, done = std::move(done)](QKeychain::Job* j) mutable {
                // The signal carries the base class. The cast holds because this handler is
                // connected only to the read job made above.
                auto* readJob = static_cast<QKeychain::ReadPasswordJob*>(j);
                if (j->error() == QKeychain::NoError)
                    done(std::optional<QByteArray>(readJob->binaryData()));
                else if (j->error() == QKeychain::EntryNotFound)
                    done(std::optional<QByteArray>());
                else if (meansNoService(j->error())) {
                    LOG_WARNING("No secret service (" + j->errorString().toStdString() +
                                "); keeping secrets in an encrypted file");
                    // Set before answering, so that calls made from within done() already go to
                    // the file.
                    m_fileOnly = true;
                    done(m_file->read(key));
                } else
                    done(keychainError(j->errorString().toStdString()));
            });
    job->start();
}

void SystemKeychain::write(const QString& key, const QByteArray& secret, Completion<void> done) {
    if (m_fileOnly) {
        answerLater(this, std::move(done), m_file->write(key, secret));
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(m_service, this);
    job->setKey(key);
    job->setBinaryData(secret);
    // The secret is captured by value because the fallback may have to write it after the caller's
    // reference is gone.
    connect(job, &QKeychain::Job::finished, this,
            [this, key, secret, done = std::move(done)](QKeychain::Job* j) mutable {
                if (j->error() == QKeychain::NoError)
                    done(Result<void>());
                else if (meansNoService(j->error())) {
                    LOG_WARNING("No secret service (" + j->errorString().toStdString() +
                                "); keeping secrets in an encrypted file");
                    m_fileOnly = true;
                    done(m_file->write(key, secret));
                } else
                    done(keychainError(j->errorString().toStdString()));
            });
    job->start();
}

void SystemKeychain::remove(const QString& key, Completion<void> done) {
    if (m_fileOnly) {
        answerLater(this, std::move(done), m_file->write(key, std::nullopt));
        return;
    }
    auto* job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this,
            [this, key, done = std::move(done)](QKeychain::Job* j) mutable {
                // Removing an entry that isn't there counts as success, as it does in the file and
                // in memory.
                if (j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound)
                    done(Result<void>());
                else if (meansNoService(j->error())) {
                    m_fileOnly = true;
                    done(m_file->write(key, std::nullopt));
                } else
                    done(keychainError(j->errorString().toStdString()));
            });
    job->start();
}

MemoryKeychain::MemoryKeychain(QObject* parent)
    : QObject(parent) {}

void MemoryKeychain::read(const QString& key, Completion<std::optional<QByteArray>> done) {
    // The value is looked up now and only its delivery is deferred, so a write made before the
    // answer arrives doesn't change it.
    auto it = m_entries.find(key);
    answerLater(
        this, std::move(done),
        Result<std::optional<QByteArray>>(it == m_entries.end() ? std::nullopt : std::optional(it->second)));
}

void MemoryKeychain::write(const QString& key, const QByteArray& secret, Completion<void> done) {
    // The map changes at once, so a read issued right after this call already finds the secret.
    m_entries[key] = secret;
    answerLater(this, std::move(done), Result<void>());
}

void MemoryKeychain::remove(const QString& key, Completion<void> done) {
    m_entries.erase(key);
    answerLater(this, std::move(done), Result<void>());
}

} // namespace ostrel
