#include "station/DeviceLocationSource.h"

#include "platform/Device.h"

#include "foundation/Json.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrlQuery>

namespace ostrel {

DeviceLocationSource::DeviceLocationSource(Device& device, QNetworkAccessManager* network, QUrl geocoder,
                                           int geocodeTimeoutMsec, QObject* parent)
    : QObject(parent)
    , m_device(device)
    , m_network(network)
    , m_geocoder(std::move(geocoder))
    , m_geocodeTimeoutMsec(geocodeTimeoutMsec) {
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

void DeviceLocationSource::reverseGeocode(GeoPosition position, QObject* context,
                                          std::function<void(std::optional<Placemark>)> done) {
    QPointer<QObject> receiver(context);
    if (!m_network || !m_geocoder.isValid()) {
        QMetaObject::invokeMethod(
            this,
            [receiver, done = std::move(done)] {
                if (receiver)
                    done(std::nullopt);
            },
            Qt::QueuedConnection);
        return;
    }
    QUrl url = m_geocoder;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lat"), QString::number(position.latitude, 'f', 6));
    query.addQueryItem(QStringLiteral("lon"), QString::number(position.longitude, 'f', 6));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setTransferTimeout(m_geocodeTimeoutMsec);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [reply, receiver, done = std::move(done)] {
        reply->deleteLater();
        std::optional<Placemark> placemark;
        // A reply that timed out is closed and holds no body.
        const Json doc =
            Json::parse(reply->isOpen() ? reply->readAll().toStdString() : std::string(), nullptr, false);
        if (reply->error() == QNetworkReply::NoError && doc.is_object() &&
            doc.value("postalCode", Json()).is_string())
            placemark = Placemark{doc["postalCode"].get<std::string>(),
                                  doc.value("isoCountryCode", Json()).is_string()
                                      ? doc["isoCountryCode"].get<std::string>()
                                      : std::string()};
        if (receiver)
            done(placemark);
    });
}

void DeviceLocationSource::reportPosition() {
    const auto position = m_device.position();
    if (m_updating && m_listener && position &&
        m_device.locationPermission() == LocationPermission::authorized)
        m_listener->locationUpdated(*position);
}

} // namespace ostrel
