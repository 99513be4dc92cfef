#pragma once

#include "ui/theme/SizeClass.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

/// The simulated device the app runs as: a phone or a tablet, and optionally a hardware model
/// identifier ("iPad6,11"). Size classes and orientation follow it and the window's size.
class DeviceProfile : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Device)
    QML_SINGLETON
    Q_PROPERTY(bool tablet READ isTablet NOTIFY changed FINAL)
    Q_PROPERTY(bool phone READ isPhone NOTIFY changed FINAL)
    Q_PROPERTY(QString modelIdentifier READ modelIdentifier NOTIFY changed FINAL)
    Q_PROPERTY(bool limitsAutoRotation READ limitsAutoRotation NOTIFY changed FINAL)

public:
    // Not default-constructible, so that QML takes its engine's profile from `create`.
    explicit DeviceProfile(QObject* parent);
    /// The engine's own profile (`UiServices`).
    static DeviceProfile* create(QQmlEngine* engine, QJSEngine*);

    DeviceKind kind() const { return m_kind; }
    void setKind(DeviceKind kind);
    bool isTablet() const { return m_kind == DeviceKind::tablet; }
    bool isPhone() const { return m_kind == DeviceKind::phone; }
    QString modelIdentifier() const { return m_model; }
    void setModelIdentifier(const QString& model);
    bool limitsAutoRotation() const;

signals:
    void changed();

private:
    DeviceKind m_kind = DeviceKind::phone;
    QString m_model;
};

} // namespace ostrel
