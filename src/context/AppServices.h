#pragma once

#include <memory>

namespace ostrel {

class ChannelId;
class ContentApiAdapter;
class ContentRuntime;
class DebugLocationOverride;
class DeviceLocationSource;
class LiveVideoAvailabilityManager;
class LocalAffiliateManager;
class LocalAffiliateService;
class LocationServiceSlot;
class LocationSource;
class Nimbrel;
class NimbrelAffiliateProvider;
class NimbrelHttp;
class NimbrelLoadQueue;
class PlaybackService;
class PlayerConfigurationManager;
class SharedLocationSource;

/// The long-lived services of a running app, filled in dependency order by `src/app` and handed to
/// the context. Members are destroyed in reverse order, so each outlives what was made from it.
struct AppServices {
    AppServices();
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The device location, shared by the video library and the app's location service, each
    // through the testers' override.
    std::unique_ptr<DebugLocationOverride> locationOverride;
    std::unique_ptr<DeviceLocationSource> deviceLocation;
    std::unique_ptr<SharedLocationSource> sharedLocation;
    std::unique_ptr<LocationSource> libraryLocation;
    std::unique_ptr<LocationSource> appLocation;

    // The video-platform library, installed as the shared instance, and its playback side.
    std::unique_ptr<NimbrelHttp> libraryHttp;
    std::unique_ptr<NimbrelLoadQueue> nimbrelLoadQueue;
    std::unique_ptr<Nimbrel> nimbrel;
    std::unique_ptr<PlayerConfigurationManager> playerConfiguration;
    std::unique_ptr<PlaybackService> playback;

    // The local station and whether live video is available there.
    std::unique_ptr<LocationServiceSlot> locationService;
    std::unique_ptr<NimbrelAffiliateProvider> affiliateProvider;
    std::unique_ptr<LocalAffiliateService> localAffiliateService;
    std::unique_ptr<LocalAffiliateManager> localAffiliateManager;
    std::unique_ptr<LiveVideoAvailabilityManager> liveVideoAvailabilityManager;

    // The content API and the store of what it answered, with the viewer's favourites and watches.
    std::unique_ptr<ChannelId> channelId;
    std::unique_ptr<ContentApiAdapter> contentApi;
    std::unique_ptr<ContentRuntime> content;
};

} // namespace ostrel
