/*
 * Joins the station, live-video and stored-listing services into one schedule source and builds
 * the shared view model on it. The source's callbacks run after construction, so the services they
 * point to must outlive their use.
 */
#include "screens/schedule/ScheduleModels.h"

#include "content/ContentRuntime.h"
#include "screens/schedule/StoredSchedule.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliateManager.h"

namespace ostrel {

ScheduleModels::ScheduleModels(Inputs in)
    : m_zone(QTimeZone::systemTimeZone(), in.fallbackZoneName)
    , m_appearance(in.clock) {
    // Plain pointers are captured because `in` ends with the constructor; a lambda referring to it
    // would dangle.
    LocalAffiliateManager* affiliates = &in.affiliates;
    LiveVideoAvailabilityManager* availability = &in.availability;
    m_source.clock = &in.clock;
    m_source.zone = &m_zone;
    m_source.settings = std::move(in.settings);
    m_source.liveVideoAvailable = [availability] { return availability->isLiveVideoAvailable(); };
    m_source.refreshStation = [affiliates](std::function<void(std::optional<ScheduleStation>)> done) {
        affiliates->refresh([done](std::optional<LocalAffiliateDTO> station) {
            if (!station)
                return done(std::nullopt);
            done(ScheduleStation{station->callsign, station->hasTveRights});
        });
    };
    m_source.lookup = storedScheduleLookup(in.content.environment());
    // Built only once m_source is filled. As the last member declared, it is destroyed before the
    // zone and the source.
    m_model = std::make_unique<ScheduleViewModel>(m_source);
    in.content.storeDidReset.addHandler(
        this, [](ScheduleModels& s, const std::monostate&) { fetchSchedule(s.m_source, s.m_model.get()); });
}

} // namespace ostrel
