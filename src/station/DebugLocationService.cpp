/*
 * Serves the override's stored place as the app's location. A new place goes into the override,
 * whose event leads back to announce(), and device updates end there too, so both paths raise
 * locationDidUpdate with the stored place. The factory at the end chooses between this service and
 * the plain one.
 */
#include "station/DebugLocationService.h"

#include "station/DebugLocationOverride.h"

namespace ostrel {

DebugLocationService::DebugLocationService(LocationSource& source, UserDefaults& defaults,
                                           DebugLocationOverride& override, QObject* parent)
    : LocationService(source, defaults, parent)
    , m_override(override) {
    // The override screen stores a new place through the override itself.
    m_override.reportedLocationChanged.addHandler(
        this, [](DebugLocationService& self, const std::optional<GeoPosition>&) { self.announce(); });
}

std::optional<GeoPosition> DebugLocationService::location() const {
    return m_override.enabled() ? m_override.storedLocation() : std::nullopt;
}

void DebugLocationService::setLocation(std::optional<GeoPosition> location) {
    // No announce() here: the override's event already triggers it through the handler, and a
    // second call would raise the update twice.
    m_override.setStoredLocation(location);
}

// The device's position is discarded; its arrival only prompts another announcement.
void DebugLocationService::locationUpdated(GeoPosition) {
    announce();
}

void DebugLocationService::announce() {
    // With the switch off or no readable place, nothing is raised, so removing the place sends
    // listeners no update.
    if (const auto place = location())
        locationDidUpdate.raise(*place);
}

std::unique_ptr<LocationService> makeLocationService(bool overrideInForce, LocationSource& source,
                                                     UserDefaults& defaults,
                                                     DebugLocationOverride& override) {
    // Decided once, at the call; only the debug service keeps a reference to the override, which
    // must outlive it.
    if (overrideInForce)
        return std::make_unique<DebugLocationService>(source, defaults, override);
    return std::make_unique<LocationService>(source, defaults);
}

} // namespace ostrel
