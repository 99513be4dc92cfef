#pragma once

#include "station/LocationService.h"

#include <memory>

namespace ostrel {

class DebugLocationOverride;

/// The location service while the testers' override is in force: it reports the override's stored
/// place whenever the switch is on, and never the device's own, although it keeps the device's
/// updates running (each one re-announces the stored place). It reads only the switch: installed,
/// it keeps reporting until the app replaces it, even if the production configuration comes into
/// use meanwhile.
class DebugLocationService final : public LocationService {
public:
    DebugLocationService(LocationSource& source, UserDefaults& defaults, DebugLocationOverride& override,
                         QObject* parent = nullptr);

    std::optional<GeoPosition> location() const override;
    /// Stores the place as the override's (none removes it) and announces what is now reported.
    void setLocation(std::optional<GeoPosition> location) override;

protected:
    void locationUpdated(GeoPosition position) override;

private:
    void announce();

    DebugLocationOverride& m_override;
};

/// The service the override's rule asks for: the debug one while the override is in force, else
/// the plain one, both on the same device source.
std::unique_ptr<LocationService> makeLocationService(bool overrideInForce, LocationSource& source,
                                                     UserDefaults& defaults, DebugLocationOverride& override);

} // namespace ostrel
