#pragma once

#include "nimbrel/Geolocation.h"

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;

namespace ostrel {

class Device;

/// The device's own location facility: the simulated device's position and permission, reported
/// while updates run. The permission prompt is answered by the device's current setting; a device
/// that has not been asked yet grants it. Reverse geocoding asks the platform's geocoding service
/// ("<geocoder>?lat=&lon=" answering {"postalCode", "isoCountryCode"}); without one it answers none.
class DeviceLocationSource final : public QObject, public LocationSource {
public:
    /// How long a reverse geocoding waits for the geocoder's answer, unless told otherwise.
    static constexpr int kGeocodeTimeoutMsec = 10'000;

    explicit DeviceLocationSource(Device& device, QNetworkAccessManager* network = nullptr,
                                  QUrl geocoder = {}, int geocodeTimeoutMsec = kGeocodeTimeoutMsec,
                                  QObject* parent = nullptr);

    bool servicesEnabled() const override { return true; }
    LocationAuthorization authorization() const override;
    void requestWhenInUseAuthorization() override;
    void setListener(Listener* listener) override { m_listener = listener; }
    void startUpdates() override;
    void stopUpdates() override { m_updating = false; }
    void reverseGeocode(GeoPosition position, QObject* context,
                        std::function<void(std::optional<Placemark>)> done) override;

private:
    void reportPosition();

    Device& m_device;
    QNetworkAccessManager* m_network;
    QUrl m_geocoder;
    int m_geocodeTimeoutMsec;
    Listener* m_listener = nullptr;
    bool m_updating = false;
};

} // namespace ostrel
