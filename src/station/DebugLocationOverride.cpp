/*
 * Stores a test position, a switch and a station in the user defaults, and substitutes that
 * position for the device's. Moving the override in or out of force, or storing a position, raises
 * reportedLocationChanged. OverriddenLocationSource sits between the device source and its
 * listener: it receives both streams, passes on the override's position where there is one, and
 * remembers the device's latest for when the override ends.
 */
#include "station/DebugLocationOverride.h"

#include "foundation/Log.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrel {

DebugLocationOverride::DebugLocationOverride(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults) {}

bool DebugLocationOverride::enabled() const {
    return m_defaults.boolean(kEnabledKey).value_or(false);
}

void DebugLocationOverride::setEnabled(bool enabled) {
    m_defaults.setBoolean(kEnabledKey, enabled);
}

void DebugLocationOverride::setInForce(bool inForce) {
    if (inForce == m_inForce)
        return;
    // Assigned before the event is raised, because reportedLocation() reads the flag.
    m_inForce = inForce;
    reportedLocationChanged.raise(reportedLocation());
}

std::optional<GeoPosition> DebugLocationOverride::storedLocation() const {
    const auto stored = m_defaults.json(kLocationKey);
    if (!stored || !stored->is_object())
        return std::nullopt;
    const auto latitude = stored->find("latitude");
    const auto longitude = stored->find("longitude");
    // Both keys must be found before either iterator is dereferenced. Whole numbers count too, so
    // 40 is accepted as well as 40.5.
    if (latitude == stored->end() || longitude == stored->end() || !latitude->is_number() ||
        !longitude->is_number())
        return std::nullopt;
    const GeoPosition position{latitude->get<double>(), longitude->get<double>()};
    // The limits are inclusive: -180 passes as a longitude, while a latitude of 91 gives none.
    // Writing the test as a negated "within range" also rejects NaN, for which every such
    // comparison is false.
    if (!(std::abs(position.latitude) <= 90 && std::abs(position.longitude) <= 180))
        return std::nullopt;
    return position;
}

void DebugLocationOverride::setStoredLocation(std::optional<GeoPosition> location) {
    if (location)
        m_defaults.setJson(kLocationKey, nlohmann::json{{"latitude", location->latitude},
                                                        {"longitude", location->longitude}});
    else
        m_defaults.remove(kLocationKey);
    m_defaults.synchronize();
    // Read back instead of taken from the argument, so that the switch and the in-force flag
    // apply: storing 40, -74 with the switch off announces none.
    const auto reported = reportedLocation();
    LOG_DEBUG(
        "Updating debug location to: " +
        (reported ? std::to_string(reported->latitude) + "," + std::to_string(reported->longitude) : "nil"));
    reportedLocationChanged.raise(reported);
}

std::optional<GeoPosition> DebugLocationOverride::reportedLocation() const {
    // The in-force flag lives in memory only and starts false, so a stored switch and position
    // have no effect until setInForce(true).
    return m_inForce && enabled() ? storedLocation() : std::nullopt;
}

std::optional<OstrelStationDTO> DebugLocationOverride::station() const {
    const auto stored = m_defaults.json(kStationKey);
    if (!stored)
        return std::nullopt;
    auto station = OstrelStationDTO::fromJson(*stored);
    // A record that cannot be parsed becomes none, and its error is dropped.
    return station ? std::optional<OstrelStationDTO>(std::move(station).value()) : std::nullopt;
}

void DebugLocationOverride::setStation(const std::optional<OstrelStationDTO>& station) {
    if (station)
        m_defaults.setJson(kStationKey, station->toJson());
    else
        m_defaults.remove(kStationKey);
    m_defaults.synchronize();
}

OverriddenLocationSource::OverriddenLocationSource(std::unique_ptr<LocationSource> device,
                                                   DebugLocationOverride& override, QObject* parent)
    : QObject(parent)
    , m_device(std::move(device))
    , m_override(override) {
    // Registering this object as the device's listener routes every device answer through the
    // overrides below before m_listener hears it. The destructor undoes it while m_device still
    // exists.
    m_device->setListener(this);
    m_override.reportedLocationChanged.addHandler(
        this, [](OverriddenLocationSource& source, const std::optional<GeoPosition>& reported) {
            source.overrideChanged(reported);
        });
}

OverriddenLocationSource::~OverriddenLocationSource() {
    m_device->setListener(nullptr);
}

void OverriddenLocationSource::startUpdates() {
    m_updating = true;
    // The device runs even under an override, since its positions are needed once the override
    // ends.
    m_device->startUpdates();
    // Refreshes the value overrideChanged() compares with, then sends the position at once instead
    // of waiting for the device's first one.
    m_reported = m_override.reportedLocation();
    if (m_reported && m_listener)
        m_listener->locationUpdated(*m_reported);
}

void OverriddenLocationSource::stopUpdates() {
    m_updating = false;
    m_device->stopUpdates();
}

void OverriddenLocationSource::locationUpdated(GeoPosition position) {
    // Kept before the listener check and even while overridden, so that overrideChanged() can
    // return to it.
    m_lastDevicePosition = position;
    if (!m_listener)
        return;
    // Each real update re-announces the override's position in its place.
    m_listener->locationUpdated(m_override.reportedLocation().value_or(position));
}

void OverriddenLocationSource::locationFailed(bool notYetKnown, std::string message) {
    // A device failure is withheld while the override supplies a position, since the listener
    // still has one to use.
    if (m_listener && !m_override.reportedLocation())
        m_listener->locationFailed(notYetKnown, std::move(message));
}

void OverriddenLocationSource::authorizationChanged(LocationAuthorization status) {
    if (m_listener)
        m_listener->authorizationChanged(status);
}

void OverriddenLocationSource::overrideChanged(const std::optional<GeoPosition>& reported) {
    // A position stored while the override is out of force changes nothing reported.
    if (reported == m_reported)
        return;
    // Recorded even while updates are stopped; startUpdates() reads the override again. When the
    // override ends before the device has reported anything, nothing is sent until its first
    // position arrives.
    m_reported = reported;
    if (!m_updating || !m_listener)
        return;
    // Back to the device's own position once the override ends.
    if (reported)
        m_listener->locationUpdated(*reported);
    else if (m_lastDevicePosition)
        m_listener->locationUpdated(*m_lastDevicePosition);
}

} // namespace ostrel
