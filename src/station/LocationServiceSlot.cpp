#include "station/LocationServiceSlot.h"

#include <utility>

namespace ostrel {

LocationServiceSlot::LocationServiceSlot(std::unique_ptr<LocationService> service, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service)) {
    listen();
}

LocationServiceSlot::~LocationServiceSlot() {
    m_service->stopService();
}

void LocationServiceSlot::replace(std::unique_ptr<LocationService> next) {
    m_service->stopService();
    // The old service goes only once the new one holds the slot: nothing reads a dangling one.
    const std::unique_ptr<LocationService> old = std::exchange(m_service, std::move(next));
    listen();
    m_service->startService();
}

void LocationServiceSlot::listen() {
    // Tied to the service: the old one's handlers go with it.
    m_service->locationDidUpdate.addHandler(
        m_service.get(), [this](LocationService&, const GeoPosition& p) { locationDidUpdate.raise(p); });
    m_service->authorizationDidUpdate.addHandler(
        m_service.get(), [this](LocationService&, const LocationAuthorization& status) {
            authorizationDidUpdate.raise(status);
        });
}

} // namespace ostrel
