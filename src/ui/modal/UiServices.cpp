#include "ui/modal/UiServices.h"

#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/Sharing.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/MessageBanner.h"
#include "ui/style/DeviceProfile.h"

#include <QQmlEngine>

namespace ostrel {
namespace {

constexpr const char* kEngineProperty = "ostrelUiServices";

} // namespace

UiServices::UiServices(QObject* parent)
    : QObject(parent)
    , m_modals(std::make_unique<ModalStack>(nullptr))
    , m_gate(std::make_unique<ParentalGate>(*m_modals))
    , m_systemSettings(std::make_unique<SystemSettings>(*m_modals))
    , m_sharing(std::make_unique<Sharing>(*m_modals))
    , m_banners(std::make_unique<MessageBanner>(nullptr))
    , m_device(std::make_unique<DeviceProfile>(nullptr)) {}

UiServices::~UiServices() = default;

void UiServices::attach(QQmlEngine& engine, UiServices& services) {
    engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(&services)));
}

UiServices& UiServices::of(QQmlEngine& engine) {
    if (auto* services = dynamic_cast<UiServices*>(engine.property(kEngineProperty).value<QObject*>()))
        return *services;
    auto* made = new UiServices(&engine);
    attach(engine, *made);
    return *made;
}

} // namespace ostrel
