/*
 * Builds the full schedule page and the player's schedule, the latter as a panel or embedded under
 * the live picture. Both take their data from the ScheduleModels that scheduleModels gets from the
 * shared model store, and both ask the theme whether to hide show names. The full page also
 * reloads when the local station is set up, and for some themes it gives way to the live player.
 */
#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "platform/Platform.h"
#include "screens/schedule/LiveScheduleController.h"
#include "screens/schedule/ScheduleController.h"
#include "screens/schedule/ScheduleModels.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/ViewAnimator.h"
#include "ui/theme/Theme.h"

namespace ostrel {

namespace {

// A theme that does not set the property hides the show names, on both schedules alike.
bool hidesShowName(ScreenServices& s) {
    return s.theme()
        .screenStyle(ScreenStyleType::Schedule)
        .customProperty<bool>(ScreenStyleKey::ScheduleHidesShowName)
        .value_or(true);
}

ScheduleModels& scheduleModels(ScreenServices& s) {
    return s.models.get<ScheduleModels>([&s] {
        AppConfiguration* config = &s.context.configuration();
        return std::make_unique<ScheduleModels>(ScheduleModels::Inputs{
            s.context.platform().clock(), s.context.content(), s.context.localAffiliateManager(),
            s.context.liveVideoAvailabilityManager(),
            [config] {
                // These settings are read from the configuration each time the models ask, so
                // later changes to it are seen. The fallback time zone below is read once, when
                // the models are made.
                return ScheduleSettings{static_cast<int>(config->scheduleDaysPrior()),
                                        static_cast<int>(config->scheduleDaysAhead()),
                                        static_cast<int>(config->timeStepMinutesSchedule()),
                                        config->liveHasFullSchedule(),
                                        config->fallbackStationCallsign(),
                                        config->liveVideoEnabled()};
            },
            config->fallbackStationTimezone()});
    });
}

} // namespace

std::optional<Screen> scheduleScreen(const ScheduleRequest&, ScreenServices& s) {
    GlobalNavigation& navigation = s.navigation;
    // Brands that put the schedule beside the live player open the player instead.
    if (s.theme()
            .screenStyle(ScreenStyleType::Schedule)
            .customProperty<bool>(ScreenStyleKey::CombinesScheduleLivePlayer)
            .value_or(false)) {
        // The request is carried out by the navigation itself, so the empty result here means
        // there is no schedule page to show, not that opening failed.
        navigation.navigateToLivePlayer(QStringLiteral("Schedule"), true);
        return std::nullopt;
    }
    ScheduleModels& schedule = scheduleModels(s);
    ScheduleActions actions;
    actions.openLive = [&s, &navigation] {
        // Tested when the viewer asks for live, not when the page is built. If playback is not
        // allowed, no player opens and the viewer stays on the schedule.
        if (validateVideoPlaybackAllowedOrDisplayError(s.context.isVideoPlaybackAllowedOnCurrentNetwork(),
                                                       s.modals, [&s] { s.systemSettings.openSettings(); }))
            navigation.openPlayer(LivePlayerRequest{QStringLiteral("Schedule")}, PlayerReturn::toOpener);
    };
    actions.trackPageView = [&s] { s.tracker.browse().trackSchedule(); };
    // A plain pointer into the shared models, which therefore must outlive the controller.
    actions.appearance = &schedule.appearance();
    actions.hidesShowName = hidesShowName(s);
    // Created before the subscription below, which needs it as the receiver.
    auto controller =
        std::make_unique<ScheduleController>(schedule.model(), *schedule.source().clock, std::move(actions));
    // Fetched again whenever the local station becomes known.
    Disposable subscription = s.context.liveVideoAvailabilityManager().didSetupLocalAffiliateDTO.addHandler(
        controller.get(),
        [](ScheduleController& screen, const std::monostate&) { screen.refreshScheduleData(); });
    // Ends the subscription with the screen. The lambda keeps its own copy of the handle, since
    // the local one is gone when this function returns, and is mutable because dispose is called
    // on that copy. The connection has to be made before the controller is moved into the Screen.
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
        // Set only for the separate page. Embedded, both actions stay empty: no page view is
        // counted beside the player's, and there is no panel to dismiss.
        actions.trackPageView = [&s] { s.tracker.browse().trackSchedule(); };
        actions.close = [&navigation = s.navigation] { navigation.dismissPresented(true); };
    }
    // The same controller type serves both layouts; embedded only selects the page,
    // LiveScheduleView when true and PlayerSchedulePage when false.
    return Screen{Destination::playerSchedule,
                  QUrl(request.embedded ? QStringLiteral("qrc:/Ostrel/Schedule/LiveScheduleView.qml")
                                        : QStringLiteral("qrc:/Ostrel/Schedule/PlayerSchedulePage.qml")),
                  std::make_unique<LiveScheduleController>(scheduleModels(s).source(), std::move(actions))};
}

} // namespace ostrel
