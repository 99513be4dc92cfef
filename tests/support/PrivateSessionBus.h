#pragma once

#include "support/Wait.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel::testing {

/// A private session bus for the whole binary, set before anything connects to one, with no
/// service files: nothing is started on demand. Register it with
/// `::testing::AddGlobalTestEnvironment(new PrivateSessionBus)` in a binary of its own.
class PrivateSessionBus : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                .arg(m_dir.path())
                .toUtf8());
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        ASSERT_TRUE(m_daemon.waitForStarted()) << "dbus-daemon is in tools/packages.txt";
        ASSERT_TRUE(waitUntil([this] { return m_daemon.canReadLine(); }));
        address() = m_daemon.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address());
    }
    void TearDown() override {
        for (const QString& name : names())
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    /// A connection of its own to the same bus, as another program on the desktop has, apart
    /// from the app's session bus connection.
    static QDBusConnection connection(const QString& name) {
        if (!names().contains(name))
            names().append(name);
        return QDBusConnection::connectToBus(QString::fromLatin1(address()), name);
    }

private:
    static QByteArray& address() {
        static QByteArray value;
        return value;
    }
    static QStringList& names() {
        static QStringList value;
        return value;
    }

    QTemporaryDir m_dir;
    QProcess m_daemon;
};

} // namespace ostrel::testing
