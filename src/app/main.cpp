#include "app/ForcedUpdateAlert.h"
#include "app/ForegroundWatcher.h"
#include "app/LinkIntake.h"
#include "app/PlayerScreens.h"
#include "app/RemoteConfigurationService.h"
#include "app/RouteTable.h"
#include "app/ScreenRegistrations.h"
#include "config/ConfigurationLaunch.h"
#include "config/UserDefaultsManager.h"
#include "context/AppContext.h"
#include "platform/AppBundle.h"
#include "platform/Platform.h"
#include "screens/navigation/NavigationContainer.h"
#include "ui/kit/WebPages.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/Router.h"
#include "ui/style/DeviceProfile.h"
#include "ui/theme/Theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_PlaybackPlugin)

using namespace ostrel;

namespace {

/// The packaged resources lie in share/ostrel beside the bin folder.
QString resourceDirectory() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/ostrel"));
}

/// The brand's theme and analytics file are packaged with every build; without them the app
/// cannot run. Installs the theme.
Result<void> checkPackagedResources(const LaunchOptions& options) {
    auto analytics = analyticsConfigPath(options.brand, options.environment);
    if (!analytics)
        return analytics.error();
    ThemeRegistry::setBrand(options.brand);
    auto theme = ThemeRegistry::loadPackaged(options.brand);
    if (!theme)
        return theme.error();
    ThemeRegistry::install(*theme);
    return {};
}

void fetchRemoteConfiguration(AppConfiguration& config, ForcedUpdateAlert& forcedUpdate) {
    config.fetchRemote(false, [&forcedUpdate](std::optional<ForcedUpdateDTO> record) {
        if (!shouldPresentForcedUpdate(record))
            return;
        LOG_INFO("Forced update required: minimum version " + record->minimumVersionNumber.toStdString());
        forcedUpdate.display(*record);
    });
}

} // namespace

int main(int argc, char* argv[]) {
    prepareWebPages();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ostrel"));

    Bundle bundle = makeAppBundle(resourceDirectory());
    const LaunchParse parsed = parseLaunchOptions(QGuiApplication::arguments(), bundle);
    if (parsed.help) {
        std::fputs(qPrintable(*parsed.help), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(parsed.error));
        return 2;
    }
    const LaunchOptions& options = *parsed.options;
    // One running app per data folder: a second invocation hands its link over and ends.
    const QString socketPath =
        QDir(DataFolder(options.dataDir).root()).filePath(QStringLiteral("ostrel.socket"));
    if (LinkIntake::handToRunningApp(socketPath, options.link))
        return 0;
    PlatformOptions platformOptions;
    platformOptions.dataDirectory = options.dataDir;
    platformOptions.resourceDirectory = resourceDirectory();
    platformOptions.device = options.device;
    platformOptions.log = logServiceConfig(options.environment);
    Platform platform(platformOptions);
    Bundle::setMain(Bundle::main()
                        .withInfo(Bundle::kBrandNameKey, std::string(brandRawKey(options.brand)))
                        .withInfo(Bundle::kDisplayNameKey, brandDisplayName(options.brand).toStdString()));
    UserDefaults& userDefaults = platform.userDefaults();
    ErrorReporter& errorReporter = platform.errorReporter();
    // Registers the defaults of the user's settings before anything reads them.
    UserDefaultsManager userSettings(userDefaults);
    Clock& clock = platform.clock();
    TweakStore tweakStore;
    TweakValues tweaks(tweakStore);

    auto config = makeAppConfiguration(
        options,
        {userDefaults, errorReporter, clock, [] { return std::make_unique<RemoteConfigurationService>(); }},
        tweaks);
    if (!config) {
        std::fprintf(stderr, "ostrel: %s\n", config.error().details().c_str());
        return 1;
    }
    if (auto packaged = checkPackagedResources(options); !packaged) {
        Log::error(packaged.error());
        std::fprintf(stderr, "ostrel: %s\n", packaged.error().description().c_str());
        return 1;
    }
    LOG_INFO("Launching " + brandAppName(options.brand).toStdString() + " " + Bundle::main().shortVersion() +
             " (" + Bundle::main().buildNumber() + "), " + std::string(environmentName(options.environment)) +
             ", as a " + std::string(deviceIdiomName(options.device)) + ", services at " +
             options.services.toString().toStdString() + ", data in " +
             platform.folder().root().toStdString());

    DeviceProfile::instance().setKind(options.device == DeviceIdiom::tablet ? DeviceKind::tablet
                                                                            : DeviceKind::phone);
    AppContext context({platform, **config, userSettings, options.brand, options.environment});
    ScreenRegistry registry;
    NavigationContainer navigation(registry);
    ConnectionBanner connectionBanner(context.connectionService(), clock);
    navigation.setConnectionBanner(&connectionBanner);
    ForcedUpdateAlert forcedUpdate(ModalStack::instance(), platform.urlOpener());
    registerScreens(registry, context, navigation);
    registerPlayerScreens(registry, context, navigation, options.services.toString(QUrl::RemoveUserInfo));

    QQmlApplicationEngine engine;
    // QML modules are compiled in under qrc:/Ostrel/<Module>/.
    engine.addImportPath(QStringLiteral("qrc:/"));
    const QSize size = platform.device().defaultWindowSize();
    engine.setInitialProperties({{QStringLiteral("container"), QVariant::fromValue(&navigation)},
                                 {QStringLiteral("width"), size.width()},
                                 {QStringLiteral("height"), size.height()},
                                 {QStringLiteral("title"), brandAppName(options.brand)}});
    engine.load(QUrl(QStringLiteral("qrc:/Ostrel/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    Router router(platform.errorReporter(), &navigation);
    registerRoutes(router, options.brand,
                   {navigation, [&context] { return context.isVideoPlaybackAllowedOnCurrentNetwork(); }});
    LinkIntake links(socketPath, [&router, &navigation](const QUrl& url) {
        const RouteDispatchResult result = router.route(url);
        if (!result.isSuccess()) {
            LOG_WARNING("Failed to route URL. Result: " + result.kindName() +
                        ". ErrorMessage: " + result.errorMessage().value_or("none"));
            router.makeDefaultFailureHandler()->handleDispatchFailure(url, result);
        }
        // A link whose endpoint installs no screen must not leave the frame empty.
        if (navigation.depth() == 0)
            navigation.presentInitialScreenIfNeeded();
    });
    navigation.setLaunchHooks(
        {[&links] { return links.queued().has_value(); }, [&links] { links.becomeReady(); }, [] {}});
    QObject::connect(&navigation, &NavigationContainer::splashChanged, &links, [&navigation, &links] {
        if (navigation.isReadyToNavigateToRoutes())
            links.becomeReady();
    });
    links.listen();
    if (!options.link.isEmpty())
        links.enqueueOrRoute(QUrl(options.link, QUrl::StrictMode));

    // Foreground is the window shown and not minimised, never a change of focus.
    ForegroundWatcher foreground(qobject_cast<QWindow*>(engine.rootObjects().constFirst()));
    QObject::connect(&foreground, &ForegroundWatcher::enteredForeground, &app, [&] {
        fetchRemoteConfiguration(**config, forcedUpdate);
        forcedUpdate.displayIfNecessary((*config)->forcedUpdateDTO());
        connectionBanner.update();
    });
    fetchRemoteConfiguration(**config, forcedUpdate);
    return QGuiApplication::exec();
}
