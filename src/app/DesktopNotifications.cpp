#include "app/DesktopNotifications.h"

#include "foundation/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace ostrel {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent) {}

bool DesktopNotifications::available() const {
    // Without a session bus there is nothing to ask; no bus is started for it.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

bool DesktopNotifications::show(const QString& title, const QString& body, std::function<void()> opened) {
    if (!available())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_listening) {
        m_listening = true;
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(actionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(closed(uint, uint)));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call << QCoreApplication::applicationName() << uint(0) << QString() << title << body
         << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << QVariantMap() << int(-1);
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, 2000);
    if (!reply.isValid()) {
        LOG_ERROR("The desktop did not take the notification: " + reply.error().message().toStdString());
        return false;
    }
    m_opened[reply.value()] = std::move(opened);
    return true;
}

void DesktopNotifications::actionInvoked(uint id, const QString&) {
    const auto found = m_opened.find(id);
    if (found == m_opened.end())
        return;
    auto opened = std::move(found->second);
    m_opened.erase(found);
    if (opened)
        opened();
}

void DesktopNotifications::closed(uint id, uint) {
    m_opened.erase(id);
}

} // namespace ostrel
