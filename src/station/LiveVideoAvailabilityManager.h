#pragma once

#include "station/LocalAffiliate.h"

#include "foundation/Event.h"
#include "nimbrel/NimbrelLocation.h"

#include <QObject>

#include <functional>
#include <optional>
#include <variant>

namespace ostrel {

class LocalAffiliateManager;
class LocationServiceSlot;

/// Can the live stream be watched here? Follows the device location, looks the local station up
/// again when there is none yet or the device moved more than 5000 m, keeps the answer and
/// announces it; starts a schedule prefetch beside each lookup.
class LiveVideoAvailabilityManager : public QObject {
public:
    LiveVideoAvailabilityManager(LocationServiceSlot& location, LocalAffiliateManager& affiliates,
                                 std::function<void()> prefetchSchedule = {}, QObject* parent = nullptr);

    const std::optional<LocalAffiliateDTO>& localAffiliateDTO() const { return m_station; }
    bool ruvRequestInProgress() const { return m_inProgress; }
    bool hasLocalAffiliateDTO() const { return m_station.has_value(); }
    bool isLiveVideoAvailable() const;
    bool isLocationAvailable() const;
    /// Refreshes through the local affiliate manager and answers with the station's live rights;
    /// stores and announces nothing.
    void refreshLiveVideoAvailability(std::function<void(bool)> completion);

    /// "LiveVideoAvailabilityUpdateNotification": after every answer that carries a station.
    Event<LocalAffiliateDTO> liveVideoAvailabilityUpdate;
    /// "LiveVideoAvailabilityManagerDidSetupLocalAffiliateDTO": an answer stored while none was.
    Event<std::monostate> didSetupLocalAffiliateDTO;

    void didChangeLocation(const GeoPosition& location);
    void didReceiveRUVResponse(std::optional<LocalAffiliateDTO> station);

private:
    LocationServiceSlot& m_location;
    LocalAffiliateManager& m_affiliates;
    std::function<void()> m_prefetch;
    std::optional<LocalAffiliateDTO> m_station;
    std::optional<GeoPosition> m_lastLocation;
    bool m_inProgress = false;
};

} // namespace ostrel
