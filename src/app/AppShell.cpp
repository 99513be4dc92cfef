#include "app/AppShell.h"

#include "account/Credentials.h"

#include "account/AuthenticationManager.h"
#include "analytics/AnalyticsTracker.h"
#include "app/AnalyticsSession.h"
#include "app/BrowseModels.h"
#include "app/CompiledShaderCache.h"
#include "app/ContentSession.h"
#include "app/CrashReportUploader.h"
#include "app/ForcedUpdateAlert.h"
#include "app/ForegroundWatcher.h"
#include "app/HeaderStationLogo.h"
#include "app/LinkIntake.h"
#include "app/PermissionPrompts.h"
#include "app/PlayerEnvironment.h"
#include "app/ProfileDestinations.h"
#include "app/RatingsManager.h"
#include "app/RemoteConfigurationService.h"
#include "app/RouteTable.h"
#include "app/SceneGraphSettings.h"
#include "app/ScreenRegistrations.h"
#include "app/ScreenServices.h"
#include "app/ServiceWiring.h"
#include "app/SignInServices.h"
#include "app/screens/Screens.h"
#include "config/ConfigurationLaunch.h"
#include "config/TweakValues.h"
#include "config/UserDefaultsManager.h"
#include "context/AppContext.h"
#include "context/NimbrelLoadQueue.h"
#include "net/SessionConfiguration.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelEvents.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/FreedMemory.h"
#include "platform/Platform.h"
#include "platform/UserDefaults.h"
#include "screens/cast/CastMiniController.h"
#include "screens/navigation/ConnectionBanner.h"
#include "screens/navigation/GlobalMessageBar.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/settings/HelpDesk.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocationService.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/Sharing.h"
#include "ui/modal/SystemSettings.h"
#include "ui/modal/UiServices.h"
#include "ui/navigation/MessageBanner.h"
#include "ui/navigation/NavigationHeader.h"
#include "ui/navigation/Router.h"
#include "ui/style/DeviceProfile.h"
#include "ui/text/Strings.h"
#include "ui/theme/Theme.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlIncubationController>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The UI kit's QML modules, compiled in; every screen family's follows from its folder.
#include "ScreenPlugins.h"
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_TilesPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_PlaybackPlugin)

namespace ostrel {
namespace {

/// The brand's theme and analytics file are packaged with every build; without them the app
/// cannot run. Installs the theme in `ui`.
Result<void> checkPackagedResources(const LaunchOptions& options, UiServices& ui) {
    auto analytics = analyticsConfigPath(options.brand, options.environment);
    if (!analytics)
        return analytics.error();
    auto theme = ThemeRegistry::loadPackaged(options.brand);
    if (!theme)
        return theme.error();
    ui.setTheme(options.brand, *theme);
    return {};
}

/// The splash's background, the colour of the first frame.
QColor splashColor(const UiServices& ui) {
    return ui.theme()->screenStyle(ScreenStyleType::Splash).backgroundColor().value_or(Qt::black);
}

PlatformOptions platformOptions(const LaunchOptions& options, const QString& resourceDirectory,
                                bool simulated) {
    PlatformOptions platform;
    platform.useSystemNetworkInformation = !simulated;
    platform.openUrlsInBrowser = !simulated;
    platform.dataDirectory = options.dataDir;
    platform.resourceDirectory = resourceDirectory;
    platform.device = options.device;
    platform.log = logServiceConfig(options.environment);
    return platform;
}

} // namespace

struct AppShell::Parts {
    Parts(const LaunchOptions& options, const QString& resources, bool simulated)
        : options(options)
        , platform(platformOptions(options, resources, simulated))
        , userSettings(platform.userDefaults())
        , tweaks(tweakStore) {}

    /// The bundle, the clock and the configuration, checked against the packaged resources.
    bool configure(const Overrides& overrides, QString& error) {
        Bundle::setMain(
            Bundle::main()
                .withInfo(Bundle::kBrandNameKey, std::string(brandRawKey(options.brand)))
                .withInfo(Bundle::kDisplayNameKey, brandDisplayName(options.brand).toStdString()));
        clock = overrides.clock ? overrides.clock : &platform.clock();
        platform.crashReports().setSessionId(analytics::AnalyticsTracker::processSessionId().toStdString());
        // Taken before this run reports anything: its own reports wait for the next launch.
        earlierCrashReports = platform.crashReports().reportFiles();

        auto made = makeAppConfiguration(options,
                                         {platform.userDefaults(), platform.errorReporter(), *clock,
                                          [limits = options.requests] {
                                              return std::make_unique<RemoteConfigurationService>(
                                                  limits.of(SessionConfiguration::kDefaultTimeoutMsecs));
                                          }},
                                         tweaks);
        if (!made) {
            error = QString::fromStdString(made.error().details());
            return false;
        }
        config = std::move(*made);
        if (auto packaged = checkPackagedResources(options, ui); !packaged) {
            Log::error(packaged.error());
            error = QString::fromStdString(packaged.error().description());
            return false;
        }
        LOG_INFO("Launching " + brandAppName(options.brand).toStdString() + " " +
                 Bundle::main().shortVersion() + " (" + Bundle::main().buildNumber() + "), " +
                 std::string(environmentName(options.environment)) + ", as a " +
                 std::string(deviceIdiomName(options.device)) + ", services at " +
                 options.services.toString().toStdString() + ", data in " +
                 platform.folder().root().toStdString());
        return true;
    }

    /// The navigation and the link intake: a link given at launch waits for navigation to be ready.
    void openLinks(const Overrides& overrides) {
        navigation = std::make_unique<NavigationContainer>(registry, ui.modals());
        links = std::make_unique<LinkIntake>(socketPathFor(options), [this](const QUrl& url) { route(url); });
        QObject::connect(navigation.get(), &NavigationContainer::splashChanged, links.get(), [this] {
            if (navigation->isReadyToNavigateToRoutes())
                links->becomeReady();
            // The launch's passing work (documents parsed, screens compiled, the splash) is over once
            // the splash has gone: what it freed goes back to the system, not kept for later.
            if (navigation->isReadyToNavigateToRoutes() && !navigation->splashVisible()) {
                returnFreedMemorySoon();
                if (players)
                    players->navigationReady();
            }
        });
        if (overrides.listenForLinks)
            links->listen();
        if (!options.link.isEmpty())
            links->enqueueOrRoute(QUrl(options.link, QUrl::StrictMode));
    }

    /// The engine and the window, whose first frame is the splash's background alone.
    bool loadWindow(QString& error) {
        engine = std::make_unique<QQmlApplicationEngine>();
        // The engine's modal stack, gate, banners and device are the app's.
        UiServices::attach(*engine, ui);
        // QML modules are compiled in under qrc:/Ostrel/<Module>/.
        engine->addImportPath(QStringLiteral("qrc:/"));
        const QSize size = platform.device().defaultWindowSize();
        engine->setInitialProperties({{QStringLiteral("container"), QVariant::fromValue(navigation.get())},
                                      {QStringLiteral("splashColor"), splashColor(ui)},
                                      {QStringLiteral("width"), size.width()},
                                      {QStringLiteral("height"), size.height()},
                                      {QStringLiteral("title"), brandAppName(options.brand)}});
        engine->load(QUrl(QStringLiteral("qrc:/Ostrel/Navigation/AppWindow.qml")));
        if (engine->rootObjects().isEmpty()) {
            error = QStringLiteral("the window could not be made");
            return false;
        }
        return true;
    }

    /// Once the first frame is up the services are made, then the window makes the splash's
    /// animation and the chrome, and home loads and draws beneath the splash, standing complete
    /// when it goes; a link that waits for the splash chooses the first screen itself.
    void startAfterFirstFrame(QQuickWindow* window) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this, window] {
                makeServices(window);
                window->setProperty("launched", true);
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        QObject::connect(
            navigation.get(), &NavigationContainer::chromeReady, navigation.get(),
            [this] {
                if (!links->queued())
                    navigation->prepareInitialScreenBeneathSplash();
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }

    void fetchRemoteConfiguration() {
        // The answer always comes, also after a quit during the fetch has taken this app down.
        const QPointer<AppConfiguration> alive(config.get());
        config->fetchRemote(false, [this, alive](std::optional<ForcedUpdateDTO> record) {
            if (!alive || !shouldPresentForcedUpdate(record))
                return;
            LOG_INFO("Forced update required: minimum version " + record->minimumVersionNumber.toStdString());
            forcedUpdate->display(*record);
        });
    }

    void route(const QUrl& url) {
        const RouteDispatchResult result = router->route(url);
        if (!result.isSuccess()) {
            LOG_WARNING("Failed to route URL. Result: " + result.kindName() +
                        ". ErrorMessage: " + result.errorMessage().value_or("none"));
            router->makeDefaultFailureHandler()->handleDispatchFailure(url, result);
        }
        // A link whose endpoint installs no screen must not leave the frame empty.
        if (navigation->depth() == 0)
            navigation->presentInitialScreenIfNeeded();
    }

    /// Once the splash has gone: connectivity, then (with the video library loaded) the location
    /// service's start, which may ask for the viewer's permission, and the registration for
    /// notifications, which asks once.
    void postSplashTasks() {
        banner->startObserving();
        permissions->askAfterSplash(context->nimbrelLoadQueue(), context->locationServices(), *navigation);
        // The launch is a use of the app; it asks nothing while a prompt is up.
        ratings->appDidBecomeActive();
    }

    std::unique_ptr<RatingsManager> makeRatingsManager() {
        std::optional<QUrl> storePage;
        if (const qint64 id = config->appStoreId(); id > 0)
            storePage = QUrl(QStringLiteral(OSTREL_STORE_RATING_URL).arg(id));
        return std::make_unique<RatingsManager>(RatingsManager::Parts{
            platform.userDefaults(),
            *clock,
            ui.modals(),
            platform.urlOpener(),
            brandAppName(options.brand),
            QString::fromStdString(Bundle::main().shortVersion()),
            storePage,
            [this](const QString& answer) {
                if (analytics)
                    analytics->tracker().engagement().trackRatingsTrap(answer);
            },
            feedbackForm(),
        });
    }

    /// Opens the help desk's feedback form; none while the configuration sets up no help desk.
    std::function<void()> feedbackForm() {
        if (!HelpDeskSettings::from(config->zendeskAppId(), config->zendeskURL(), config->zendeskClientId()))
            return {};
        return [this] {
            if (!navigation->open(Destination::feedback))
                LOG_ERROR("Failed to init FeedbackNavigationController");
        };
    }

    /// The app's settings page shows and changes what the device and the user's settings hold:
    /// the location permission, the notification answer and playback over cellular data.
    void connectSystemSettings(bool simulated) {
        SystemSettings& settings = ui.systemSettings();
        settings.setAllowsVideoOverCellular(userSettings.allowsVideoOverCellular());
        permissions = std::make_unique<PermissionPrompts>(settings, ui.modals(), platform.device(),
                                                          platform.userDefaults(), simulated);
        QObject::connect(&settings, &SystemSettings::changed, permissions.get(), [this, &settings] {
            if (settings.allowsVideoOverCellular() != userSettings.allowsVideoOverCellular())
                userSettings.setAllowsVideoOverCellular(settings.allowsVideoOverCellular());
        });
    }

    /// The root header, with the station's logo (a link to the station's web page) and the cast
    /// button. The library names no cast devices here, so the button stays hidden.
    std::unique_ptr<NavigationHeader> makeNavigationHeader() {
        auto made = std::make_unique<NavigationHeader>(NavigationHeader::Parts{
            platform.userDefaults(),
            *clock,
            platform.errorReporter(),
            platform.urlOpener(),
            [this] { return context->nimbrel().chromecastEnabled(); },
            [this] { return context->nimbrel().chromecastDeviceNames(); },
            [this] { return ui.modals().depth() > 0; },
            [this](const QUrl& url) {
                ui.modals().present(QUrl(QStringLiteral("qrc:/Ostrel/Ui/WebPageSheet.qml")),
                                    {{QStringLiteral("url"), url}});
                return true;
            },
            [this](QObject* receiver, std::function<void(std::optional<unsigned>)> changed) {
                context->nimbrel().events().subscribe(
                    ZREventType::Chromecast, receiver,
                    [this, changed = std::move(changed)](const NimbrelEvent& event) {
                        // A session started or resumed marks the analytics session as one that cast.
                        const auto started = static_cast<unsigned>(ZRChromecast::DidConnectToDevice);
                        const auto resumed = static_cast<unsigned>(ZRChromecast::DidResumeSession);
                        if (analytics && (event.subtype == started || event.subtype == resumed))
                            analytics->tracker().session().setGoogleCastEnabled();
                        changed(event.subtype);
                    });
            },
            [this] { return context->nimbrel().chromecastIsConnected(); },
            [this](std::function<void()> willConnect) {
                navigation->open(CastRequest{std::move(willConnect)});
            },
        });
        new HeaderStationLogo(*made, context->localAffiliateService(),
                              context->liveVideoAvailabilityManager(), platform.device().isTablet());
        return made;
    }

    /// The services and everything made from them: the context, the sign-in, the screens'
    /// factories, the chrome's models, the router and the sessions. The first frame needs none of
    /// them, so they are made once it is up (or at once when asked for before then); the chrome
    /// that draws them is made after them. Once only.
    void makeServices(QQuickWindow* window) {
        if (context)
            return;
        context = std::make_unique<AppContext>(AppContext::Parts{
            platform, *config, userSettings, options.brand, options.environment, options.requests});
        ui.setImages(context->imageDownloader());
        // The analytics session is made after the services: the station found before it goes untold.
        wireServices(*context, options, ui.modals(), [this](const std::string& callSign) {
            if (analytics)
                analytics->tracker().engagement().trackLocalStation(QString::fromStdString(callSign));
        });
        crashReports = std::make_unique<CrashReportUploader>(
            QUrl(options.services.toString(QUrl::StripTrailingSlash) + QStringLiteral("/crashes/reports")));
        crashReports->send(std::move(earlierCrashReports));
        banner = std::make_unique<ConnectionBanner>(context->connectionService(), *clock);
        navigation->chrome().setConnectionBanner(banner.get());
        forcedUpdate = std::make_unique<ForcedUpdateAlert>(ui.modals(), platform.urlOpener());
        ratings = makeRatingsManager();
        signIn = std::make_unique<SignInServices>(SignInServices::Parts{
            *context, *clock, platform.keychain(), platform.errorReporter(), ui.banners(),
            options.device == DeviceIdiom::tablet, options.services.toString(QUrl::StripTrailingSlash),
            platform.folder().root()});
        beginAnalytics(window);
        makeScreens();
        NavigationContainer* container = navigation.get();
        messageBar = std::make_unique<GlobalMessageBar>(signIn->authentication(), [this, container] {
            // The common style decides whether the brand gates this.
            ui.gate().prompt(nullptr, true, [container] {
                container->navigateToMenuItem(MenuItem::shows, std::nullopt, true);
            });
        });
        navigation->chrome().setGlobalMessageBar(messageBar.get(), config->globalMessageBarEnabled());
        header = makeNavigationHeader();
        navigation->chrome().setNavigationHeader(header.get());
        castControls = ostrel::castControls(*screens);
        CastMiniController* bar = castControls.get();
        navigation->chrome().setCastControls(QUrl(QString::fromLatin1(castControlsPage)), bar,
                                             [bar] { bar->updateView(); });

        router = std::make_unique<Router>(platform.errorReporter(), navigation.get());
        registerRoutes(*router, options.brand, routeServices());
        navigation->setLaunchHooks({[this] { return links->queued().has_value(); },
                                    [this] { links->becomeReady(); }, [this] { postSplashTasks(); }});
        beginSessions();
    }

    /// The models the screens share, what every screen's factory is handed, and the factories.
    void makeScreens() {
        AuthenticationManager& authentication = signIn->authentication();
        analytics::AnalyticsTracker& tracker = analytics->tracker();
        browse = std::make_unique<BrowseModels>(*context, authentication, tracker);
        players = std::make_unique<PlayerEnvironment>(*context, authentication, signIn->providerDirectory(),
                                                      *clock, *navigation);
        if (navigation->isReadyToNavigateToRoutes() && !navigation->splashVisible())
            players->navigationReady();
        screens.reset(new ScreenServices{
            *context,
            *navigation,
            navigation->chrome(),
            *signIn,
            authentication,
            tracker,
            ui.modals(),
            ui.gate(),
            ui.systemSettings(),
            ui.sharing(),
            ui.banners(),
            [this]() -> const Theme& { return *ui.theme(); },
            // A carousel slide's in-app link goes through the router, which is made after this.
            [this](const QUrl& url) { return router && router->route(url).isSuccess(); },
            *browse,
            *players,
        });
        registerScreens(registry, *screens);
    }

    /// The content session, and the first fetch of the remote configuration.
    void beginSessions() {
        content = std::make_unique<ContentSession>(*context, analytics->tracker(), *foreground);
        // The launch is the first activation (the watcher tells only of later changes): the
        // remote configuration and the forced-update check run now; the banners wait for the
        // splash to end.
        fetchRemoteConfiguration();
        if (foreground->inForeground())
            forcedUpdate->displayIfNecessary(config->forcedUpdateDTO());
    }

    /// A return to the foreground: the remote configuration, the forced-update check, the banners
    /// and the rating prompt's count of uses.
    void becameActive() {
        fetchRemoteConfiguration();
        forcedUpdate->displayIfNecessary(config->forcedUpdateDTO());
        banner->update();
        messageBar->update();
        if (screens)
            profileDestinations(*screens).checkSession(*navigation);
        // The launch's own use is counted once the splash has gone.
        if (navigation->isReadyToNavigateToRoutes())
            ratings->appDidBecomeActive();
    }

    /// Coming to the foreground and quitting, and the analytics session, whose tracker the
    /// screens report to: made before them.
    void beginAnalytics(QQuickWindow* window) {
        // Foreground is the window shown and not minimised, never a change of focus.
        foreground = std::make_unique<ForegroundWatcher>(window);
        QObject::connect(foreground.get(), &ForegroundWatcher::enteredForeground, foreground.get(),
                         [this] { becameActive(); });
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, navigation.get(),
                         [this] { willTerminate(); });
        analytics = std::make_unique<AnalyticsSession>(*context, options, window, *foreground,
                                                       &signIn->authentication());
    }

    /// What quitting owes: a log line, and the location service stopped.
    void willTerminate() {
        LOG_INFO("Application will terminate");
        context->locationService().stopService();
    }

    RouteServices routeServices() {
        AppContext* c = context.get();
        LinkIntake* intake = links.get();
        return RouteServices{
            *navigation,
            [c] { return c->isVideoPlaybackAllowedOnCurrentNetwork(); },
            [intake] { return intake->lastLinkType() == LinkIntake::LinkType::universalLink; },
            [c] { return c->liveVideoAvailabilityManager().hasLocalAffiliateDTO(); },
            [c] { return c->liveVideoAvailabilityManager().isLiveVideoAvailable(); },
            [c] { return c->locationService().deviceLocationServicesOn(); },
            [this](const QString& message) {
                ui.modals().showAlert(
                    Alert{{}, message, {{I18Strings::ok(), AlertAction::Role::normal, {}}}});
            },
            [this] {
                ui.modals().showAlert(
                    playbackNotAllowedAlert([this] { ui.systemSettings().openSettings(); }));
            },
            [this](const QString& title, const QString& message, std::function<void()> ok) {
                ui.modals().showAlert(
                    Alert{title, message, {{I18Strings::ok(), AlertAction::Role::normal, std::move(ok)}}});
            },
            [auth = &signIn->authentication()](const QString& email, const QString& signature,
                                               const std::optional<QString>& assetId,
                                               std::function<void(Result<WexaActivationVerdict>)> done) {
                const auto address = ValidEmail::make(email);
                if (!address) {
                    done(WexaActivationVerdict::forged);
                    return;
                }
                auth->checkTrialActivation(*address, signature, assetId, std::move(done));
            },
            [auth = &signIn->authentication()] { return auth->isIDMEnabled(); },
        };
    }

    LaunchOptions options;
    // The presenters the window's QML and the screens share; they outlive the engine.
    UiServices ui;
    Platform platform;
    // Registers the defaults of the user's settings before anything reads them.
    UserDefaultsManager userSettings;
    TweakStore tweakStore;
    TweakValues tweaks;
    Clock* clock = nullptr;
    std::unique_ptr<PermissionPrompts> permissions;
    std::unique_ptr<MobileAppConfiguration> config;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<SignInServices> signIn;
    // Outlives the navigation, whose players use it, and goes before the sign-in services it calls
    // (its watch recorder reports watches to the authentication).
    std::unique_ptr<PlayerEnvironment> players;
    // The browse screens' models: after the context and the sign-in they read, and outliving the
    // navigation whose screens use them.
    std::unique_ptr<BrowseModels> browse;
    // What the factories are handed; it names the two above and outlives the navigation.
    std::unique_ptr<ScreenServices> screens;
    ScreenRegistry registry;
    std::unique_ptr<NavigationContainer> navigation;
    // Drawn in the navigation's chrome and reading its players: goes before it.
    std::unique_ptr<CastMiniController> castControls;
    std::unique_ptr<ConnectionBanner> banner;
    std::unique_ptr<GlobalMessageBar> messageBar;
    std::unique_ptr<NavigationHeader> header;
    std::unique_ptr<ForcedUpdateAlert> forcedUpdate;
    std::unique_ptr<RatingsManager> ratings;
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<Router> router;
    std::unique_ptr<LinkIntake> links;
    std::unique_ptr<ForegroundWatcher> foreground;
    // The reports earlier runs left, as the launch found them, and their way to the collector.
    std::vector<QString> earlierCrashReports;
    std::unique_ptr<CrashReportUploader> crashReports;
    // Before the tracker, which keeps it as an identity listener; after the context it uses.
    std::unique_ptr<ContentSession> content;
    std::unique_ptr<AnalyticsSession> analytics;

    ~Parts() {
        // A chrome still being made when the app quits is dropped, not finished only to be taken
        // down: finishing it would make home beneath it after the pages have gone.
        if (engine && !engine->rootObjects().isEmpty()) {
            QObject* chrome =
                engine->rootObjects().constFirst()->findChild<QObject*>(QStringLiteral("chrome"));
            constexpr int loaderLoading = 2;
            if (chrome && chrome->property("status").toInt() == loaderLoading)
                chrome->setProperty("active", false);
        }
        // The pages were made by the engine and must go while it still exists, and the screens
        // before the services they were handed (the tracker among them).
        if (navigation)
            navigation->releaseScreens();
        analytics.reset();
        content.reset();
        foreground.reset();
        links.reset();
        router.reset();
        // Lists make their rows a little at a time; rows still being made when the engine goes
        // would be left half made, so they are finished first. The wait is bounded by time, not
        // by a count of slices: on a loaded machine a slice may pass with no row made.
        if (engine) {
            if (QQmlIncubationController* incubation = engine->incubationController()) {
                const QDeadlineTimer deadline(10'000);
                while (incubation->incubatingObjectCount() > 0 && !deadline.hasExpired())
                    incubation->incubateFor(20);
            }
        }
        engine.reset();
    }
};

AppShell::AppShell() = default;
AppShell::~AppShell() = default;

QString AppShell::socketPathFor(const LaunchOptions& options) {
    return QDir(DataFolder(options.dataDir).root()).filePath(QStringLiteral("ostrel.socket"));
}

std::unique_ptr<AppShell> AppShell::launch(const LaunchOptions& options, const QString& resourceDirectory,
                                           Overrides overrides, QString& error) {
    std::unique_ptr<AppShell> shell(new AppShell());
    shell->m = std::make_unique<Parts>(options, resourceDirectory, overrides.simulatedDevice);
    Parts& p = *shell->m;
    if (!p.configure(overrides, error))
        return nullptr;
    p.connectSystemSettings(overrides.simulatedDevice);
    p.ui.device().setKind(options.device == DeviceIdiom::tablet ? DeviceKind::tablet : DeviceKind::phone);
    keepCompiledShadersIn(p.platform.folder().cache());
    applySceneGraphSettings();
#if defined(__GLIBC__)
    // Blocks of a quarter of a megabyte and more (decoded and converted pictures, about 0.9 MB
    // each) come from the system and go back to it when freed. Left to itself, the C library
    // raises that threshold to the largest block freed and serves them from the streaming
    // threads' arenas instead, which each player that comes and goes leaves holding more.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    p.openLinks(overrides);
    if (!p.loadWindow(error))
        return nullptr;

    // The renderer makes a separate pipeline, and under a software rasteriser a separately
    // compiled program of about a megabyte, for each material drawn both inside a clip and
    // outside all clips: the screens lie in the stack's clip and every picture clips its own
    // crop, while the chrome and the splash clip nothing. A clip the size of the window cuts
    // nothing that would be seen and puts everything inside one, so each material needs one.
    shell->window()->contentItem()->setClip(true);
    p.startAfterFirstFrame(shell->window());
    return shell;
}

QQuickWindow* AppShell::window() const {
    return m->engine->rootObjects().isEmpty()
               ? nullptr
               : qobject_cast<QQuickWindow*>(m->engine->rootObjects().constFirst());
}
NavigationContainer& AppShell::navigation() {
    return *m->navigation;
}
ConnectionBanner& AppShell::connectionBanner() {
    m->makeServices(window());
    return *m->banner;
}
Router& AppShell::router() {
    m->makeServices(window());
    return *m->router;
}
LinkIntake& AppShell::links() {
    return *m->links;
}
AppContext& AppShell::context() {
    m->makeServices(window());
    return *m->context;
}
SignInServices& AppShell::signIn() {
    m->makeServices(window());
    return *m->signIn;
}
analytics::AnalyticsTracker& AppShell::tracker() {
    m->makeServices(window());
    return m->analytics->tracker();
}
UiServices& AppShell::ui() {
    return m->ui;
}
Platform& AppShell::platform() {
    return m->platform;
}

} // namespace ostrel
