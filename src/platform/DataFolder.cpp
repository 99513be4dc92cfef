/*
 * Works out the app's folder paths from a given root or the XDG environment variables. Composing a
 * path touches no disk; a folder comes into being only when its path is passed to ensure().
 */
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ostrel {
namespace {

// A relative value is ignored, as the XDG convention asks: "data" gives the fallback, "/srv/data"
// gives "/srv/data/ostrel".
QString xdgFolder(const char* variable, const QString& fallback) {
    const QString base = qEnvironmentVariable(variable);
    return QDir(base.isEmpty() || !QDir::isAbsolutePath(base) ? fallback : base)
        .filePath(QStringLiteral("ostrel"));
}

} // namespace

DataFolder::DataFolder(QString root) {
    if (root.isEmpty()) {
        m_root = xdgFolder("XDG_DATA_HOME", QDir::home().filePath(QStringLiteral(".local/share")));
        m_cache = xdgFolder("XDG_CACHE_HOME", QDir::home().filePath(QStringLiteral(".cache")));
    } else {
        // Made absolute once, so a later change of working directory does not move the data.
        m_root = QDir(root).absolutePath();
        m_cache = QDir(m_root).filePath(QStringLiteral("cache"));
    }
}

QString DataFolder::settingsFile() const {
    return QDir(m_root).filePath(QStringLiteral("settings.json"));
}

QString DataFolder::logs() const {
    return QDir(m_root).filePath(QStringLiteral("logs"));
}

QString DataFolder::crashReports() const {
    return QDir(m_root).filePath(QStringLiteral("crash-reports"));
}

QString DataFolder::keychain() const {
    return QDir(m_root).filePath(QStringLiteral("keychain"));
}

QString DataFolder::cache() const {
    return m_cache;
}

QString DataFolder::temporary() const {
    return QDir(m_root).filePath(QStringLiteral("tmp"));
}

bool DataFolder::ensure(const QString& path) {
    if (!QDir().mkpath(path))
        return false;
    // Applied to a folder that already existed as well; parents made on the way keep their default
    // permissions.
    return QFile::setPermissions(path,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace ostrel
