#pragma once

#include "station/LocationService.h"

#include "foundation/Event.h"

#include <QObject>

#include <memory>

namespace ostrel {

/// The app's location service as its holders see it: one service at a time, replaced whole when
/// the testers' override goes on or off. Holders keep the slot, never the service itself, and hear
/// the current service's announcements through it, so a replacement leaves none of them behind.
class LocationServiceSlot : public QObject {
public:
    explicit LocationServiceSlot(std::unique_ptr<LocationService> service, QObject* parent = nullptr);
    ~LocationServiceSlot() override;

    LocationService& current() const { return *m_service; }
    /// Stops the current service, installs `next` in its place and starts it.
    void replace(std::unique_ptr<LocationService> next);

    /// The current service's "LocationDidUpdateNotification".
    Event<GeoPosition> locationDidUpdate;
    /// The current service's authorisation changes.
    Event<LocationAuthorization> authorizationDidUpdate;

private:
    void listen();

    std::unique_ptr<LocationService> m_service;
};

} // namespace ostrel
