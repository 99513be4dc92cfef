#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "platform/Platform.h"
#include "screens/schedule/LiveScheduleController.h"
#include "screens/schedule/ScheduleController.h"
#include "screens/schedule/StoredSchedule.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliateManager.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/ViewAnimator.h"
#include "ui/theme/Theme.h"

namespace ostrel {

namespace {

/// What the schedule screens of one run share.
class ScheduleServices : public QObject {
public:
    explicit ScheduleServices(AppContext& context)
        : m_zone(QTimeZone::systemTimeZone(), context.configuration().fallbackStationTimezone())
        , m_appearance(context.platform().clock()) {
        AppConfiguration* config = &context.configuration();
        LocalAffiliateManager* affiliates = &context.localAffiliateManager();
        LiveVideoAvailabilityManager* availability = &context.liveVideoAvailabilityManager();
        m_source.clock = &context.platform().clock();
        m_source.zone = &m_zone;
        m_source.settings = [config] {
            return ScheduleSettings{static_cast<int>(config->scheduleDaysPrior()),
                                    static_cast<int>(config->scheduleDaysAhead()),
                                    static_cast<int>(config->timeStepMinutesSchedule()),
                                    config->liveHasFullSchedule(),
                                    config->fallbackStationCallsign(),
                                    config->liveVideoEnabled()};
        };
        m_source.liveVideoAvailable = [availability] { return availability->isLiveVideoAvailable(); };
        m_source.refreshStation = [affiliates](std::function<void(std::optional<ScheduleStation>)> done) {
            affiliates->refresh([done](std::optional<LocalAffiliateDTO> station) {
                if (!station)
                    return done(std::nullopt);
                done(ScheduleStation{station->callsign, station->hasTveRights});
            });
        };
        m_source.lookup = storedScheduleLookup(context.content().environment());
        m_model = std::make_unique<ScheduleViewModel>(m_source);
        // A new store holds none of the listings read before.
        context.content().storeDidReset.addHandler(this, [](ScheduleServices& s, const std::monostate&) {
            fetchSchedule(s.m_source, s.m_model.get());
        });
    }

    ScheduleSource& source() { return m_source; }
    ScheduleViewModel& model() { return *m_model; }
    ViewAnimator& appearance() { return m_appearance; }

private:
    ScheduleZone m_zone;
    ScheduleSource m_source;
    ViewAnimator m_appearance;
    std::unique_ptr<ScheduleViewModel> m_model;
};

bool hidesShowName(ScreenServices& s) {
    return s.theme()
        .screenStyle(ScreenStyleType::Schedule)
        .customProperty<bool>(ScreenStyleKey::ScheduleHidesShowName)
        .value_or(true);
}

ScheduleServices& scheduleServices(ScreenServices& s) {
    return s.models.get<ScheduleServices>([&s] { return std::make_unique<ScheduleServices>(s.context); });
}

} // namespace

std::optional<Screen> scheduleScreen(const ScheduleRequest&, ScreenServices& s) {
    GlobalNavigation& navigation = s.navigation;
    // Brands that put the schedule beside the live player open the player instead.
    if (s.theme()
            .screenStyle(ScreenStyleType::Schedule)
            .customProperty<bool>(ScreenStyleKey::CombinesScheduleLivePlayer)
            .value_or(false)) {
        navigation.navigateToLivePlayer(QStringLiteral("Schedule"), true);
        return std::nullopt;
    }
    ScheduleServices& schedule = scheduleServices(s);
    ScheduleActions actions;
    actions.openLive = [&s, &navigation] {
        if (validateVideoPlaybackAllowedOrDisplayError(s.context.isVideoPlaybackAllowedOnCurrentNetwork(),
                                                       s.modals, [&s] { s.systemSettings.openSettings(); }))
            navigation.openPlayer(LivePlayerRequest{QStringLiteral("Schedule")}, PlayerReturn::toOpener);
    };
    actions.trackPageView = [&s] { s.tracker.browse().trackSchedule(); };
    actions.appearance = &schedule.appearance();
    actions.hidesShowName = hidesShowName(s);
    auto controller =
        std::make_unique<ScheduleController>(schedule.model(), *schedule.source().clock, std::move(actions));
    // Fetched again whenever the local station becomes known.
    Disposable subscription = s.context.liveVideoAvailabilityManager().didSetupLocalAffiliateDTO.addHandler(
        controller.get(),
        [](ScheduleController& screen, const std::monostate&) { screen.refreshScheduleData(); });
    QObject::connect(controller.get(), &QObject::destroyed,
                     [subscription]() mutable { subscription.dispose(); });
    return Screen{Destination::schedule, QUrl(QStringLiteral("qrc:/Ostrel/Schedule/SchedulePage.qml")),
                  std::move(controller)};
}

std::optional<Screen> playerScheduleScreen(const PlayerScheduleRequest& request, ScreenServices& s) {
    LiveScheduleActions actions;
    actions.hidesShowName = hidesShowName(s);
    // The panel is a page of its own; the schedule under the live picture is part of the player's.
    if (!request.embedded) {
        actions.trackPageView = [&s] { s.tracker.browse().trackSchedule(); };
        actions.close = [&navigation = s.navigation] { navigation.dismissPresented(true); };
    }
    return Screen{Destination::playerSchedule,
                  QUrl(request.embedded ? QStringLiteral("qrc:/Ostrel/Schedule/LiveScheduleView.qml")
                                        : QStringLiteral("qrc:/Ostrel/Schedule/PlayerSchedulePage.qml")),
                  std::make_unique<LiveScheduleController>(scheduleServices(s).source(), std::move(actions))};
}

} // namespace ostrel
