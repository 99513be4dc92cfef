#pragma once

#include "nimbrel/Geolocation.h"

#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

/// One device location facility shared by several users (the video library's geolocation and the
/// app's location service): each gets a client of its own, with its own listener, its own updates
/// switch and, if it wants, a distance filter. The device runs updates while any client wants them.
class SharedLocationSource : private LocationSource::Listener {
public:
    explicit SharedLocationSource(LocationSource& device);
    ~SharedLocationSource() override;

    /// A new client. Updates reach it only after it moved more than `distanceFilterMetres` from the
    /// last position it was given (0: every update).
    std::unique_ptr<LocationSource> makeClient(double distanceFilterMetres = 0);

    /// Great-circle distance in metres.
    static double distanceMetres(const GeoPosition& a, const GeoPosition& b);

private:
    class Client;
    void locationUpdated(GeoPosition position) override;
    void locationFailed(bool notYetKnown, std::string message) override;
    void authorizationChanged(LocationAuthorization status) override;
    void updatesChanged();

    LocationSource& m_device;
    std::vector<Client*> m_clients;
    bool m_deviceUpdating = false;
    /// Where the device last said it was since its updates started.
    std::optional<GeoPosition> m_lastPosition;
};

} // namespace ostrel
