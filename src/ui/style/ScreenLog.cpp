/*
 * Writes screen loads and errors to the log, naming a screen after its controller's class.
 */
#include "ui/style/ScreenLog.h"

#include "foundation/Log.h"

#include <QMetaObject>

namespace ostrel {

QString ScreenLog::screenName(const QObject* controller, const QString& fallback) {
    if (!controller)
        return fallback;
    QString name = QString::fromLatin1(controller->metaObject()->className());
    // The class name carries its namespace: in "ostrel::HomeController" the last "::" is at 6, so
    // mid(8) leaves "HomeController".
    if (const qsizetype colons = name.lastIndexOf(QLatin1String("::")); colons >= 0)
        name = name.mid(colons + 2);
    return name;
}

void ScreenLog::screenLoaded(const QObject* controller, const QString& fallback) const {
    LOG_INFO("Loading View Controller: " + screenName(controller, fallback).toStdString());
}

void ScreenLog::error(const QString& message) const {
    LOG_ERROR(message.toStdString());
}

} // namespace ostrel
