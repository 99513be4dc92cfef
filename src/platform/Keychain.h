#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace ostrel {

/// Secrets (tokens, passwords) kept by the system. Every operation answers exactly once on
/// the GUI thread, later than the call; reading a key that was never written answers none.
class Keychain {
public:
    virtual ~Keychain() = default;
    virtual void read(const QString& key, Completion<std::optional<QByteArray>> done) = 0;
    virtual void write(const QString& key, const QByteArray& secret, Completion<void> done) = 0;
    virtual void remove(const QString& key, Completion<void> done) = 0;
};

/// The desktop's secret service, or, where none runs, a file in the data folder that only
/// its owner can read, encrypted with a key kept in a second owner-only file. Secrets never
/// appear in the log.
class SystemKeychain final : public QObject, public Keychain {
    Q_OBJECT
public:
    /// `service` names the app's entries in the secret service; `fallbackDirectory` holds
    /// the encrypted file when there is no secret service.
    SystemKeychain(QString service, QString fallbackDirectory, QObject* parent = nullptr);
    ~SystemKeychain() override;

    void read(const QString& key, Completion<std::optional<QByteArray>> done) override;
    void write(const QString& key, const QByteArray& secret, Completion<void> done) override;
    void remove(const QString& key, Completion<void> done) override;

    /// Skip the secret service and use only the file (as when none runs).
    void useFileOnly();
    bool usesFile() const;

private:
    class EncryptedFile;
    QString m_service;
    std::unique_ptr<EncryptedFile> m_file;
    bool m_fileOnly = false;
};

/// A keychain in memory, for tests and for runs that must not touch the user's secrets.
class MemoryKeychain final : public QObject, public Keychain {
    Q_OBJECT
public:
    explicit MemoryKeychain(QObject* parent = nullptr);
    void read(const QString& key, Completion<std::optional<QByteArray>> done) override;
    void write(const QString& key, const QByteArray& secret, Completion<void> done) override;
    void remove(const QString& key, Completion<void> done) override;
    const std::map<QString, QByteArray>& entries() const { return m_entries; }

private:
    std::map<QString, QByteArray> m_entries;
};

} // namespace ostrel
