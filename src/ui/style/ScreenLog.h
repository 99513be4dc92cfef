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
    /// "Loading View Controller: <name>" at info level, once per screen.
    Q_INVOKABLE void screenLoaded(const QString& name) const;
    Q_INVOKABLE void error(const QString& message) const;
};

} // namespace ostrel
