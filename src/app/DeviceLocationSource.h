#pragma once

#include "nimbrel/Geolocation.h"

#include <QObject>
#include <QString>

class QNetworkAccessManager;

namespace ostrel {

class Device;

/// The device's position and location permission as the video library sees them. The ZIP code of
/// a position comes from the station service's lookup, the one geocoder the app has.
class DeviceLocationSource final : public QObject, public LocationSource {
public:
    DeviceLocationSource(Device& device, QNetworkAccessManager& network, QString lookupBase,
                         QObject* parent = nullptr);

    bool servicesEnabled() const override;
    LocationAuthorization authorization() const override;
    void requestWhenInUseAuthorization() override;
    void setListener(Listener* listener) override { m_listener = listener; }
    void startUpdates() override;
    void stopUpdates() override { m_updating = false; }
    void reverseGeocode(GeoPosition position, QObject* context,
                        std::function<void(std::optional<Placemark>)> done) override;

private:
    void report();

    Device& m_device;
    QNetworkAccessManager& m_network;
    QString m_lookupBase;
    Listener* m_listener = nullptr;
    bool m_updating = false;
};

} // namespace ostrel
