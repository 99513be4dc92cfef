/*
 * Presents the device's position and permission as a location source with one listener, and turns
 * positions into ZIP codes over HTTP. Device signals and startUpdates both lead to report, which
 * checks the listener, the updating flag and the permission before it passes on a position or a
 * failure. Permission changes go to the listener whether or not updates run. Lookups are separate:
 * each has its own reply and callback and touches neither the listener nor the flag.
 */
#include "app/DeviceLocationSource.h"

#include "platform/Device.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace ostrel {

DeviceLocationSource::DeviceLocationSource(Device& device, QNetworkAccessManager& network, QString lookupBase,
                                           QObject* parent)
    : QObject(parent)
    , m_device(device)
    , m_network(network)
    , m_lookupBase(std::move(lookupBase)) {
    connect(&m_device, &Device::positionChanged, this, [this] {
        if (m_updating)
            report();
    });
    connect(&m_device, &Device::locationPermissionChanged, this, [this] {
        if (m_listener)
            m_listener->authorizationChanged(authorization());
    });
}

// A permission not yet determined counts as enabled; only a denial turns the services off.
bool DeviceLocationSource::servicesEnabled() const {
    return m_device.locationPermission() != LocationPermission::denied;
}

LocationAuthorization DeviceLocationSource::authorization() const {
    switch (m_device.locationPermission()) {
    case LocationPermission::authorized:
        return LocationAuthorization::authorizedWhenInUse;
    case LocationPermission::denied:
        return LocationAuthorization::denied;
    case LocationPermission::notDetermined:
        break;
    }
    return LocationAuthorization::notDetermined;
}

// The answer is posted to the event loop, so the listener is called after this returns, with the
// permission as it stands then. That can still be notDetermined.
void DeviceLocationSource::requestWhenInUseAuthorization() {
    // The simulated device answers with the permission it was given.
    QTimer::singleShot(0, this, [this] {
        if (m_listener)
            m_listener->authorizationChanged(authorization());
    });
}

// The first report is posted, not made here. A stopUpdates before it runs cancels it, because
// report checks the flag again.
void DeviceLocationSource::startUpdates() {
    m_updating = true;
    QTimer::singleShot(0, this, [this] { report(); });
}

// A failure leaves m_updating set, so the next position change reports again. The flag passed to
// locationFailed tells the cases apart: false when permission is lacking, true when a position is
// merely not there yet.
void DeviceLocationSource::report() {
    if (!m_listener || !m_updating)
        return;
    if (m_device.locationPermission() != LocationPermission::authorized)
        return m_listener->locationFailed(false, "location not allowed");
    if (const auto position = m_device.position())
        m_listener->locationUpdated(*position);
    else
        m_listener->locationFailed(true, "no position yet");
}

// Calls done once, later, unless context has been destroyed by then or was null: in that case done
// never runs.
void DeviceLocationSource::reverseGeocode(GeoPosition position, QObject* context,
                                          std::function<void(std::optional<Placemark>)> done) {
    QUrl url(m_lookupBase + QStringLiteral("/stations/lookup"));
    QUrlQuery query;
    // Fixed notation with six decimals keeps small values out of exponent form: 0.00001 is sent as
    // 0.000010, not 1e-05.
    query.addQueryItem(QStringLiteral("lat"), QString::number(position.latitude, 'f', 6));
    query.addQueryItem(QStringLiteral("lon"), QString::number(position.longitude, 'f', 6));
    url.setQuery(query);
    QNetworkReply* reply = m_network.get(QNetworkRequest(url));
    QPointer<QObject> receiver(context);
    // The reply is the connection's context, so the answer does not depend on this object still
    // being there.
    connect(reply, &QNetworkReply::finished, reply, [reply, receiver, done = std::move(done)] {
        reply->deleteLater();
        if (!receiver)
            return;
        const auto object = QJsonDocument::fromJson(reply->readAll()).object();
        // A network error, a body that is not a JSON object and a zip that is missing or not a
        // string all give no placemark. A numeric zip is refused as well.
        if (reply->error() != QNetworkReply::NoError || !object.value(QStringLiteral("zip")).isString())
            return done(std::nullopt);
        done(Placemark{object.value(QStringLiteral("zip")).toString().toStdString(), std::string("US")});
    });
}

} // namespace ostrel
