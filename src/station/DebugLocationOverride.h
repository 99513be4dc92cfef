#pragma once

#include "station/DebugStations.h"

#include "foundation/Event.h"
#include "nimbrel/Geolocation.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

class UserDefaults;

/// The testers' override of the device location: a stored switch, a stored position and a chosen
/// owned station, kept in the user defaults. While the override is in force (the switch on, and
/// the video-platform configuration in use not the production one, which the app decides) the
/// device reports the stored position instead of its own, to the app and to the video library.
class DebugLocationOverride : public QObject {
public:
    static constexpr const char* kEnabledKey = "OverrideDeviceLocationEnabled";
    static constexpr const char* kLocationKey = "OverrideDeviceLocationValue";
    static constexpr const char* kStationKey = "OverrideOstrelStation";

    explicit DebugLocationOverride(UserDefaults& defaults, QObject* parent = nullptr);

    /// The stored switch; missing reads as off.
    bool enabled() const;
    void setEnabled(bool enabled);
    bool inForce() const { return m_inForce; }
    /// The app's verdict of the rule; a change announces the position now reported.
    void setInForce(bool inForce);

    /// The stored position, kept while the switch is off; none when missing or unreadable.
    std::optional<GeoPosition> storedLocation() const;
    /// Stores the position (none removes it) and announces what is now reported.
    void setStoredLocation(std::optional<GeoPosition> location);
    /// The position the device reports instead of its own: the stored one while in force.
    std::optional<GeoPosition> reportedLocation() const;

    /// The chosen station; none when missing or when its record lacks a key.
    std::optional<OstrelStationDTO> station() const;
    void setStation(const std::optional<OstrelStationDTO>& station);

    /// After every change of the reported position: the position, none when the device's own
    /// is reported again.
    Event<std::optional<GeoPosition>> reportedLocationChanged;

private:
    UserDefaults& m_defaults;
    bool m_inForce = false;
};

/// A device location source that reports the override's position while it is in force: at once
/// when updates start or the position changes, and in place of every position the device reports.
class OverriddenLocationSource : public QObject, public LocationSource, private LocationSource::Listener {
public:
    OverriddenLocationSource(std::unique_ptr<LocationSource> device, DebugLocationOverride& override,
                             QObject* parent = nullptr);
    ~OverriddenLocationSource() override;

    bool servicesEnabled() const override { return m_device->servicesEnabled(); }
    LocationAuthorization authorization() const override { return m_device->authorization(); }
    void requestWhenInUseAuthorization() override { m_device->requestWhenInUseAuthorization(); }
    void setListener(LocationSource::Listener* listener) override { m_listener = listener; }
    void startUpdates() override;
    void stopUpdates() override;
    void reverseGeocode(GeoPosition position, QObject* context,
                        std::function<void(std::optional<Placemark>)> done) override {
        m_device->reverseGeocode(position, context, std::move(done));
    }

private:
    void locationUpdated(GeoPosition position) override;
    void locationFailed(bool notYetKnown, std::string message) override;
    void authorizationChanged(LocationAuthorization status) override;
    void overrideChanged(const std::optional<GeoPosition>& reported);

    std::unique_ptr<LocationSource> m_device;
    DebugLocationOverride& m_override;
    LocationSource::Listener* m_listener = nullptr;
    bool m_updating = false;
    std::optional<GeoPosition> m_lastDevicePosition;
    /// The override's position last reported, none while the device's own is.
    std::optional<GeoPosition> m_reported;
};

} // namespace ostrel
