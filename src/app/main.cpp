#include "app/RemoteConfigurationService.h"
#include "config/ConfigurationLaunch.h"
#include "config/UserDefaultsManager.h"
#include "foundation/LogService.h"
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/CrashReports.h"
#include "platform/DataFolder.h"
#include "platform/UserDefaults.h"
#include "ui/theme/Theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <cstdio>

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

void fetchRemoteConfiguration(AppConfiguration& config) {
    config.fetchRemote(false, [](std::optional<ForcedUpdateDTO> record) {
        if (shouldPresentForcedUpdate(record))
            LOG_INFO("Forced update required: minimum version " + record->minimumVersionNumber.toStdString());
    });
}

} // namespace

int main(int argc, char* argv[]) {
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
    Bundle::setMain(bundle.withInfo(Bundle::kBrandNameKey, std::string(brandRawKey(options.brand)))
                        .withInfo(Bundle::kDisplayNameKey, brandDisplayName(options.brand).toStdString()));

    DataFolder folder(options.dataDir);
    auto crashReports = std::make_shared<CrashReports>(folder.crashReports());
    LogService logService(logServiceConfig(options.environment), {folder.logs(), folder.temporary()},
                          {crashReports});
    ErrorReporter errorReporter(crashReports);
    FileUserDefaults userDefaults(folder.settingsFile());
    // Registers the defaults of the user's settings before anything reads them.
    UserDefaultsManager userSettings(userDefaults);
    SystemClock clock;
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
             options.services.toString().toStdString() + ", data in " + folder.root().toStdString());
    fetchRemoteConfiguration(**config);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app,
                     [&config](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             fetchRemoteConfiguration(**config);
                     });

    Device device(options.device);
    QQmlApplicationEngine engine;
    // QML modules are compiled in under qrc:/Ostrel/<Module>/.
    engine.addImportPath(QStringLiteral("qrc:/"));
    const QSize size = device.defaultWindowSize();
    engine.setInitialProperties({{QStringLiteral("width"), size.width()},
                                 {QStringLiteral("height"), size.height()},
                                 {QStringLiteral("title"), brandAppName(options.brand)}});
    engine.load(QUrl(QStringLiteral("qrc:/Ostrel/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
