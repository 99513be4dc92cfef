/*
 * Stands in for the device's location facility: a test sets the public fields and pushes
 * authorization changes and positions to the one registered listener.
 */
#pragma once

#include "nimbrel/Geolocation.h"

namespace ostrel::testing {

/// A device location facility driven by the test.
class FakeLocationSource final : public LocationSource {
public:
    bool servicesEnabled() const override { return enabled; }
    LocationAuthorization authorization() const override { return status; }
    void requestWhenInUseAuthorization() override { ++requests; }
    // The pointer is borrowed, and a new listener takes the place of the old one.
    void setListener(Listener* l) override { listener = l; }
    void startUpdates() override { updating = true; }
    void stopUpdates() override { updating = false; }
    void reverseGeocode(GeoPosition, QObject*, std::function<void(std::optional<Placemark>)> done) override {
        done(std::nullopt);
    }

    void answer(LocationAuthorization s) {
        // The status is stored first, so a listener that reads authorization() during the call
        // sees the new value.
        status = s;
        if (listener)
            listener->authorizationChanged(s);
    }
    void move(GeoPosition p) {
        // Positions given before startUpdates() or after stopUpdates() are dropped, not kept for
        // later.
        if (listener && updating)
            listener->locationUpdated(p);
    }

    bool enabled = true;
    LocationAuthorization status = LocationAuthorization::notDetermined;
    int requests = 0;
    bool updating = false;
    Listener* listener = nullptr;
};

} // namespace ostrel::testing
