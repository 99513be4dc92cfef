#include "ui/style/DeviceProfile.h"

#include "ui/kit/DeviceModel.h"

namespace ostrel {

DeviceProfile& DeviceProfile::instance() {
    static DeviceProfile* profile = new DeviceProfile;
    return *profile;
}

DeviceProfile* DeviceProfile::create(QQmlEngine* engine, QJSEngine*) {
    auto* profile = &instance();
    QQmlEngine::setObjectOwnership(profile, QQmlEngine::CppOwnership);
    Q_UNUSED(engine);
    return profile;
}

void DeviceProfile::setKind(DeviceKind kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit changed();
}

void DeviceProfile::setModelIdentifier(const QString& model) {
    if (model == m_model)
        return;
    m_model = model;
    emit changed();
}

bool DeviceProfile::limitsAutoRotation() const {
    return deviceTypeLimitsAutoRotation(deviceTypeFromModelIdentifier(m_model.toStdString()));
}

} // namespace ostrel
