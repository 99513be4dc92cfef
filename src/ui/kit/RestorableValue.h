#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <limits>

namespace ostrel {

/// A layout constant that can be switched off (held at 0) and back on (its earlier value),
/// or moved by an offset from that value. Declared in QML it captures its value the first time
/// it needs one; made in code it starts with 0 as its value.
class RestorableValue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double constant READ constant WRITE setConstant NOTIFY changed FINAL)
    Q_PROPERTY(double restorableValue READ restorableValue WRITE setRestorableValue NOTIFY changed FINAL)
    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY changed FINAL)

public:
    /// Writing this to `constant` restores the restorable value.
    static constexpr double kRestore = std::numeric_limits<double>::max();

    explicit RestorableValue(QObject* parent = nullptr);
    /// Made in code: the restorable value is captured as 0.
    static RestorableValue* inCode(double constant, QObject* parent = nullptr);

    double constant() const { return m_constant; }
    void setConstant(double value);
    double restorableValue();
    void setRestorableValue(double value);
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    Q_INVOKABLE void setOffset(double offset);
    Q_INVOKABLE void restore() { setConstant(kRestore); }

signals:
    void changed();

private:
    static constexpr double kUnset = std::numeric_limits<double>::max();
    void setReal(double value);
    void capture();

    double m_constant = 0;
    double m_restorable = kUnset;
    bool m_disabled = false;
};

} // namespace ostrel
