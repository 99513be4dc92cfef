#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "content/ContentRuntime.h"
#include "content/load/ScheduleLists.h"
#include "content/model/Schedules.h"
#include "context/AppContext.h"
#include "foundation/DateUtil.h"
#include "platform/Platform.h"
#include "screens/schedule/LiveScheduleController.h"
#include "screens/schedule/ScheduleController.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliateManager.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/ViewAnimator.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>

namespace ostrel {

namespace {

QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

/// One stored airing as the schedule reads it: the programme's and the series' titles and
/// descriptions looked up once.
ScheduleListing listingOf(Context& c, const Schedule& s) {
    ScheduleListing l;
    l.id = text(s.id);
    if (s.startTime)
        l.startDate = DateUtil::dateFromTimestamp(*s.startTime);
    if (s.endTime)
        l.endDate = DateUtil::dateFromTimestamp(*s.endTime);
    l.programTitle = QString::fromStdString(s.programTitle(c));
    l.rating = s.rating ? std::optional(QString::fromStdString(*s.rating)) : std::nullopt;
    l.audioDescription = s.audioDescription.value_or(false);
    if (s.program)
        if (auto p = c.get<Program>(*s.program)) {
            l.programmeTitle = text(p->title);
            l.programmeDescription = text(p->longDescription);
        }
    if (s.series)
        if (auto p = c.get<Program>(*s.series)) {
            l.seriesTitle = text(p->title);
            l.seriesDescription = text(p->longDescription);
        }
    return l;
}

/// What the schedule screens of one run share.
class ScheduleServices : public QObject {
public:
    explicit ScheduleServices(AppContext& context)
        : m_zone(QTimeZone::systemTimeZone(), context.configuration().fallbackStationTimezone())
        , m_appearance(context.platform().clock()) {
        AppConfiguration* config = &context.configuration();
        LocalAffiliateManager* affiliates = &context.localAffiliateManager();
        LiveVideoAvailabilityManager* availability = &context.liveVideoAvailabilityManager();
        ContentEnvironment* env = &context.content().environment();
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
        m_source.refreshStation = [this,
                                   affiliates](std::function<void(std::optional<ScheduleStation>)> done) {
            // The manager may answer on another thread; the schedule goes on on this one.
            QPointer<ScheduleServices> self(this);
            affiliates->refresh([self, done](std::optional<LocalAffiliateDTO> station) {
                QMetaObject::invokeMethod(
                    self ? static_cast<QObject*>(self.data()) : qApp,
                    [done, station] {
                        if (!station)
                            return done(std::nullopt);
                        done(ScheduleStation{station->callsign, station->hasTveRights});
                    },
                    Qt::QueuedConnection);
            });
        };
        m_source.lookup = [env](const std::string& callsign, const QDateTime& from, const QDateTime& to,
                                const QTimeZone& zone, std::function<void(ScheduleAnswer)> answer,
                                std::function<void(const AppError&)> failed) {
            ScheduleLists::schedulesFor(
                *env, callsign, from, to, zone,
                [env, answer](std::vector<Schedule> updated, std::vector<Schedule> all, bool first, bool last,
                              std::int64_t token) {
                    Context& c = env->records().store().mainContext();
                    ScheduleAnswer a;
                    a.firstUpdateWithFreshData = first;
                    a.lastUpdate = last;
                    a.requestToken = token;
                    for (const auto& s : updated)
                        a.updated.push_back(listingOf(c, s));
                    for (const auto& s : all)
                        a.all.push_back(listingOf(c, s));
                    answer(std::move(a));
                },
                failed);
        };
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
    actions.trackPageView = [&s] { s.tracker.trackSchedule(); };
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
        actions.trackPageView = [&s] { s.tracker.trackSchedule(); };
        actions.close = [&navigation = s.navigation] { navigation.dismissPresented(true); };
    }
    return Screen{Destination::playerSchedule,
                  QUrl(request.embedded ? QStringLiteral("qrc:/Ostrel/Schedule/LiveScheduleView.qml")
                                        : QStringLiteral("qrc:/Ostrel/Schedule/PlayerSchedulePage.qml")),
                  std::make_unique<LiveScheduleController>(scheduleServices(s).source(), std::move(actions))};
}

} // namespace ostrel
