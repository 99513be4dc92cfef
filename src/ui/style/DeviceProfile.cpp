/*
 * Holds the simulated device's kind and model, and announces a change of either through one shared
 * signal.
 */
#include "ui/style/DeviceProfile.h"

#include "ui/kit/DeviceModel.h"
#include "ui/modal/UiServices.h"

namespace ostrel {

DeviceProfile::DeviceProfile(QObject* parent)
    : QObject(parent) {}

DeviceProfile* DeviceProfile::create(QQmlEngine* engine, QJSEngine*) {
    return UiServices::singletonOf(engine, &UiServices::device);
}

void DeviceProfile::setKind(DeviceKind kind) {
    if (kind == m_kind)
        return;
    // Stored before the signal, so that handlers reading the properties see the new kind.
    m_kind = kind;
    emit changed();
}

void DeviceProfile::setModelIdentifier(const QString& model) {
    if (model == m_model)
        return;
    m_model = model;
    emit changed();
}

// Worked out from the model on each call; the kind plays no part.
bool DeviceProfile::limitsAutoRotation() const {
    return deviceTypeLimitsAutoRotation(deviceTypeFromModelIdentifier(m_model.toStdString()));
}

} // namespace ostrel
