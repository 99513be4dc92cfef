#include "app/BrowseModels.h"
#include "app/PlayerEnvironment.h"
#include "app/PushHandler.h"
#include "app/ScreenServices.h"
#include "app/ServiceWiring.h"
#include "app/SignInServices.h"
#include "app/StoreReset.h"
#include "app/screens/Screens.h"

#include "account/AuthenticationManager.h"
#include "account/IdentityService.h"
#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "config/MobileAppConfiguration.h"
#include "config/PlayerConfigurationManager.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "context/NimbrelLoadQueue.h"
#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/LogService.h"
#include "nimbrel/Nimbrel.h"
#include "platform/Platform.h"
#include "screens/debug/CacheViewer.h"
#include "screens/debug/ConfigEditor.h"
#include "screens/debug/DebugController.h"
#include "screens/debug/DebugMenu.h"
#include "screens/debug/EndpointExplorer.h"
#include "screens/debug/LocationOverride.h"
#include "screens/debug/MenuTools.h"
#include "station/DebugLocationOverride.h"
#include "station/DebugStations.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliate.h"
#include "station/LocalAffiliateManager.h"
#include "station/LocationService.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/ViewAnimator.h"
#include "ui/text/Strings.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>

#include <cstdlib>

namespace ostrel {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
std::optional<QString> qs(const std::optional<std::string>& text) {
    return text ? std::optional<QString>(qs(*text)) : std::nullopt;
}

DebugAlert alertOn(ModalStack& modals) {
    return [&modals](const QString& title, const QString& message) {
        modals.showAlert(Alert{title, message, {{QStringLiteral("OK"), AlertAction::Role::normal, {}}}});
    };
}

/// The app's one push handler, kept for the run.
PushHandler& pushHandler(ScreenServices& s) {
    return s.models.get<PushHandler>(
        [&s] { return std::make_unique<PushHandler>(s.modals, s.players.clock(), s.route); });
}

ConfigEditorActions configEditorActions(ScreenServices& s, QObject* receiver) {
    ConfigEditorActions actions;
    const QString origin = s.context.configuration().metadata().servicesOrigin();
    // The sandbox plays the three content environments under its own origin.
    for (const char* name : {"prod", "acc", "stage"}) {
        const QString environment = QString::fromLatin1(name);
        actions.environments.push_back(ContentEnvironmentChoice{
            QStringLiteral("Switch to %1 API").arg(environment.toUpper()),
            origin + QLatin1Char('/') + environment + QStringLiteral("/v3.13/"), origin});
    }
    BrowseModels& browse = s.browse;
    Clock& clock = s.context.platform().clock();
    actions.animationTimingChanged = [&browse, &clock] {
        browse.showsAppearance = std::make_unique<ViewAnimator>(clock);
    };
    actions.switchContentEnvironment = [&s, receiver](std::function<void()> apply,
                                                      std::function<void(std::optional<QString>)> done) {
        resetStoreAfterPendingUploads(storeResetParts(s.context.content(), s.players.clock()), receiver,
                                      std::move(done), std::move(apply));
    };
    AppConfiguration& config = s.context.configuration();
    actions.forceRemoteFetch = [&config] { config.fetchRemote(true, [](const auto&) {}); };
    return actions;
}

CacheViewerSources cacheSources(ScreenServices& s, QObject* receiver) {
    CacheViewerSources sources;
    ContentRuntime& content = s.context.content();
    sources.read = [&content] { return readStoredKinds(*content.store(), contentSchema()); };
    sources.clear = [&s, receiver](std::function<void(std::optional<QString>)> done) {
        resetStoreAfterPendingUploads(storeResetParts(s.context.content(), s.players.clock()), receiver,
                                      std::move(done));
    };
    return sources;
}

EndpointRequest endpointRequest(ScreenServices& s) {
    ContentRuntime& content = s.context.content();
    DebugService& service = s.context.contentApi();
    return
        [&content, &service](ServiceName name, std::function<void(const ServiceDebugData&, bool)> onNewData,
                             std::function<void(ServiceDebugDataError)> onModelError) {
            return ServiceDebugData::getResponseString(content.environment(), name, std::move(onNewData),
                                                       std::move(onModelError), service);
        };
}

LogToolSources logSources(ScreenServices& s) {
    LogToolSources sources;
    LogService& log = s.context.platform().logService();
    sources.snapshot = [&log] {
        log.flushLogs();
        return log.createLogSnapshot();
    };
    sources.save = [](const QString& snapshot) -> std::optional<QString> {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (folder.isEmpty() || !QDir().mkpath(folder))
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString target = QDir(folder).filePath(QFileInfo(snapshot).fileName());
        if (!QFile::copy(snapshot, target))
            return std::nullopt;
        return target;
    };
    sources.copy = [](const QString& snapshot) {
        QFile file(snapshot);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QGuiApplication::clipboard()->setText(QString::fromUtf8(file.readAll()));
        return true;
    };
    // The crash handler writes the report that the next launch finds.
    sources.crash = [] { std::abort(); };
    return sources;
}

std::function<void()> testNotification(ScreenServices& s) {
    PushHandler& handler = pushHandler(s);
    return [&handler] {
        const Json alert = {{"title", "Test Push Notification"}, {"body", "Test"}};
        handler.scheduleLocal(Json{{"debug", true}, {"aps", {{"alert", alert}}}}, 15000);
    };
}

ConfigOverrideSources configOverrideSources(ScreenServices& s) {
    ConfigOverrideSources sources;
    AppContext& context = s.context;
    sources.available = [&context] {
        std::vector<LibraryConfigurationChoice> choices;
        for (const NimbrelKeyConfiguration& entry : context.playerConfiguration().availableConfigurations())
            choices.push_back(LibraryConfigurationChoice{entry.id, entry.description});
        return choices;
    };
    sources.currentId = [&context] { return context.playerConfiguration().currentConfiguration().id; };
    sources.choose = [&context](const QString& id) {
        for (const NimbrelKeyConfiguration& entry : context.playerConfiguration().availableConfigurations())
            if (entry.id == id) {
                context.playerConfiguration().setCurrentConfiguration(entry);
                break;
            }
        loadNimbrelConfiguration(context);
    };
    return sources;
}

LiveToolSources liveSources(ScreenServices& s) {
    LiveToolSources sources;
    AppContext& context = s.context;
    sources.callsign = [&context]() -> std::optional<QString> {
        const auto& station = context.liveVideoAvailabilityManager().localAffiliateDTO();
        return station ? std::optional<QString>(qs(station->callsign)) : std::nullopt;
    };
    sources.generatingLocationUpdates = [&context] {
        return context.locationService().isGeneratingLocationUpdates();
    };
    sources.availableByGeoLocation = [&context] {
        const auto& station = context.liveVideoAvailabilityManager().localAffiliateDTO();
        return context.locationService().isGeneratingLocationUpdates() && station && station->hasTveRights;
    };
    sources.availableByIP = [&context](std::function<void(bool)> done) {
        context.localAffiliateManager().refresh(
            [done](std::optional<LocalAffiliateDTO> station) { done(station && station->hasTveRights); });
    };
    sources.checkEstimatedStation = [&context](std::function<void(EstimatedStationAnswer)> done) {
        Nimbrel& library = context.nimbrel();
        // The check's answer may come on another thread; the tool goes on on this one.
        QPointer<QObject> app(QCoreApplication::instance());
        library.checkEstimatedStation("ostrel", [done, app](std::optional<NimbrelProgramMetaData> metadata,
                                                            std::optional<NimbrelUserEntitlement> entitlement,
                                                            std::optional<PlatformError> error) {
            EstimatedStationAnswer answer;
            if (error) {
                answer.error = qs(error->domain) + QStringLiteral(" ") + QString::number(error->code) +
                               QStringLiteral(": ") + qs(error->localizedDescription);
            } else if (metadata && entitlement) {
                auto station = LocalAffiliateDTO::create(*metadata, *entitlement);
                if (station)
                    answer.station = EstimatedStationAnswer::Station{
                        qs(station->callsign), station->hasTveRights, qs(station->geoLookupType)};
                else
                    LOG_ERROR("parse error: " + station.error().description());
            } else {
                LOG_ERROR("scheduleMetadata was nil");
            }
            if (app)
                QMetaObject::invokeMethod(
                    app, [done, answer] { done(answer); }, Qt::QueuedConnection);
        });
    };
    return sources;
}

ProfileToolSources profileSources(ScreenServices& s) {
    ProfileToolSources sources;
    AuthenticationManager& authentication = s.authentication;
    analytics::AnalyticsTracker& tracker = s.tracker;
    IdentityService& identity = s.signIn.identity();
    sources.user = [&authentication]() -> std::optional<ProfileFacts> {
        const auto& user = authentication.idmUser();
        if (!user || !authentication.isIDMEnabled())
            return std::nullopt;
        return ProfileFacts{qs(user->userName), qs(user->email), qs(user->accountStatus),
                            user->episodeCount, qs(user->token), qs(user->userId)};
    };
    sources.mParticleId = [&tracker] { return tracker.identity().mParticleId(); };
    sources.identityEnabled = [&authentication] { return authentication.isIDMEnabled(); };
    sources.signOut = [&authentication] { authentication.logoutOfIDM(true); };
    sources.expire = [&identity](const QString& token, std::function<void(bool)> done) {
        identity.logout(token.toStdString(),
                        [done](const IdentityResult<IdentitySignoutResponse>& result) { done(result.ok()); });
    };
    sources.alert = alertOn(s.modals);
    return sources;
}

LocationOverrideSources locationSources(ScreenServices& s) {
    LocationOverrideSources sources;
    AppContext& context = s.context;
    sources.override = &context.locationOverride();
    sources.productionInUse = [&context] {
        return context.playerConfiguration().currentConfiguration().isProductionReleaseConfig;
    };
    sources.currentLocation = [&context] { return context.locationService().location(); };
    sources.replaceLocationService = [&context](bool enabled) {
        applyLocationOverride(context);
        context.replaceLocationService(enabled);
        loadNimbrelConfiguration(context);
    };
    sources.setGeoZip = [&context](const std::string& zip) { context.nimbrel().setGeoZip(zip); };
    sources.reverseGeocodeZip = [&context](GeoPosition position,
                                           std::function<void(std::optional<std::string>)> done) {
        context.deviceLocation().reverseGeocode(position, &context.locationOverride(),
                                                [done](std::optional<LocationSource::Placemark> placemark) {
                                                    done(placemark ? placemark->postalCode : std::nullopt);
                                                });
    };
    auto* configuration = dynamic_cast<MobileAppConfiguration*>(&context.configuration());
    auto adapter = std::make_shared<RemoteDebugStationAdapter>([configuration]() -> std::optional<QUrl> {
        return configuration ? configuration->geo() : std::nullopt;
    });
    sources.remoteStations = [adapter](std::function<void(std::vector<OstrelStationDTO>)> done,
                                       std::function<void()> failed) {
        adapter->getStationLocations(std::move(done), [failed](const AppError&) { failed(); });
    };
    sources.packagedStations = []() -> std::optional<std::optional<std::vector<OstrelStationDTO>>> {
        const auto document =
            Bundle::main().jsonResource(QStringLiteral("DEBUGOwnedStationLocalizationInformation"));
        if (!document)
            return std::nullopt;
        const auto data = document->is_object() ? document->find("data") : document->end();
        if (!document->is_object() || data == document->end() || !data->is_array())
            return std::optional<std::vector<OstrelStationDTO>>();
        std::vector<OstrelStationDTO> stations;
        for (const Json& element : *data) {
            auto station = OstrelStationDTO::fromJson(element);
            if (!station)
                return std::optional<std::vector<OstrelStationDTO>>();
            stations.push_back(std::move(station).value());
        }
        return std::optional<std::vector<OstrelStationDTO>>(std::move(stations));
    };
    return sources;
}

std::unique_ptr<DebugTool> makeTool(const QString& segue, ScreenServices& s, QObject* receiver) {
    if (segue == QStringLiteral("VornAPISegue"))
        // The same clock as the stored answers' times.
        return std::make_unique<EndpointList>(endpointRequest(s), [&s] {
            return QDateTime::fromMSecsSinceEpoch(
                static_cast<qint64>(s.context.content().environment().now() * 1000));
        });
    if (segue == QStringLiteral("AppConfigSegue"))
        return std::make_unique<ConfigEditor>(s.context.configuration(), configEditorActions(s, receiver));
    if (segue == QStringLiteral("CacheSegue"))
        return std::make_unique<CacheViewer>(cacheSources(s, receiver));
    if (segue == QStringLiteral("FavoritesDebugSegue"))
        return std::make_unique<FakeFavoritesTool>();
    if (segue == QStringLiteral("TrialDebugSegue"))
        return std::make_unique<ProfileTool>(profileSources(s));
    if (segue == QStringLiteral("ZRKConfigurationSegue"))
        return std::make_unique<ConfigOverrideTool>(configOverrideSources(s));
    if (segue == QStringLiteral("GeoLocationSegue"))
        return std::make_unique<LocationOverrideTool>(locationSources(s));
    if (segue == QStringLiteral("EnvironmentVariablesSegue"))
        return std::make_unique<EnvironmentTool>();
    if (segue == QStringLiteral("LogsSegue"))
        return std::make_unique<LogTool>(logSources(s));
    if (segue == QStringLiteral("LiveDebugSegue"))
        return std::make_unique<LiveTool>(liveSources(s));
    if (segue == QStringLiteral("NotificationsSegue"))
        return std::make_unique<NotificationTool>(testNotification(s), alertOn(s.modals));
    return nullptr;
}

} // namespace

bool debugToolsAllowed(Environment environment) {
    return environment == Environment::Development || environment == Environment::Beta;
}

std::optional<Screen> debugScreen(const DebugRequest&, ScreenServices& s) {
    if (!debugToolsAllowed(s.context.environment()))
        return std::nullopt;
    DebugMenuSources sources;
    AuthenticationManager& authentication = s.authentication;
    sources.providerTtl = [&authentication] {
        const auto mvpd = authentication.mvpd();
        return mvpd ? qs(mvpd->authNttl) : std::nullopt;
    };
    Nimbrel& library = s.context.nimbrel();
    sources.libraryEnvironment = [&library] { return qs(library.environment()); };
    NimbrelLoadQueue& loads = s.context.nimbrelLoadQueue();
    sources.whenLibraryLoaded = [&loads](std::function<void()> task) {
        loads.performWhenLoaded(std::move(task));
    };
    sources.frameworkVersion = []() -> std::optional<QString> {
        const std::string version = Nimbrel::frameworkVersion();
        return version.empty() ? std::nullopt : std::optional<QString>(qs(version));
    };
    analytics::AnalyticsTracker& tracker = s.tracker;
    sources.sessionId = [&tracker] { return tracker.sessionId(); };
    sources.version = qs(Bundle::main().shortVersion());
    sources.build = qs(Bundle::main().buildNumber());
    sources.forceCrash = [] { std::abort(); };
    DebugActions actions;
    actions.dismiss = [navigation = &s.navigation] { navigation->dismissPresented(true); };
    actions.makeTool = [&s](const QString& segue, QObject* receiver) { return makeTool(segue, s, receiver); };
    auto controller = std::make_unique<DebugController>(std::move(sources), std::move(actions));
    return Screen{Destination::debug, QUrl(QStringLiteral("qrc:/Ostrel/Debug/DebugPage.qml")),
                  std::move(controller)};
}

} // namespace ostrel
