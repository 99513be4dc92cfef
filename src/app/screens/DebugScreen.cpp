/*
 * Assembles the debug page and, on request, the tool behind each of its entries, wiring them to
 * the running app's services. The page is refused outside the development and beta environments;
 * inside them its controller asks makeTool for a tool by segue name, and the helper functions here
 * fill in the tools' sources and actions. Many of those are lambdas that hold references into the
 * app's services, so the services must outlive the page. The two tools that can replace the store
 * go through the upload round first, and therefore also need a receiver.
 */
#include "app/BrowseModels.h"
#include "app/PlayerEnvironment.h"
#include "app/PushHandler.h"
#include "app/ScreenServices.h"
#include "app/ServiceWiring.h"
#include "app/SignInServices.h"
#include "app/StoreReset.h"
#include "app/screens/Screens.h"

#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "config/MobileAppConfiguration.h"
#include "config/PlayerConfigurationManager.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "context/NimbrelLoadQueue.h"
#include "nimbrel/Nimbrel.h"
#include "platform/Platform.h"
#include "screens/debug/CacheViewer.h"
#include "screens/debug/ConfigEditor.h"
#include "screens/debug/DebugController.h"
#include "screens/debug/DebugMenu.h"
#include "screens/debug/DebugSources.h"
#include "screens/debug/LocationOverride.h"
#include "station/DebugLocationOverride.h"
#include "station/LocationService.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/ViewAnimator.h"

namespace ostrel {

namespace {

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
        // For prod the choice reads "Switch to PROD API" and its address is the origin followed by
        // /prod/v3.13/; the bare origin goes along as the last field.
        const QString environment = QString::fromLatin1(name);
        actions.environments.push_back(ContentEnvironmentChoice{
            QStringLiteral("Switch to %1 API").arg(environment.toUpper()),
            origin + QLatin1Char('/') + environment + QStringLiteral("/v3.13/"), origin});
    }
    BrowseModels& browse = s.browse;
    Clock& clock = s.context.platform().clock();
    // Assigning a new animator destroys the one before it, so nothing may hold on to the old one
    // across a timing change.
    actions.animationTimingChanged = [&browse, &clock] {
        browse.showsAppearance = std::make_unique<ViewAnimator>(clock);
    };
    // The apply function is handed over as the step before the reset, not called here: the pending
    // uploads still go to the old address, and the new one takes effect only once they have
    // arrived. If one fails or the time runs out, apply does not run and done gets the reason.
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
    // Asks for the store at each read instead of keeping it, since clearing the cache replaces it
    // and a kept reference would go stale.
    sources.read = [&content] { return readStoredKinds(*content.store(), contentSchema()); };
    // There is no step before the reset here; done receives an empty value on success and the
    // reason when unsynced records kept the store.
    sources.clear = [&s, receiver](std::function<void(std::optional<QString>)> done) {
        resetStoreAfterPendingUploads(storeResetParts(s.context.content(), s.players.clock()), receiver,
                                      std::move(done));
    };
    return sources;
}

std::function<void()> testNotification(ScreenServices& s) {
    // Fetched when the tool is made, not when the notification is asked for; the handler lives
    // with the shared models, so the reference stays good after the tool has gone.
    PushHandler& handler = pushHandler(s);
    return [&handler] {
        const Json alert = {{"title", "Test Push Notification"}, {"body", "Test"}};
        handler.scheduleLocal(Json{{"debug", true}, {"aps", {{"alert", alert}}}}, 15000);
    };
}

LocationOverrideSources locationSources(ScreenServices& s) {
    LocationOverrideSources sources;
    AppContext& context = s.context;
    sources.override = &context.locationOverride();
    sources.productionInUse = [&context] {
        return context.playerConfiguration().currentConfiguration().isProductionReleaseConfig;
    };
    sources.currentLocation = [&context] { return context.locationService().location(); };
    // The override is applied before the service is replaced, and the player library's
    // configuration is loaded last, when the new service is in place.
    sources.replaceLocationService = [&context](bool enabled) {
        applyLocationOverride(context);
        context.replaceLocationService(enabled);
        loadNimbrelConfiguration(context);
    };
    sources.setGeoZip = [&context](const std::string& zip) { context.nimbrel().setGeoZip(zip); };
    sources.reverseGeocodeZip = [&context](GeoPosition position,
                                           std::function<void(std::optional<std::string>)> done) {
        // The override goes along with the position. A placemark without a postal code and no
        // placemark at all both reach done as an empty value.
        context.deviceLocation().reverseGeocode(position, &context.locationOverride(),
                                                [done](std::optional<LocationSource::Placemark> placemark) {
                                                    done(placemark ? placemark->postalCode : std::nullopt);
                                                });
    };
    // Null when the configuration is of another type; the geo address is then reported as absent
    // instead of being read through a null pointer.
    auto* configuration = dynamic_cast<MobileAppConfiguration*>(&context.configuration());
    addStationSources(sources, [configuration]() -> std::optional<QUrl> {
        return configuration ? configuration->geo() : std::nullopt;
    });
    return sources;
}

LiveToolServices liveToolServices(AppContext& context) {
    Nimbrel& library = context.nimbrel();
    return LiveToolServices{context.liveVideoAvailabilityManager(), context.locationService(),
                            context.localAffiliateManager(), [&library](NimbrelStationCompletion done) {
                                library.checkEstimatedStation("ostrel", std::move(done));
                            }};
}

// Returns null for a name it does not know. The receiver goes only to the configuration editor and
// the cache viewer, as their store reset answers later and must fall silent once the receiver is
// gone.
std::unique_ptr<DebugTool> makeTool(const QString& segue, ScreenServices& s, QObject* receiver) {
    if (segue == QStringLiteral("VornAPISegue"))
        // The same clock as the stored answers' times.
        return std::make_unique<EndpointList>(
            endpointRequest(s.context.content().environment(), s.context.contentApi()), [&s] {
                // The clock counts in seconds, so its value is multiplied up to milliseconds and
                // cut to a whole number: 12.3456 becomes 12345.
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
        return std::make_unique<ProfileTool>(
            profileToolSources(s.authentication, s.tracker, s.signIn.identity(), alertOn(s.modals)));
    if (segue == QStringLiteral("ZRKConfigurationSegue"))
        return std::make_unique<ConfigOverrideTool>(configOverrideSources(
            s.context.playerConfiguration(), [&context = s.context] { loadNimbrelConfiguration(context); }));
    if (segue == QStringLiteral("GeoLocationSegue"))
        return std::make_unique<LocationOverrideTool>(locationSources(s));
    if (segue == QStringLiteral("EnvironmentVariablesSegue"))
        return std::make_unique<EnvironmentTool>();
    if (segue == QStringLiteral("LogsSegue"))
        return std::make_unique<LogTool>(logToolSources(s.context.platform().logService()));
    if (segue == QStringLiteral("LiveDebugSegue"))
        return std::make_unique<LiveTool>(liveToolSources(liveToolServices(s.context)));
    if (segue == QStringLiteral("NotificationsSegue"))
        return std::make_unique<NotificationTool>(testNotification(s), alertOn(s.modals));
    return nullptr;
}

} // namespace

bool debugToolsAllowed(Environment environment) {
    return environment == Environment::Development || environment == Environment::Beta;
}

std::optional<Screen> debugScreen(const DebugRequest&, ScreenServices& s) {
    // Tested first, so elsewhere a request gets no screen and none of the tools can be made
    // through it.
    if (!debugToolsAllowed(s.context.environment()))
        return std::nullopt;
    DebugMenuSources sources = debugMenuSources(s.authentication, s.tracker, s.context.nimbrel());
    NimbrelLoadQueue& loads = s.context.nimbrelLoadQueue();
    sources.whenLibraryLoaded = [&loads](std::function<void()> task) {
        loads.performWhenLoaded(std::move(task));
    };
    DebugActions actions;
    actions.dismiss = [navigation = &s.navigation] { navigation->dismissPresented(true); };
    // The screen services are held by reference and read whenever a tool is opened, so they must
    // outlive the controller.
    actions.makeTool = [&s](const QString& segue, QObject* receiver) { return makeTool(segue, s, receiver); };
    auto controller = std::make_unique<DebugController>(std::move(sources), std::move(actions));
    return Screen{Destination::debug, QUrl(QStringLiteral("qrc:/Ostrel/Debug/DebugPage.qml")),
                  std::move(controller)};
}

} // namespace ostrel
