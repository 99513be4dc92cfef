#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

/// Lets screens written in QML report to the app's log.
class ScreenLog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// "Loading View Controller: <name>" at info level, once per screen: the class name of its
    /// controller (without the app's namespace), or `fallback` for a screen without one.
    Q_INVOKABLE void screenLoaded(const QObject* controller, const QString& fallback) const;
    static QString screenName(const QObject* controller, const QString& fallback);
    Q_INVOKABLE void error(const QString& message) const;
};

} // namespace ostrel
