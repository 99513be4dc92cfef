#pragma once

#include "nimbrel/Geolocation.h"

#include "foundation/Event.h"

#include <QObject>

#include <optional>
#include <string>

namespace ostrel {

class UserDefaults;

/// The app's one source of the device location: decides when to ask for permission, remembers the
/// user's answers, runs coarse updates while authorised and announces new locations and
/// authorisation changes. The debug location override subclasses it.
class LocationService : public QObject, protected LocationSource::Listener {
public:
    enum class StartResult { shouldPromptUserForLocationAccess, doNotPromptUserForLocationAccess };

    static constexpr double kLocationUpdateMinimumDistanceDeltaInMeters = 5000.0;
    static constexpr const char* kInitialLocationPermissionPromptResponseKey =
        "InitialLocationPermissionPromptResponse";
    static constexpr const char* kSecondLocationPermissionPromptDisplayedKey =
        "SecondLocationPermissionPromptDisplayed";

    /// `source` is this service's own client of the device location (with the 5000 m filter).
    LocationService(LocationSource& source, UserDefaults& defaults, QObject* parent = nullptr);
    ~LocationService() override;

    virtual bool isGeneratingLocationUpdates() const;
    virtual bool serviceRunning() const { return m_serviceRunning; }
    virtual void setServiceRunning(bool running) { m_serviceRunning = running; }
    virtual bool appLocationServicesOn() const;
    virtual bool deviceLocationServicesOn() const;
    virtual std::optional<GeoPosition> location() const { return m_location; }
    virtual void setLocation(std::optional<GeoPosition> location) { m_location = location; }

    virtual StartResult startService();
    virtual void setUserPromptedForLocationPermission();
    virtual void stopService();
    virtual void startLocationUpdates();

    LocationAuthorization lastAuthorizationStatus() const { return m_lastStatus; }
    bool requestingPermission() const { return m_requestingPermission; }

    /// "LocationDidUpdateNotification": the new location, once `location` is set.
    Event<GeoPosition> locationDidUpdate;
    /// "LocationAuthorizationDidUpdateNotification": after every authorisation change.
    Event<LocationAuthorization> authorizationDidUpdate;

    static bool isAuthorised(LocationAuthorization status);
    static std::string statusName(LocationAuthorization status);

protected:
    void locationUpdated(GeoPosition position) override;
    void locationFailed(bool notYetKnown, std::string message) override;
    void authorizationChanged(LocationAuthorization status) override;

private:
    void stopLocationUpdates();
    void requestPermission();
    std::optional<bool> storedBool(const char* key) const;
    void storeBool(const char* key, bool value);

    LocationSource& m_source;
    UserDefaults& m_defaults;
    LocationAuthorization m_lastStatus;
    bool m_requestingPermission = false;
    bool m_serviceRunning = false;
    bool m_listening = false;
    std::optional<GeoPosition> m_location;
};

} // namespace ostrel
