#include "station/DeviceLocationSource.h"

#include "platform/Device.h"

#include <QPointer>

namespace ostrel {

DeviceLocationSource::DeviceLocationSource(Device& device, QObject* parent)
    : QObject(parent)
    , m_device(device) {
    connect(&device, &Device::positionChanged, this, [this] { reportPosition(); });
    connect(&device, &Device::locationPermissionChanged, this, [this] {
        if (m_listener)
            m_listener->authorizationChanged(authorization());
        reportPosition();
    });
}

LocationAuthorization DeviceLocationSource::authorization() const {
    switch (m_device.locationPermission()) {
    case LocationPermission::notDetermined:
        return LocationAuthorization::notDetermined;
    case LocationPermission::denied:
        return LocationAuthorization::denied;
    case LocationPermission::authorized:
        return LocationAuthorization::authorizedWhenInUse;
    }
    return LocationAuthorization::denied;
}

void DeviceLocationSource::requestWhenInUseAuthorization() {
    // The answer arrives later, as a prompt's would.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_device.locationPermission() == LocationPermission::notDetermined)
                m_device.setLocationPermission(LocationPermission::authorized);
            else if (m_listener)
                m_listener->authorizationChanged(authorization());
        },
        Qt::QueuedConnection);
}

void DeviceLocationSource::startUpdates() {
    m_updating = true;
    QMetaObject::invokeMethod(
        this, [this] { reportPosition(); }, Qt::QueuedConnection);
}

void DeviceLocationSource::reverseGeocode(GeoPosition, QObject* context,
                                          std::function<void(std::optional<Placemark>)> done) {
    QPointer<QObject> receiver(context);
    QMetaObject::invokeMethod(
        this,
        [receiver, done = std::move(done)] {
            if (receiver)
                done(std::nullopt);
        },
        Qt::QueuedConnection);
}

void DeviceLocationSource::reportPosition() {
    const auto position = m_device.position();
    if (m_updating && m_listener && position &&
        m_device.locationPermission() == LocationPermission::authorized)
        m_listener->locationUpdated(*position);
}

} // namespace ostrel
