/*
 * Builds the app's long-lived services and connects them to one another: location, the video
 * library with its playback, the local station, and the content store with its API. They are made
 * in that order because each step takes references or raw pointers to what earlier steps made. The
 * finished set is handed to the context, and only then does the library's configuration start
 * loading, since that step finds the services through the context. Work that needs the loaded
 * library waits in a queue, which is told when a load starts, finishes or fails. Many settings go
 * in as functions instead of values, so they are read again at each call.
 */
#include "app/ServiceWiring.h"

#include "analytics/AnalyticsTracker.h"

#include "api/ContentApiAdapter.h"
#include "config/AppConfiguration.h"
#include "config/Brand.h"
#include "config/ChannelId.h"
#include "config/LaunchOptions.h"
#include "config/PlayerConfigurationManager.h"
#include "content/ContentRuntime.h"
#include "content/load/ScheduleLists.h"
#include "context/AppContext.h"
#include "context/AppServices.h"
#include "context/NimbrelLoadQueue.h"
#include "foundation/DateUtil.h"
#include "foundation/ErrorReporter.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "net/images/ImageDownloader.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelError.h"
#include "nimbrel/ReceiverCastManager.h"
#include "nimbrel/playback/PlaybackService.h"
#include "nimbrel/playback/VideoPipeline.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "screens/schedule/ScheduleCalendar.h"
#include "station/DebugLocationOverride.h"
#include "station/DebugLocationService.h"
#include "station/DeviceLocationSource.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliateManager.h"
#include "station/LocalAffiliateService.h"
#include "station/LocationServiceSlot.h"
#include "station/NimbrelAffiliateProvider.h"
#include "station/SharedLocationSource.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

#include <QDir>

namespace ostrel {

namespace {

/// "DEV" 1, "STAGE" 2, anything else production (3).
NimbrelEnvironment libraryEnvironment(const QString& name) {
    // The match is exact and case-sensitive, so "dev" or an empty name also ends up as 3.
    if (name == QLatin1String("DEV"))
        return 1;
    if (name == QLatin1String("STAGE"))
        return 2;
    return 3;
}

// The branch is chosen at compile time for each alternative of the variant, because only the
// library's own error has `summary()`. Another error with domain "net", code 7 and description
// "timed out" reads "net 7: timed out".
std::string errorText(const NimbrelAnyError& error) {
    return std::visit(
        [](const auto& e) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(e)>, NimbrelError>)
                return e.summary();
            else
                return e.domain + " " + std::to_string(e.code) + ": " + e.localizedDescription;
        },
        error);
}

/// The override is in force while its switch is on and the video-platform configuration in use is
/// not the production one.
bool locationOverrideInForce(const DebugLocationOverride& override,
                             const PlayerConfigurationManager& configurations) {
    // Both conditions can change while the app runs, so the answer holds only for the moment of
    // the call; `applyLocationOverride` works it out again.
    return override.enabled() && !configurations.currentConfiguration().isProductionReleaseConfig;
}

void wireLocation(AppContext& context, const LaunchOptions& options, AppServices& s) {
    // The device's geocoder is an outside service, found beside the others.
    s.deviceLocation = std::make_unique<DeviceLocationSource>(
        context.platform().device(), &context.network(),
        QUrl(options.services.toString(QUrl::StripTrailingSlash) + QStringLiteral("/geocode/reverse")),
        context.requestLimits().of(DeviceLocationSource::kGeocodeTimeoutMsec));
    s.sharedLocation = std::make_unique<SharedLocationSource>(*s.deviceLocation);
    s.locationOverride = std::make_unique<DebugLocationOverride>(context.platform().userDefaults());
    // The library and the app get separate clients of one shared source, so the device source
    // exists once. The library's client is wrapped with the override for good, while the app's
    // stays bare here and `wireStation` chooses between it and the override. Only the app's client
    // is given a minimum distance between updates.
    s.libraryLocation =
        std::make_unique<OverriddenLocationSource>(s.sharedLocation->makeClient(), *s.locationOverride);
    // The app's location service is replaced whole when the override goes on or off.
    s.appLocation =
        s.sharedLocation->makeClient(LocationService::kLocationUpdateMinimumDistanceDeltaInMeters);
}

void wireLibrary(AppContext& context, const LaunchOptions& options, AppServices& s) {
    Platform& platform = context.platform();
    // Made before the library because the dependencies below carry plain pointers to it, to the
    // location source and to the clock. `AppServices` and the platform own those objects, so they
    // have to stay alive as long as the library uses them.
    s.libraryHttp = std::make_unique<QtNimbrelHttp>(&context.network(), context.requestLimits().capMsec);
    NimbrelDependencies deps;
    deps.http = s.libraryHttp.get();
    deps.location = s.libraryLocation.get();
    deps.clock = &platform.clock();
    deps.settings = NimbrelEnvironmentSettings::forServicesOrigin(
        options.services.toString(QUrl::StripTrailingSlash).toStdString(),
        platform.folder().root().toStdString());
    deps.settings.appDisplayName = brandDisplayName(options.brand).toStdString();
    deps.settings.appBuildVersion = Bundle::main().buildNumber();
    // The library sees the device's provider account only while the viewer allows single sign-on.
    deps.settings.deviceAccountFile = QDir(platform.folder().root())
                                          .filePath(QStringLiteral("device/granted-provider-account.json"))
                                          .toStdString();
    deps.settings.deviceModel = platform.device().isTablet() ? "ipad" : "iphone";
    s.nimbrelLoadQueue = std::make_unique<NimbrelLoadQueue>();
    // `deps` is moved from here, so later code reads the settings back through
    // `environmentSettings()`, as the receiver directory below does.
    s.nimbrel = std::make_unique<Nimbrel>(std::move(deps));
    s.playerConfiguration = std::make_unique<PlayerConfigurationManager>(
        context.configuration(), context.environment(), platform.userDefaults());

    // GStreamer starts with the first stream; the video item's QML type is registered after the
    // first frame (AppShell).
    s.playback = std::make_unique<PlaybackService>(s.nimbrel->events(), context.network(), platform.clock());
    // The playback service is built on the library's event object and is then installed in the
    // library, so the library has to exist first.
    s.playback->install(*s.nimbrel);
    // Receivers are found through the directory beside the other services.
    // A receiver's heartbeat and the tries to reach it again run by the wall clock, as the
    // network's own time-outs do. The session open when the app quits is taken up again at the
    // next start.
    static SystemClock receiversTime;
    // An empty directory address means that no cast manager is set. The clock above is static
    // because the manager is handed it from outside: it lives until the process ends, and so
    // outlasts the manager.
    if (const std::string& directory = s.nimbrel->environmentSettings().castDirectory; !directory.empty())
        s.nimbrel->setCastManager(std::make_unique<ReceiverCastManager>(
            s.nimbrel->events(), *s.libraryHttp, receiversTime, directory, &platform.userDefaults()));
}

/// Warms the stored schedule of the local station: refreshes the station, then loads its default
/// window (days before and after now, on schedule time steps) into the store. Nothing is shown.
void prefetchSchedule(AppContext& context, AppServices& s) {
    // The station's answer can come after this function has returned, so the callback copies these
    // pointers instead of referring to the locals. What they point to must still exist when it
    // runs.
    AppServices* services = &s;
    AppConfiguration* config = &context.configuration();
    Clock* clock = &context.platform().clock();
    s.localAffiliateManager->refresh([services, config, clock](std::optional<LocalAffiliateDTO> station) {
        // `wireStation` runs before `wireContent`, so `content` is still null if an answer comes
        // in between. In that case, or when no station is found, nothing is loaded.
        if (!station || !services->content)
            return;
        // The fallback station's own zone when the schedule shown is the fallback's.
        QTimeZone zone = QTimeZone::systemTimeZone();
        // The device's zone stands unless the station has no TVE rights and its call sign is the
        // configured fallback's, in any letter case. A zone name that the calendar doesn't know
        // also leaves the device's zone in place.
        const QString fallback = config->fallbackStationCallsign();
        if (!station->hasTveRights &&
            QString::fromStdString(station->callsign).compare(fallback, Qt::CaseInsensitive) == 0) {
            // The configured zone is an abbreviation ("ET"), as the schedule screens read it.
            if (const auto fallbackZone = ScheduleCalendar::zoneNamed(config->fallbackStationTimezone()))
                zone = *fallbackZone;
        }
        // The clock is read once so that both ends of the window are measured from the same
        // instant. With 1 day before and 2 ahead, the ends are 86,400 seconds back and 172,800
        // forward before they are fitted to the schedule's time step. Days are counted as 24 hours
        // each, so across a daylight saving change the local time of day shifts.
        const QDateTime now = clock->now();
        const TimeStepDefaults defaults{static_cast<int>(config->timeStepMinutes()), zone, now};
        const RoundedDateRange window =
            DateUtil::timeStepWindow(now.addSecs(-config->scheduleDaysPrior() * 86400),
                                     now.addSecs(config->scheduleDaysAhead() * 86400),
                                     static_cast<int>(config->timeStepMinutesSchedule()), zone, defaults);
        // Shared by the success and failure callbacks, either of which can end the prefetch. The
        // schedules handed back are ignored here, as the point is what the load leaves in the
        // store.
        auto done = firstAnswer([] { LOG_VERBOSE("Finished prefetching Schedule data"); });
        ScheduleLists::schedulesFor(
            services->content->environment(), station->callsign, window.startDate, window.endDate, zone,
            [done](std::vector<Schedule>, std::vector<Schedule>, bool firstUpdate, bool, std::int64_t) {
                if (firstUpdate)
                    done();
            },
            [done](const AppError& error) {
                Log::error(error);
                done();
            });
    });
}

// Needs the location clients, the library, its load queue and the player configurations from the
// earlier steps. `localStationFound` is moved into the station manager and is not available here
// afterwards.
void wireStation(AppContext& context, AppServices& s,
                 std::function<void(const std::string& callSign)> localStationFound) {
    Platform& platform = context.platform();
    // The override is consulted here to choose the service the app starts with. The slot keeps one
    // fixed address for its users, so the service inside can be exchanged without rebuilding them.
    s.locationService = std::make_unique<LocationServiceSlot>(
        makeLocationService(locationOverrideInForce(*s.locationOverride, *s.playerConfiguration),
                            *s.appLocation, platform.userDefaults(), *s.locationOverride));
    NimbrelLoadQueue* queue = s.nimbrelLoadQueue.get();
    // The provider is given the queue as a way to run its tasks, so a request made before the
    // library's configuration has loaded waits for it.
    s.affiliateProvider = std::make_unique<NimbrelAffiliateProvider>(
        *s.nimbrel, platform.userDefaults(), platform.clock(),
        [queue](std::function<void()> task) { queue->performWhenLoaded(std::move(task)); }, std::nullopt,
        context.requestLimits().of(NimbrelAffiliateProvider::kAnswerTimeoutMsec));
    s.localAffiliateService = std::make_unique<LocalAffiliateService>();
    s.localAffiliateManager = std::make_unique<LocalAffiliateManager>(
        *s.affiliateProvider, *s.localAffiliateService, std::move(localStationFound));
    // The callback keeps a reference to `s` itself. That stays valid after `wireServices` hands
    // the services over, because the object lives on the heap and only its owning pointer moves.
    s.liveVideoAvailabilityManager = std::make_unique<LiveVideoAvailabilityManager>(
        *s.locationService, *s.localAffiliateManager, [&context, &s] { prefetchSchedule(context, s); });
}

/// Raised while the store opens, before any window exists: the stack keeps it until the
/// window's modal host draws it. "More Info" opens the page on freeing storage.
void showLowDiskSpaceAlert(ModalStack& modals, UrlOpener& opener, const QString& brandName) {
    const QString title = QStringLiteral("Low Disk Space");
    // The brand name is put in before the text goes to `Strings::text`, which therefore gets the
    // finished sentence without a "%1".
    const QString message =
        QStringLiteral("Your device is critically low on space. Please free up some space "
                       "to get the best %1 app experience")
            .arg(brandName);
    const QString ok = QStringLiteral("OK");
    const QString moreInfo = QStringLiteral("More Info");
    modals.showAlert(Alert{Strings::text(title, title),
                           Strings::text(message, message),
                           {{Strings::text(ok, ok), AlertAction::Role::normal, {}},
                            {Strings::text(moreInfo, moreInfo), AlertAction::Role::normal, [&opener] {
                                 const QUrl page(QStringLiteral(OSTREL_STORAGE_HELP_URL));
                                 // A page that can't be opened is only logged; the viewer sees no
                                 // second alert.
                                 if (auto opened = opener.open(page); !opened)
                                     LOG_ERROR("Unable to open " + page.toString().toStdString() + ": " +
                                               opened.error().description());
                             }}}});
}

/// Pictures named by stored records are downloaded ahead into the disk cache, on the GUI thread
/// whichever thread the records were written on.
void prefetchImages(ImageDownloader* downloader, std::vector<QUrl> urls) {
    // Returns early so that no empty task is posted to the other thread.
    if (urls.empty())
        return;
    // With the downloader as context, Qt runs the closure on the downloader's thread: at once if
    // that is the current thread, otherwise from its event loop. The closure owns the list, since
    // the caller's copy may be gone by then. Qt drops a queued call if the downloader is destroyed
    // first.
    QMetaObject::invokeMethod(downloader, [downloader, urls = std::move(urls)] {
        for (const QUrl& url : urls)
            downloader->prefetch(url);
    });
}

// Needs the library from `wireLibrary` for the channel ids. The API adapter, the channel id and
// the store are made in that order, because the content runtime takes all three.
void wireContent(AppContext& context, AppServices& s, ModalStack& modals) {
    Platform& platform = context.platform();
    AppConfiguration& config = context.configuration();
    ErrorReporter& reporter = platform.errorReporter();
    auto report = [&reporter](const AppError& error) { reporter.report(error); };
    const Brand brand = context.brand();
    // The credentials are read once, here, while the settings are a function that reads the
    // configuration at each call. A changed page size can therefore reach later requests, but a
    // changed key can't reach this adapter.
    s.contentApi = std::make_unique<ContentApiAdapter>(
        contentApiCredentials(config, context.requestLimits()),
        [&config, brand] { return contentApiSettings(config, brand); }, platform.clock(), report);

    Nimbrel* library = s.nimbrel.get();
    // The library is asked for its channels when the function is called, not now, as its
    // configuration has not been loaded at this point. A channel without an id still adds an empty
    // entry, so the list keeps the library's order and length.
    s.channelId = std::make_unique<ChannelId>(context.brand(), platform.userDefaults(), [library] {
        std::vector<std::optional<QString>> ids;
        for (const auto& channel : library->availableChannels())
            ids.push_back(channel.channelId
                              ? std::optional<QString>(QString::fromStdString(*channel.channelId))
                              : std::nullopt);
        return ids;
    });

    StoreEnvironment store;
    store.folder = QDir(platform.folder().root()).filePath(QStringLiteral("store"));
    store.defaults = &platform.userDefaults();
    store.creationRetries = static_cast<int>(config.dataStoreCreationRetries());
    store.reportError = report;
    // The brand name is copied into the closure, but the modal stack and the platform are held by
    // reference and must outlive the store.
    store.showLowDiskSpaceAlert = [&modals, &platform, brand = brandDisplayName(context.brand())] {
        showLowDiskSpaceAlert(modals, platform.urlOpener(), brand);
    };
    ContentApiAdapter* api = s.contentApi.get();
    // One adapter fills all seven service roles, so every kind of content request shares its
    // credentials and settings.
    ContentServices services{api, api, api, api, api, api, api};
    ChannelId* channel = s.channelId.get();
    // The settings function reads the cached channel id at each call, so an id learned after
    // start-up is picked up without rebuilding the runtime.
    s.content = std::make_unique<ContentRuntime>(
        std::move(store), platform.clock(), services,
        [&config, channel] { return contentSettings(config, channel->cachedChannelId().toStdString()); },
        report);
    // Set after construction because the environment belongs to the runtime. The downloader is
    // captured as a plain pointer and stays the context's.
    s.content->environment().prefetchImages = [downloader =
                                                   &context.imageDownloader()](std::vector<QUrl> urls) {
        prefetchImages(downloader, std::move(urls));
    };
}

} // namespace

// Answers a fresh snapshot in standard C++ types. The adapter calls it through the function given
// in `wireContent`, so it should stay cheap and free of side effects.
ContentApiSettings contentApiSettings(AppConfiguration& configuration, Brand brand) {
    ContentApiSettings settings;
    settings.baseUrl = configuration.vornApiUrl().toString().toStdString();
    settings.videoPageSize = static_cast<int>(configuration.videoPageSize());
    settings.showSeasonsType = configuration.showSeasonsType().toStdString();
    for (const auto& type : configuration.showEpisodesType())
        settings.showEpisodesType.push_back(type.toStdString());
    settings.searchEpisodesSort = configuration.searchEpisodesSort().toStdString();
    settings.searchEpisodesType = configuration.searchEpisodesType().toStdString();
    settings.searchEpisodesOperator = configuration.searchEpisodesOperator().toStdString();
    settings.tveAuthWindowsEnabled = configuration.tveAuthWindowsEnabled();
    settings.timeStepMinutes = static_cast<int>(configuration.timeStepMinutes());
    // True for each brand except Ostrel itself.
    settings.isSiblingBrand = brand != Brand::Ostrel;
    return settings;
}

ContentApiCredentials contentApiCredentials(AppConfiguration& configuration, const RequestLimits& limits) {
    // A missing key stays absent in the credentials and is not turned into an empty string, so the
    // two cases can be told apart.
    const auto key = configuration.vornApiKey();
    // Every content request of the run carries the analytics session's id.
    ContentApiCredentials credentials{key ? std::optional<std::string>(key->toStdString()) : std::nullopt,
                                      configuration.vornApiRequestor().toStdString(),
                                      analytics::AnalyticsTracker::processSessionId().toStdString()};
    // The credentials' own default time-out goes in and comes back as the run's limits allow, so
    // the default is stated in one place only.
    credentials.timeoutMsecs = limits.of(credentials.timeoutMsecs);
    return credentials;
}

void wireServices(AppContext& context, const LaunchOptions& options, ModalStack& modals,
                  std::function<void(const std::string& callSign)> localStationFound) {
    // Held on the heap from the start, because closures made in these steps keep the address of
    // the services.
    auto services = std::make_unique<AppServices>();
    wireLocation(context, options, *services);
    wireLibrary(context, options, *services);
    wireStation(context, *services, std::move(localStationFound));
    wireContent(context, *services, modals);
    // The load below reads the library, its queue and the player configurations through the
    // context, so the services must be adopted first. After the move the local pointer is empty.
    context.adoptServices(std::move(services));
    loadNimbrelConfiguration(context);
}

// Works out the override's state again from its switch and the configuration now in use. It has to
// run after either of them changes, because `inForce()` answers what was last set here.
void applyLocationOverride(AppContext& context) {
    context.locationOverride().setInForce(
        locationOverrideInForce(context.locationOverride(), context.playerConfiguration()));
}

void loadNimbrelConfiguration(AppContext& context) {
    Nimbrel& library = context.nimbrel();
    // Makes the function fit for repeated use: a configuration loaded earlier is let go before the
    // one now selected is loaded.
    if (library.environment())
        library.unloadConfiguration();
    // Taken by value, so the key and the environment name below come from the same entry.
    const NimbrelKeyConfiguration entry = context.playerConfiguration().currentConfiguration();
    // The entry decides whether the testers' location override is in force.
    applyLocationOverride(context);
    const std::string secret = context.configuration().nimbrelAppSecret().value_or(QString()).toStdString();
    NimbrelLoadQueue& queue = context.nimbrelLoadQueue();
    // Announced before the load is requested, so that even an answer given within the call finds
    // the queue already told of the start.
    queue.loadStarted();
    // The answer may come after this function has returned, so the callback holds the queue and
    // the context by reference, and both must still exist then.
    library.loadConfiguration(entry.key.toStdString(), secret, libraryEnvironment(entry.environment),
                              analytics::AnalyticsTracker::processSessionId().toStdString(), 5,
                              [&queue, &context](std::optional<NimbrelAnyError> error) {
                                  if (error) {
                                      LOG_ERROR("Error loading the video library's configuration: " +
                                                errorText(*error));
                                      // The return matters: a load ends in either failure or
                                      // success, and the queue must not be told of both.
                                      queue.loadDidFail();
                                      return;
                                  }
                                  LOG_INFO("The video library's configuration has loaded");
                                  // An override station's ZIP stands for the device's.
                                  DebugLocationOverride& override = context.locationOverride();
                                  // The ZIP is set before the queue is told that the load has
                                  // finished, so tasks waiting in it already work with the
                                  // override's place. Without a station, or with the override not
                                  // in force, the library's own ZIP is left alone.
                                  if (const auto station = override.station(); station && override.inForce())
                                      context.nimbrel().setGeoZip(station->zipCode);
                                  queue.loadDidFinish();
                              });
}

} // namespace ostrel
