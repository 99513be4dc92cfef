/*
 * Keeps the settings page, the device and the stored notification answer in step, and puts the
 * launch questions. The constructor fills the page first and then connects both directions;
 * askAfterSplash later asks for notifications and leaves the location prompt to the load queue.
 */
#include "app/PermissionPrompts.h"

#include "context/NimbrelLoadQueue.h"
#include "foundation/Log.h"
#include "platform/Device.h"
#include "platform/UserDefaults.h"
#include "station/LocationService.h"
#include "station/LocationServiceSlot.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/SystemSettings.h"

#include <QPointer>

namespace ostrel {

PermissionPrompts::PermissionPrompts(SystemSettings& settings, ModalStack& modals, Device& device,
                                     UserDefaults& defaults, bool simulated, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_modals(modals) {
    const auto fromDevice = [&device] {
        switch (device.locationPermission()) {
        case LocationPermission::notDetermined:
            return SystemSettings::NotDetermined;
        case LocationPermission::denied:
            return SystemSettings::Denied;
        case LocationPermission::authorized:
            break;
        }
        return SystemSettings::Allowed;
    };
    // A stored answer wins; the default counts only when none is stored.
    const auto notifications =
        defaults.integer(kNotificationPermissionKey)
            .value_or(simulated ? SystemSettings::Allowed : SystemSettings::NotDetermined);
    // Both states are set before changed is connected below, so a default is not written back as
    // if the viewer had answered.
    settings.setState(SystemSettings::Notifications, static_cast<int>(notifications));
    settings.setState(SystemSettings::Location, fromDevice());
    connect(&device, &Device::locationPermissionChanged, this,
            [&settings, fromDevice] { settings.setState(SystemSettings::Location, fromDevice()); });
    // Either change writes both settings back. NotDetermined is skipped, so a question still open
    // is not recorded as answered.
    connect(&settings, &SystemSettings::changed, this, [&settings, &device, &defaults] {
        if (const auto answer = settings.state(SystemSettings::Notifications);
            answer != SystemSettings::NotDetermined)
            defaults.setInteger(kNotificationPermissionKey, answer);
        if (const auto location = settings.state(SystemSettings::Location);
            location != SystemSettings::NotDetermined)
            device.setLocationPermission(location == SystemSettings::Allowed ? LocationPermission::authorized
                                                                             : LocationPermission::denied);
    });
}

void PermissionPrompts::askAfterSplash(NimbrelLoadQueue& loaded, LocationServiceSlot& location,
                                       QObject& screen) {
    // The screen goes before these prompts do.
    QPointer<QObject> guard(&screen);
    loaded.performWhenLoaded([this, guard, &location] {
        if (guard)
            // The service in use by then: the override may have replaced it meanwhile.
            promptForLocationIfNeeded(location.current(), *guard);
    });
    m_settings.request(SystemSettings::Notifications, [](bool granted) {
        LOG_INFO(std::string("Registered for notifications: ") + (granted ? "allowed" : "not allowed"));
    });
}

// A running service is not started again. Otherwise the start itself tells whether to prompt, and
// other results end here.
void PermissionPrompts::promptForLocationIfNeeded(LocationService& location, QObject& screen) {
    if (location.serviceRunning() ||
        location.startService() != LocationService::StartResult::shouldPromptUserForLocationAccess)
        return;
    // Recorded before the alert is queued, so it stands even if the screen goes before the alert
    // can show.
    location.setUserPromptedForLocationPermission();
    QPointer<QObject> guard(&screen);
    SystemSettings* settings = &m_settings;
    ModalStack* modals = &m_modals;
    // Queued, so the alert opens from the event loop and not inside the load callback. With the
    // screen as context, the call is dropped if the screen is destroyed first.
    QMetaObject::invokeMethod(
        &screen,
        [guard, settings, modals] {
            if (guard)
                modals->showAlert(locationNeededAlert([settings] { settings->openSettings(); }, {}));
        },
        Qt::QueuedConnection);
}

} // namespace ostrel
