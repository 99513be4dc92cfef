#include "station/LiveVideoAvailabilityManager.h"

#include "foundation/Log.h"
#include "station/LocalAffiliateManager.h"
#include "station/LocationServiceSlot.h"
#include "station/SharedLocationSource.h"

#include <QPointer>

#include <cstdio>

namespace ostrel {

namespace {

std::string describe(const GeoPosition& p) {
    char text[64];
    std::snprintf(text, sizeof text, "<%+.6f,%+.6f>", p.latitude, p.longitude);
    return text;
}

std::string optionalFlag(const std::optional<LocalAffiliateDTO>& station) {
    return station ? (station->hasTveRights ? "Optional(true)" : "Optional(false)") : "nil";
}

} // namespace

LiveVideoAvailabilityManager::LiveVideoAvailabilityManager(LocationServiceSlot& location,
                                                           LocalAffiliateManager& affiliates,
                                                           std::function<void()> prefetchSchedule,
                                                           QObject* parent)
    : QObject(parent)
    , m_location(location)
    , m_affiliates(affiliates)
    , m_prefetch(std::move(prefetchSchedule)) {
    location.locationDidUpdate.addHandler(
        this, [](LiveVideoAvailabilityManager& self, const GeoPosition& p) { self.didChangeLocation(p); });
}

bool LiveVideoAvailabilityManager::isLiveVideoAvailable() const {
    return m_location.current().isGeneratingLocationUpdates() && m_station && m_station->hasTveRights;
}

bool LiveVideoAvailabilityManager::isLocationAvailable() const {
    return m_location.current().isGeneratingLocationUpdates();
}

void LiveVideoAvailabilityManager::didChangeLocation(const GeoPosition& location) {
    const bool moved = m_lastLocation && SharedLocationSource::distanceMetres(*m_lastLocation, location) >
                                             LocationService::kLocationUpdateMinimumDistanceDeltaInMeters;
    LOG_DEBUG("didChangeLocation: " + describe(location) + " ruvRequestInProgress: " +
              (m_inProgress ? "true" : "false") + " ruvReportsTVEAvailable: " + optionalFlag(m_station) +
              " lastLocationUsedInAPIRefresh: " + (m_lastLocation ? describe(*m_lastLocation) : "nil") +
              " distanceChangeThresholdReached: " + (moved ? "true" : "false"));
    if (m_inProgress)
        return; // dropped, not queued
    if (m_station && m_lastLocation && !moved)
        return;
    m_inProgress = true;
    QPointer<LiveVideoAvailabilityManager> self(this);
    m_affiliates.refresh([self, location](std::optional<LocalAffiliateDTO> station) {
        if (!self)
            return;
        self->didReceiveRUVResponse(std::move(station));
        self->m_inProgress = false;
        self->m_lastLocation = location;
    });
    if (m_prefetch)
        m_prefetch();
}

void LiveVideoAvailabilityManager::didReceiveRUVResponse(std::optional<LocalAffiliateDTO> station) {
    LOG_DEBUG("hasTveRights: " + optionalFlag(station));
    const bool hadNone = !m_station;
    m_station = station;
    if (hadNone)
        didSetupLocalAffiliateDTO.raise(std::monostate{});
    if (station)
        liveVideoAvailabilityUpdate.raise(*station);
}

void LiveVideoAvailabilityManager::refreshLiveVideoAvailability(std::function<void(bool)> completion) {
    m_affiliates.refresh([completion](std::optional<LocalAffiliateDTO> station) {
        if (completion)
            completion(station && station->hasTveRights);
    });
}

} // namespace ostrel
