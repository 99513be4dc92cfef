#pragma once

#include "config/Brand.h"
#include "config/Environment.h"
#include "config/RequestLimits.h"

#include <memory>

class QNetworkAccessManager;

namespace ostrel {

class AppConfiguration;
struct AppServices;
class ConnectionService;
class ChannelId;
class ContentApiAdapter;
class ContentRuntime;
class DebugLocationOverride;
class ImageDownloader;
class LiveVideoAvailabilityManager;
class LocalAffiliateManager;
class NimbrelAffiliateProvider;
class LocalAffiliateService;
class LocationService;
class LocationServiceSlot;
class LocationSource;
class Nimbrel;
class NimbrelLoadQueue;
class Platform;
class PlaybackService;
class PlayerConfigurationManager;
class UserDefaultsManager;

/// The services of one running app, which `src/app` builds and draws from; screens never see
/// it. Made once after the platform layer and the configuration; owns what it creates, and only
/// borrows the two.
/// Below this module take the few services you need, not the whole container.
class AppContext {
public:
    struct Parts {
        Platform& platform;
        AppConfiguration& configuration;
        UserDefaultsManager& userSettings;
        Brand brand;
        Environment environment;
        /// How long the services wait for their answers: their own limits, or a run's cap.
        RequestLimits requests;
    };
    explicit AppContext(Parts parts);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Platform& platform() { return m_parts.platform; }
    AppConfiguration& configuration() { return m_parts.configuration; }
    UserDefaultsManager& userSettings() { return m_parts.userSettings; }
    Brand brand() const { return m_parts.brand; }
    Environment environment() const { return m_parts.environment; }
    const RequestLimits& requestLimits() const { return m_parts.requests; }

    /// Listening from creation, so the first report is heard.
    ConnectionService& connectionService() { return *m_connectionService; }
    /// Installed as the shared downloader that remote pictures use.
    ImageDownloader& imageDownloader() { return *m_imageDownloader; }
    QNetworkAccessManager& network() { return *m_network; }

    /// Video may play: a network is known, and it is not the cellular one unless the user
    /// allows video over cellular.
    bool isVideoPlaybackAllowedOnCurrentNetwork() const;

    /// Takes the long-lived services, made in order by `src/app` right after the context.
    void adoptServices(std::unique_ptr<AppServices> services);

    /// The shared video-platform library, and its playback side.
    Nimbrel& nimbrel();
    /// Work held until the library's configuration has loaded.
    NimbrelLoadQueue& nimbrelLoadQueue();
    PlayerConfigurationManager& playerConfiguration();
    PlaybackService& playback();
    /// The location service in use; hold `locationServices()` to follow its replacements.
    LocationService& locationService();
    LocationServiceSlot& locationServices();
    /// Replaces the location service with the kind the testers' override asks for, stopping the
    /// old one and starting the new.
    void replaceLocationService(bool overrideEnabled);
    /// The testers' location override, which both the app and the library see the device through.
    DebugLocationOverride& locationOverride();
    /// The device's own location source, with its geocoder.
    LocationSource& deviceLocation();
    LocalAffiliateService& localAffiliateService();
    LocalAffiliateManager& localAffiliateManager();
    NimbrelAffiliateProvider& affiliateProvider();
    /// Made with the context, so it hears the first location.
    LiveVideoAvailabilityManager& liveVideoAvailabilityManager();
    /// The brand's channel on the video platform.
    ChannelId& channelId();
    /// The content API, shared by everything that asks it.
    ContentApiAdapter& contentApi();
    /// The store, its cached loaders, the user id and the viewer's favourites and watches.
    ContentRuntime& content();

private:
    Parts m_parts;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<ConnectionService> m_connectionService;
    std::unique_ptr<ImageDownloader> m_imageDownloader;
    // Last, so the services go before what they were made from.
    std::unique_ptr<AppServices> m_services;
};

} // namespace ostrel
