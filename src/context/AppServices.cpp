#include "context/AppServices.h"

#include "api/ContentApiAdapter.h"
#include "config/ChannelId.h"
#include "config/PlayerConfigurationManager.h"
#include "content/ContentRuntime.h"
#include "context/NimbrelLoadQueue.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/playback/PlaybackService.h"
#include "station/DebugLocationOverride.h"
#include "station/DeviceLocationSource.h"
#include "station/LiveVideoAvailabilityManager.h"
#include "station/LocalAffiliateManager.h"
#include "station/LocalAffiliateService.h"
#include "station/LocationServiceSlot.h"
#include "station/NimbrelAffiliateProvider.h"
#include "station/SharedLocationSource.h"

namespace ostrel {

AppServices::AppServices() = default;

AppServices::~AppServices() {
    // The store's users go before the content API they call.
    content.reset();
    contentApi.reset();
    // Station work first: it holds the library and the location clients.
    liveVideoAvailabilityManager.reset();
    localAffiliateManager.reset();
    localAffiliateService.reset();
    affiliateProvider.reset();
    locationService.reset();
    // The library's player module drives the playback engine, which goes before the library.
    // The library, going after this, leaves the shared slot itself when it is the one there.
    if (nimbrel)
        nimbrel->setVideoPlayer(nullptr);
}

} // namespace ostrel
