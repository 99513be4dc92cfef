#pragma once

#include <QObject>

namespace ostrel {

class Device;
class LocationService;
class LocationServiceSlot;
class NimbrelLoadQueue;
class ModalStack;
class SystemSettings;
class UserDefaults;

/// The device's permissions as the app asks for them and as its settings page shows them. The
/// page shows the device's location permission and the stored answer to the notification
/// question, and what the viewer changes there goes back to them. Once the splash has gone the
/// location service's start may ask for location (once), and the registration for notifications
/// asks once.
class PermissionPrompts : public QObject {
public:
    /// The simulated device has answered the notification question, as it has the location one.
    PermissionPrompts(SystemSettings& settings, ModalStack& modals, Device& device, UserDefaults& defaults,
                      bool simulated, QObject* parent = nullptr);

    /// Asks what the launch asks once the splash has gone; the location prompt waits for the video
    /// library to load, and comes to nothing once `screen` has gone.
    void askAfterSplash(NimbrelLoadQueue& loaded, LocationServiceSlot& location, QObject& screen);

    static constexpr const char* kNotificationPermissionKey = "NotificationPermission";

private:
    void promptForLocationIfNeeded(LocationService& location, QObject& screen);

    SystemSettings& m_settings;
    ModalStack& m_modals;
};

} // namespace ostrel
