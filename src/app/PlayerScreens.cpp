#include "app/PlayerScreens.h"

#include "api/ContentApiAdapter.h"
#include "app/DeviceLocationSource.h"
#include "config/AppConfiguration.h"
#include "config/PlayerConfigurationManager.h"
#include "config/UserDefaultsManager.h"
#include "context/AppContext.h"
#include "foundation/Log.h"
#include "net/ConnectionService.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/playback/PlaybackService.h"
#include "nimbrel/playback/VideoPipeline.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "screens/player/PlayerController.h"
#include "screens/player/PlayerControllerManager.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliateManager.h"
#include "station/LocalAffiliateService.h"
#include "station/LocationService.h"
#include "station/NimbrelAffiliateProvider.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/Screen.h"

#include <QGuiApplication>
#include <QUuid>

namespace ostrel {

namespace {

ContentApiSettings playerContentSettings(AppConfiguration& configuration) {
    ContentApiSettings settings;
    settings.baseUrl = configuration.vornApiUrl().toString().toStdString();
    settings.videoPageSize = static_cast<int>(configuration.videoPageSize());
    settings.tveAuthWindowsEnabled = configuration.tveAuthWindowsEnabled();
    settings.timeStepMinutes = static_cast<int>(configuration.timeStepMinutes());
    return settings;
}

/// Everything the player needs for the whole run, made once before the first window.
class PlayerEnvironment : public QObject {
public:
    PlayerEnvironment(AppContext& context, const QString& origin)
        : m_context(context)
        , m_http(&context.network())
        , m_location(context.platform().device(), context.network(), origin)
        , m_configManager(context.configuration(), context.environment(), context.platform().userDefaults())
        , m_api(
              ContentApiCredentials{key(context), context.configuration().vornApiRequestor().toStdString(),
                                    QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
              [&context] { return playerContentSettings(context.configuration()); },
              context.platform().clock()) {
        NimbrelDependencies deps;
        deps.http = &m_http;
        deps.location = &m_location;
        deps.clock = &context.platform().clock();
        deps.settings = NimbrelEnvironmentSettings::forServicesOrigin(
            origin.toStdString(), context.platform().folder().root().toStdString());
        deps.settings.deviceModel = context.platform().device().isTablet() ? "ipad" : "iphone";
        m_nimbrel = std::make_unique<Nimbrel>(deps);
        Nimbrel::setShared(m_nimbrel.get());
        // The video sink registers its QML item and chooses the OpenGL scene graph; it must exist
        // before the first scene loads. A headless run has no OpenGL and shows no picture.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            prepareVideoOutput();
        m_playback = std::make_unique<PlaybackService>(m_nimbrel->events(), context.network(),
                                                       context.platform().clock());
        m_playback->install(*m_nimbrel);
        m_manager = std::make_unique<PlayerControllerManager>(
            *m_nimbrel, m_configManager,
            PlayerControllerManager::Settings{
                context.configuration().nimbrelAppSecret().value_or(QString()).toStdString(), {}});
        m_manager->loadNimbrelConfiguration();
        m_reachability = context.connectionService().reachableDidChange.addHandler(
            this, [](PlayerEnvironment& self, const std::optional<NetworkType>& type) {
                if (type)
                    self.m_manager->connectivityReturned();
            });

        m_stationService = std::make_unique<LocalAffiliateService>();
        m_affiliateProvider = std::make_unique<NimbrelAffiliateProvider>(
            *m_nimbrel, context.platform().userDefaults(), context.platform().clock(),
            [this](std::function<void()> task) { m_manager->runAfterLoad(std::move(task)); });
        m_affiliates = std::make_unique<LocalAffiliateManager>(*m_affiliateProvider, *m_stationService);
        m_locationClient =
            std::make_unique<DeviceLocationSource>(context.platform().device(), context.network(), origin);
        m_locationService =
            std::make_unique<LocationService>(*m_locationClient, context.platform().userDefaults());
        m_availability = std::make_unique<LiveVideoAvailabilityManager>(*m_locationService, *m_affiliates);
    }

    ~PlayerEnvironment() override {
        if (Nimbrel::hasShared() && &Nimbrel::manager() == m_nimbrel.get())
            Nimbrel::setShared(nullptr);
    }

    static std::optional<std::string> key(AppContext& context) {
        auto key = context.configuration().vornApiKey();
        return key ? std::optional<std::string>(key->toStdString()) : std::nullopt;
    }

    PlayerServices services(GlobalNavigation& navigation) {
        PlayerServices s;
        s.nimbrel = m_nimbrel.get();
        s.engine = &m_playback->engine();
        s.clock = &m_context.platform().clock();
        s.videos = &m_api;
        s.stationService = m_stationService.get();
        s.affiliates = m_affiliates.get();
        s.availability = m_availability.get();
        s.network = &m_context.network();
        s.modals = &ModalStack::instance();
        AppContext* context = &m_context;
        s.playbackAllowed = [context] { return context->isVideoPlaybackAllowedOnCurrentNetwork(); };
        s.locationAllowed = [context] {
            return context->platform().device().locationPermission() == LocationPermission::authorized;
        };
        s.openSettings = [] { SystemSettings::instance().openSettings(); };
        s.openUrl = [context](const QUrl& url) {
            if (auto opened = context->platform().urlOpener().open(url); !opened)
                LOG_WARNING("Could not open " + url.toString().toStdString());
        };
        s.closed = [&navigation](PlayerExitStatus) { navigation.dismissPresented(true); };
        AppConfiguration* config = &m_context.configuration();
        s.autoNextSeconds = [config] { return static_cast<int>(config->playerVideoAutoNextTimeSeconds()); };
        s.tablet = m_context.platform().device().isTablet();
        return s;
    }

    PlayerControllerManager& manager() { return *m_manager; }

private:
    AppContext& m_context;
    QtNimbrelHttp m_http;
    DeviceLocationSource m_location;
    PlayerConfigurationManager m_configManager;
    ContentApiAdapter m_api;
    std::unique_ptr<Nimbrel> m_nimbrel;
    std::unique_ptr<PlaybackService> m_playback;
    std::unique_ptr<PlayerControllerManager> m_manager;
    std::unique_ptr<LocalAffiliateService> m_stationService;
    std::unique_ptr<NimbrelAffiliateProvider> m_affiliateProvider;
    std::unique_ptr<LocalAffiliateManager> m_affiliates;
    std::unique_ptr<DeviceLocationSource> m_locationClient;
    std::unique_ptr<LocationService> m_locationService;
    std::unique_ptr<LiveVideoAvailabilityManager> m_availability;
    Disposable m_reachability;
};

std::optional<double> resumeParameter(const QVariantMap& parameters) {
    const QVariant value = parameters.value(QStringLiteral("resumeFrom"));
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    if (!value.isValid() || !ok || seconds < 0)
        return std::nullopt;
    return seconds;
}

} // namespace

std::unique_ptr<QObject> registerPlayerScreens(ScreenRegistry& registry, AppContext& context,
                                               GlobalNavigation& navigation, const QString& servicesOrigin) {
    auto owner = std::make_unique<PlayerEnvironment>(context, servicesOrigin);
    PlayerEnvironment* environment = owner.get();
    const QUrl page(QStringLiteral("qrc:/Ostrel/Player/PlayerPage.qml"));
    registry.registerScreen(
        Destination::vodPlayer, [=, &navigation](const ScreenRequest& request) -> std::optional<Screen> {
            const QString guid = request.parameters.value(QStringLiteral("videoGuid")).toString();
            if (guid.isEmpty())
                return std::nullopt;
            auto controller = std::make_unique<PlayerController>(environment->services(navigation));
            controller->configureForVOD(guid.toStdString(), resumeParameter(request.parameters),
                                        request.parameters.value(QStringLiteral("origin")).toString());
            PlayerController* player = controller.get();
            player->setLibraryReady(false);
            environment->manager().runAfterLoad([player = QPointer<PlayerController>(player)] {
                if (player)
                    player->setLibraryReady(true);
            });
            return Screen{Destination::vodPlayer, page, std::move(controller)};
        });
    registry.registerScreen(
        Destination::livePlayer, [=, &navigation](const ScreenRequest& request) -> std::optional<Screen> {
            auto controller = std::make_unique<PlayerController>(environment->services(navigation));
            controller->configureForLive(request.parameters.value(QStringLiteral("origin")).toString());
            PlayerController* player = controller.get();
            player->setLibraryReady(false);
            environment->manager().runAfterLoad([player = QPointer<PlayerController>(player)] {
                if (player)
                    player->setLibraryReady(true);
            });
            return Screen{Destination::livePlayer, page, std::move(controller)};
        });
    return owner;
}

} // namespace ostrel
