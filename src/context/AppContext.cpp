/*
 * Creates the network access manager, the connection service and the image downloader itself, and
 * takes the remaining services later as one bundle. Until adoptServices has run, m_services is
 * null, so replaceLocationService and the accessors that reach through it, from nimbrel() to
 * content(), must not be called. The playback check needs only the connection service and the user
 * settings, so it does not depend on the bundle.
 */
#include "context/AppContext.h"

#include "config/UserDefaultsManager.h"
#include "context/AppServices.h"
#include "net/ConnectionService.h"
#include "net/images/ImageDownloader.h"
#include "platform/Platform.h"
#include "station/DebugLocationService.h"
#include "station/DeviceLocationSource.h"
#include "station/LocationServiceSlot.h"

#include <QDir>
#include <QNetworkAccessManager>

namespace ostrel {

AppContext::AppContext(Parts parts)
    : m_parts(parts)
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_connectionService(std::make_unique<ConnectionService>(&parts.platform.connectionMonitor())) {
    m_connectionService->startService();
    ImageDownloader::Options images;
    images.diskCacheDir = QDir(parts.platform.folder().cache()).filePath(QStringLiteral("images"));
    // Starts from the downloader's own default timeout, which the run's request limits may change.
    images.timeoutMsec = parts.requests.of(images.timeoutMsec);
    m_imageDownloader = std::make_unique<ImageDownloader>(images);
}

AppContext::~AppContext() {
    // Reset by hand, because members are destroyed only after this body: the services must be gone
    // before the connection service stops.
    m_services.reset();
    m_connectionService->stopService();
}

bool AppContext::isVideoPlaybackAllowedOnCurrentNetwork() const {
    const auto type = m_connectionService->currentNetworkType();
    // An unknown network counts as no, even when the user allows video over cellular.
    if (!type)
        return false;
    return *type != NetworkType::mobile || m_parts.userSettings.allowsVideoOverCellular();
}

// A second call would destroy the earlier bundle and leave references from the accessors dangling.
void AppContext::adoptServices(std::unique_ptr<AppServices> services) {
    m_services = std::move(services);
}

Nimbrel& AppContext::nimbrel() {
    return *m_services->nimbrel;
}
NimbrelLoadQueue& AppContext::nimbrelLoadQueue() {
    return *m_services->nimbrelLoadQueue;
}
PlayerConfigurationManager& AppContext::playerConfiguration() {
    return *m_services->playerConfiguration;
}
PlaybackService& AppContext::playback() {
    return *m_services->playback;
}
LocationService& AppContext::locationService() {
    return m_services->locationService->current();
}
LocationServiceSlot& AppContext::locationServices() {
    return *m_services->locationService;
}
// The new service draws on the bundle's existing location source and override; the slot itself
// stays, so references to it remain valid.
void AppContext::replaceLocationService(bool overrideEnabled) {
    m_services->locationService->replace(makeLocationService(
        overrideEnabled, *m_services->appLocation, platform().userDefaults(), *m_services->locationOverride));
}

DebugLocationOverride& AppContext::locationOverride() {
    return *m_services->locationOverride;
}

LocationSource& AppContext::deviceLocation() {
    return *m_services->deviceLocation;
}
LocalAffiliateService& AppContext::localAffiliateService() {
    return *m_services->localAffiliateService;
}
NimbrelAffiliateProvider& AppContext::affiliateProvider() {
    return *m_services->affiliateProvider;
}

LocalAffiliateManager& AppContext::localAffiliateManager() {
    return *m_services->localAffiliateManager;
}
LiveVideoAvailabilityManager& AppContext::liveVideoAvailabilityManager() {
    return *m_services->liveVideoAvailabilityManager;
}
ChannelId& AppContext::channelId() {
    return *m_services->channelId;
}
ContentApiAdapter& AppContext::contentApi() {
    return *m_services->contentApi;
}
ContentRuntime& AppContext::content() {
    return *m_services->content;
}

} // namespace ostrel
