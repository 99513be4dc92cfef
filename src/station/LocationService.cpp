/*
 * Decides from the system's authorisation status and two stored answers whether to ask for
 * location permission, and runs location updates while permission holds. startService registers
 * this object as the source's listener, picks an action for the current status and tells the
 * caller whether to show its own prompt. Later answers arrive through authorizationChanged, which
 * compares them with m_lastStatus to start or stop updates, then raises the event. The source and
 * the defaults are held by reference and must outlive the service.
 */
#include "station/LocationService.h"

#include "foundation/Log.h"
#include "platform/UserDefaults.h"

#include <cstdio>

namespace ostrel {

namespace {

std::string flag(bool value) {
    return value ? "true" : "false";
}

std::string optionalFlag(std::optional<bool> value) {
    return value ? "Optional(" + flag(*value) + ")" : "nil";
}

// A latitude of 51.5 and a longitude of -0.12 give "<+51.500000,-0.120000>"; the widest valid pair
// needs 24 characters, well within the buffer.
std::string positionText(const GeoPosition& p) {
    char text[64];
    std::snprintf(text, sizeof text, "<%+.6f,%+.6f>", p.latitude, p.longitude);
    return text;
}

} // namespace

LocationService::LocationService(LocationSource& source, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_defaults(defaults)
    , m_lastStatus(source.authorization()) {
    LOG_INFO("CoreLocation locationServicesEnabled: " + flag(m_source.servicesEnabled()) +
             " authorization status: " + statusName(m_lastStatus));
}

LocationService::~LocationService() {
    if (m_listening)
        m_source.setListener(nullptr);
}

bool LocationService::isAuthorised(LocationAuthorization s) {
    return s == LocationAuthorization::authorizedAlways || s == LocationAuthorization::authorizedWhenInUse;
}

std::string LocationService::statusName(LocationAuthorization s) {
    switch (s) {
    case LocationAuthorization::notDetermined:
        return "NotDetermined";
    case LocationAuthorization::restricted:
        return "Restricted";
    case LocationAuthorization::denied:
        return "Denied";
    case LocationAuthorization::authorizedWhenInUse:
        return "AuthorizedWhenInUse";
    case LocationAuthorization::authorizedAlways:
        break;
    }
    return "AuthorizedAlways";
}

bool LocationService::isGeneratingLocationUpdates() const {
    // stopService leaves the last location in place, so having one does not prove that the service
    // is running.
    return serviceRunning() && location().has_value() && isAuthorised(m_lastStatus);
}

bool LocationService::appLocationServicesOn() const {
    return m_source.servicesEnabled() && isAuthorised(m_lastStatus);
}

bool LocationService::deviceLocationServicesOn() const {
    return m_source.servicesEnabled();
}

std::optional<bool> LocationService::storedBool(const char* key) const {
    m_defaults.synchronize();
    return m_defaults.boolean(key);
}

void LocationService::storeBool(const char* key, bool value) {
    m_defaults.synchronize();
    m_defaults.setBoolean(key, value);
    m_defaults.synchronize();
}

void LocationService::requestPermission() {
    m_source.requestWhenInUseAuthorization();
}

LocationService::StartResult LocationService::startService() {
    if (serviceRunning())
        return StartResult::doNotPromptUserForLocationAccess;
    LOG_INFO("Starting service");
    setServiceRunning(true);
    m_source.setListener(this);
    m_listening = true;
    // Changes made while nothing was listening went unheard, so the status is read afresh before
    // it is used here and compared against later.
    m_lastStatus = m_source.authorization();
    // Three states matter: no value means no answer was recorded, true that permission was
    // granted, false that it was refused.
    const auto initial = storedBool(kInitialLocationPermissionPromptResponseKey);
    const bool second = storedBool(kSecondLocationPermissionPromptDisplayedKey).value_or(false);
    LOG_INFO("CoreLocation authorization status: " + statusName(m_lastStatus) +
             ". requestingPermission: " + flag(m_requestingPermission) +
             " firstPrompt: " + optionalFlag(initial) + " secondPrompt: " + flag(second));

    switch (m_lastStatus) {
    case LocationAuthorization::authorizedAlways:
    case LocationAuthorization::authorizedWhenInUse:
        startLocationUpdates();
        break;
    case LocationAuthorization::restricted:
        break;
    case LocationAuthorization::notDetermined:
        // An empty optional equals neither true nor false, so the last branch is the one for no
        // recorded answer. This first branch leaves m_requestingPermission as it was, so by itself
        // it does not make the coming answer overwrite the stored one.
        if (initial == true) {
            LOG_WARNING(
                "CLAuthorizationStatus is not determined but we have a true initialPermissionResponse.  "
                "Requesting permission.");
            requestPermission();
        } else if (initial == false) {
            LOG_ERROR(
                "CLAuthorizationStatus is not determined but we have a false initialPermissionResponse.  "
                "Not requesting permission and operating with location off.");
        } else if (!m_requestingPermission) {
            LOG_INFO("Requesting permission to use core location");
            m_requestingPermission = true;
            requestPermission();
        }
        break;
    case LocationAuthorization::denied:
        if (!initial && !deviceLocationServicesOn() && !m_requestingPermission) {
            LOG_INFO("Requesting permission to use location services which are off for the device");
            m_requestingPermission = true;
            requestPermission();
            break;
        }
        // Past this line permission was once granted, is now denied, and the second prompt has not
        // been shown. With device services on, the caller is told to prompt; with them off, the
        // system request is made here and the flag stored, so the next start stops at this check.
        if (!initial || *initial == false || second)
            break;
        // The flag is not stored on this path: the caller must report its prompt through
        // setUserPromptedForLocationPermission, or the next start in the same state asks for it
        // again.
        if (deviceLocationServicesOn())
            return StartResult::shouldPromptUserForLocationAccess;
        LOG_INFO("Requesting permission to re-enable location services");
        storeBool(kSecondLocationPermissionPromptDisplayedKey, true);
        requestPermission();
        break;
    }
    return StartResult::doNotPromptUserForLocationAccess;
}

void LocationService::setUserPromptedForLocationPermission() {
    storeBool(kSecondLocationPermissionPromptDisplayedKey, true);
}

void LocationService::stopService() {
    if (!serviceRunning())
        return;
    LOG_INFO("Stopping service");
    setServiceRunning(false);
    stopLocationUpdates();
    m_source.setListener(nullptr);
    m_listening = false;
}

void LocationService::startLocationUpdates() {
    // Asks the source, not m_lastStatus: authorizationChanged calls this before it updates
    // m_lastStatus, which would still hold the old refusal.
    if (!isAuthorised(m_source.authorization()))
        return;
    LOG_INFO("Starting location updates");
    // Coarse updates: about 3 km accuracy, one every 5 km moved (the source's distance filter).
    m_source.startUpdates();
}

void LocationService::stopLocationUpdates() {
    LOG_INFO("Stopping location updates");
    m_source.stopUpdates();
}

void LocationService::authorizationChanged(LocationAuthorization status) {
    LOG_INFO("status: " + statusName(status));
    if (status != LocationAuthorization::notDetermined && m_requestingPermission) {
        storeBool(kInitialLocationPermissionPromptResponseKey, isAuthorised(status));
        if (isAuthorised(status))
            startLocationUpdates();
        m_requestingPermission = false;
    } else if (isAuthorised(m_lastStatus) && !isAuthorised(status)) {
        stopLocationUpdates();
    } else if (!isAuthorised(m_lastStatus) && isAuthorised(status)) {
        startLocationUpdates();
    }
    // Set after the comparisons above, which need the old status, and before the event, so
    // handlers that read lastAuthorizationStatus see the new one.
    m_lastStatus = status;
    authorizationDidUpdate.raise(status);
}

void LocationService::locationUpdated(GeoPosition position) {
    LOG_VERBOSE("Location update: " + positionText(position));
    setLocation(position);
    locationDidUpdate.raise(position);
}

void LocationService::locationFailed(bool notYetKnown, std::string message) {
    // Failures change no state: the last known location stays, and a position not yet known is not
    // even logged.
    if (notYetKnown)
        return;
    LOG_VERBOSE("didFailWithError: " + message);
}

} // namespace ostrel
