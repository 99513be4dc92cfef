#pragma once

#include "screens/schedule/ScheduleViewModel.h"
#include "screens/schedule/ScheduleZone.h"
#include "ui/navigation/ViewAnimator.h"

#include <QObject>

#include <memory>

namespace ostrel {

class Clock;
class ContentRuntime;
class LiveVideoAvailabilityManager;
class LocalAffiliateManager;

/// What the schedule screens of one run share: the zone every schedule prints its times in, the
/// source its view model reads (the local station and the stored listings), the one view model,
/// and the animator of the screens' appearance. A new store holds none of the listings read
/// before, so a store reset fetches the schedule again.
class ScheduleModels : public QObject {
public:
    struct Inputs {
        Clock& clock;
        ContentRuntime& content;
        LocalAffiliateManager& affiliates;
        LiveVideoAvailabilityManager& availability;
        /// Read on every load, so that a new remote configuration takes effect.
        std::function<ScheduleSettings()> settings;
        /// The configured fallback station's zone, an abbreviation ("ET") or an IANA name.
        QString fallbackZoneName;
    };
    explicit ScheduleModels(Inputs in);

    ScheduleSource& source() { return m_source; }
    ScheduleViewModel& model() { return *m_model; }
    ViewAnimator& appearance() { return m_appearance; }

private:
    ScheduleZone m_zone;
    ScheduleSource m_source;
    ViewAnimator m_appearance;
    std::unique_ptr<ScheduleViewModel> m_model;
};

} // namespace ostrel
