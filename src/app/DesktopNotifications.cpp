/*
 * Shows notifications through D-Bus and ties each one to the callback for its click. show
 * subscribes to the service's signals once, sends Notify without blocking and, when the reply
 * brings an id, files the callback under it in m_opened. The signal slots then look that id up: a
 * click takes the callback out and runs it, a close just drops it. Replies and signals arrive
 * through the event loop.
 */
#include "app/DesktopNotifications.h"

#include "app/SessionBus.h"
#include "foundation/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace ostrel {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kAnswerTimeoutMsec = 2000;
} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent) {}

// Tells only that a bus runs; whether a notification service answers on it shows in the reply to
// Notify.
bool DesktopNotifications::available() const {
    return sessionBusRuns();
}

void DesktopNotifications::show(const QString& title, const QString& body, std::function<void()> opened,
                                std::function<void()> refused) {
    // Here refused runs before show returns; after a failed call it runs later, from the event
    // loop.
    if (!available()) {
        refused();
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Subscribed once per object, since a second connect would deliver each signal twice.
    if (!m_listening) {
        m_listening = true;
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(actionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(closed(uint, uint)));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The explicit uint and int match the argument types Notify declares. Id 0 asks for a new
    // notification instead of replacing one, "default" is the action key for a click on the
    // notification itself, and -1 leaves the expiry to the service.
    call << QCoreApplication::applicationName() << uint(0) << QString() << title << body
         << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << QVariantMap() << int(-1);
    // The watcher is this object's child: an answer after it has gone reaches no one.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerTimeoutMsec), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, opened = std::move(opened), refused = std::move(refused)](QDBusPendingCallWatcher* answered) {
            answered->deleteLater();
            // A reply that does not carry a uint counts as an error too.
            const QDBusPendingReply<uint> reply = *answered;
            if (reply.isError()) {
                LOG_ERROR("The desktop did not take the notification: " +
                          reply.error().message().toStdString());
                refused();
                return;
            }
            m_opened[reply.value()] = opened;
        });
}

void DesktopNotifications::actionInvoked(uint id, const QString&) {
    // An id that is not in the map, such as one from another program's notification, is ignored.
    const auto found = m_opened.find(id);
    if (found == m_opened.end())
        return;
    // Moved out and erased before the call, so the callback runs at most once and may itself
    // change the map.
    auto opened = std::move(found->second);
    m_opened.erase(found);
    if (opened)
        opened();
}

void DesktopNotifications::closed(uint id, uint) {
    m_opened.erase(id);
}

} // namespace ostrel
