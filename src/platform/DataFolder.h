#pragma once

#include <QString>

namespace ostrel {

/// Where the app keeps what it writes: one folder (by default under the XDG data home)
/// with settings, the store, crash reports and logs in their own subfolders, plus a cache
/// folder and a private temporary folder. Folders are created owner-only on first use.
class DataFolder {
public:
    /// `root` as given, or $XDG_DATA_HOME/ostrel (~/.local/share/ostrel) when empty. The
    /// cache lies under root/cache when a root is given, else $XDG_CACHE_HOME/ostrel.
    explicit DataFolder(QString root = {});

    const QString& root() const { return m_root; }
    QString settingsFile() const;
    QString logs() const;
    QString crashReports() const;
    QString keychain() const;
    QString cache() const;
    /// A temporary folder only the owner can enter (snapshots, downloads in progress).
    QString temporary() const;

    /// Creates the folder (and its parents) with mode 0700 when missing; false on failure.
    static bool ensure(const QString& path);

private:
    QString m_root;
    QString m_cache;
};

} // namespace ostrel
