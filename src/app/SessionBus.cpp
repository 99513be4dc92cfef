/*
 * Checks the variable first; without it, sessionBus() is never asked to connect.
 */
#include "app/SessionBus.h"

#include <QDBusConnection>

namespace ostrel {

bool sessionBusRuns() {
    return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") &&
           QDBusConnection::sessionBus().isConnected();
}

} // namespace ostrel
