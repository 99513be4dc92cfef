/*
 * Lets several clients, each with its own distance filter and listener, share one device location
 * source. The device reports to SharedLocationSource, which passes events on to the clients in
 * m_clients; requests from a client go the other way through its owner pointer. The device runs
 * while at least one client wants updates, and updatesChanged must be called whenever that may
 * have changed. Clients belong to whoever asked for them and may outlive the shared source, so
 * each side unlinks itself from the other on destruction.
 */
#include "station/SharedLocationSource.h"

#include "foundation/LifetimeGuard.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace ostrel {

// Once its owner is gone a client can still be called but does nothing: it reports services off
// and authorisation restricted, and geocoding answers with no placemark.
class SharedLocationSource::Client final : public LocationSource {
public:
    Client(SharedLocationSource& owner, double filter)
        : m_owner(&owner)
        , m_filter(filter) {}
    ~Client() override {
        if (m_owner) {
            auto& list = m_owner->m_clients;
            list.erase(std::remove(list.begin(), list.end(), this), list.end());
            m_owner->updatesChanged();
        }
    }

    bool servicesEnabled() const override { return m_owner && m_owner->m_device.servicesEnabled(); }
    LocationAuthorization authorization() const override {
        return m_owner ? m_owner->m_device.authorization() : LocationAuthorization::restricted;
    }
    void requestWhenInUseAuthorization() override {
        if (m_owner)
            m_owner->m_device.requestWhenInUseAuthorization();
    }
    void setListener(Listener* listener) override { m_listener = listener; }
    void startUpdates() override {
        // Worked out before m_updating and the device state change, so the client that starts the
        // device does not count as joining.
        const bool joining = !m_updating && m_owner && m_owner->m_deviceUpdating;
        m_updating = true;
        if (!m_owner)
            return;
        m_owner->updatesChanged();
        // The device is running for another client already: this one hears where it is now, as a
        // fresh start of the device would tell it, after the call returns.
        if (joining && m_owner->m_lastPosition)
            // The client is no QObject: `alive` ties the call to it.
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [alive = m_lifetime.token(), this, at = *m_owner->m_lastPosition] {
                                   if (alive.alive())
                                       deliver(at);
                               });
    }
    void stopUpdates() override {
        m_updating = false;
        // Forgetting the last position lets the first one after a restart through, however near it
        // is.
        m_last.reset();
        if (m_owner)
            m_owner->updatesChanged();
    }
    void reverseGeocode(GeoPosition position, QObject* context,
                        std::function<void(std::optional<Placemark>)> done) override {
        if (m_owner)
            m_owner->m_device.reverseGeocode(position, context, std::move(done));
        else if (done)
            done(std::nullopt);
    }

    void deliver(const GeoPosition& position) {
        if (!m_updating || !m_listener)
            return;
        // Distance runs from the last position delivered, not the last received, so small moves
        // add up. With a filter of 5000, a position 3000 m away is dropped, and a later one 5200 m
        // from the last delivered passes.
        if (m_last && m_filter > 0 && distanceMetres(*m_last, position) <= m_filter)
            return;
        // Recorded before the call, because the listener may destroy this client; no member is
        // touched afterwards.
        m_last = position;
        m_listener->locationUpdated(position);
    }

    SharedLocationSource* m_owner;
    double m_filter;
    Listener* m_listener = nullptr;
    bool m_updating = false;
    std::optional<GeoPosition> m_last;
    LifetimeGuard m_lifetime;
};

SharedLocationSource::SharedLocationSource(LocationSource& device)
    : m_device(device) {
    m_device.setListener(this);
}

SharedLocationSource::~SharedLocationSource() {
    for (Client* c : m_clients)
        c->m_owner = nullptr;
    m_device.setListener(nullptr);
    if (m_deviceUpdating)
        m_device.stopUpdates();
}

std::unique_ptr<LocationSource> SharedLocationSource::makeClient(double distanceFilterMetres) {
    auto client = std::make_unique<Client>(*this, distanceFilterMetres);
    m_clients.push_back(client.get());
    return client;
}

// Haversine distance on a sphere; one degree of latitude gives about 111195 m. The clamp keeps
// rounding from pushing the argument of asin above 1, which would yield NaN.
double SharedLocationSource::distanceMetres(const GeoPosition& a, const GeoPosition& b) {
    constexpr double kEarth = 6371008.8, kRad = 3.14159265358979323846 / 180.0;
    const double dLat = (b.latitude - a.latitude) * kRad, dLon = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.latitude * kRad) *
                                                                   std::cos(b.latitude * kRad) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarth * std::asin(std::min(1.0, std::sqrt(h)));
}

void SharedLocationSource::updatesChanged() {
    const bool wanted =
        std::any_of(m_clients.begin(), m_clients.end(), [](Client* c) { return c->m_updating; });
    if (wanted == m_deviceUpdating)
        return;
    // Both fields change before the device is called, so a position it reports from inside
    // startUpdates is kept.
    m_deviceUpdating = wanted;
    m_lastPosition.reset();
    if (wanted)
        m_device.startUpdates();
    else
        m_device.stopUpdates();
}

void SharedLocationSource::locationUpdated(GeoPosition position) {
    m_lastPosition = position;
    const auto clients = m_clients; // a listener may drop its client
    for (Client* c : clients)
        if (std::find(m_clients.begin(), m_clients.end(), c) != m_clients.end())
            c->deliver(position);
}

void SharedLocationSource::locationFailed(bool notYetKnown, std::string message) {
    const auto clients = m_clients;
    for (Client* c : clients)
        if (std::find(m_clients.begin(), m_clients.end(), c) != m_clients.end() && c->m_updating &&
            c->m_listener)
            c->m_listener->locationFailed(notYetKnown, message);
}

void SharedLocationSource::authorizationChanged(LocationAuthorization status) {
    const auto clients = m_clients;
    // Sent whether or not the client is updating: LocationService relies on this call to start its
    // updates once permission is granted.
    for (Client* c : clients)
        if (std::find(m_clients.begin(), m_clients.end(), c) != m_clients.end() && c->m_listener)
            c->m_listener->authorizationChanged(status);
}

} // namespace ostrel
