/*
 * Holds a layout number together with the value it returns to. Direct writes, restores and offsets
 * pass through setConstant, which forces 0 while disabled, and setReal signals only when the
 * number changes. The first capture fixes what later restores return to.
 */
#include "ui/kit/RestorableValue.h"

namespace ostrel {

RestorableValue::RestorableValue(QObject* parent)
    : QObject(parent) {}

RestorableValue* RestorableValue::inCode(double constant, QObject* parent) {
    auto* value = new RestorableValue(parent);
    value->m_restorable = 0;
    value->m_constant = constant;
    return value;
}

void RestorableValue::setReal(double value) {
    if (value == m_constant)
        return;
    m_constant = value;
    emit changed();
}

void RestorableValue::capture() {
    if (m_restorable == kUnset)
        m_restorable = m_constant;
}

double RestorableValue::restorableValue() {
    capture();
    return m_restorable;
}

void RestorableValue::setConstant(double value) {
    if (m_disabled) {
        capture();
        setReal(0); // the value written while off is dropped
    } else if (value == kRestore) {
        setReal(restorableValue());
    } else {
        setReal(value);
    }
}

void RestorableValue::setRestorableValue(double value) {
    // The offset survives the change: constant 30 over restorable 20 becomes 60 when the
    // restorable value is set to 50.
    const double offset = m_disabled ? 0 : m_constant - restorableValue();
    m_restorable = value;
    setOffset(offset);
    emit changed();
}

void RestorableValue::setDisabled(bool disabled) {
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    if (disabled) {
        // Captured before zeroing, otherwise 0 could become the value to come back to.
        capture();
        setReal(0);
    } else {
        setReal(restorableValue());
    }
    emit changed();
}

void RestorableValue::setOffset(double offset) {
    setConstant(restorableValue() + offset);
}

} // namespace ostrel
