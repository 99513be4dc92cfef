#pragma once

#include "nimbrel/NimbrelCompletions.h"
#include "screens/debug/DebugMenu.h"
#include "screens/debug/EndpointExplorer.h"
#include "screens/debug/LocationOverride.h"
#include "screens/debug/MenuTools.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace ostrel {

class AuthenticationManager;
class ContentEnvironment;
class DebugService;
class IdentityService;
class LiveVideoAvailabilityManager;
class LocalAffiliateManager;
class LocationService;
class LogService;
class Nimbrel;
class PlayerConfigurationManager;
namespace analytics {
class AnalyticsTracker;
}

// The debug tools' sources over the services below the app: what each tool reads and asks, in
// the tool's own values. The factory adds what only the app can do (resetting the store,
// reloading the video library, the push handler).

/// The menu's facts of the provider sign-in, the video library, the analytics session and the
/// build; when the library has loaded is the factory's to say.
DebugMenuSources debugMenuSources(AuthenticationManager& authentication, analytics::AnalyticsTracker& tracker,
                                  Nimbrel& library);

/// The answer of the content endpoint a row names, stored first and then fetched again.
EndpointRequest endpointRequest(ContentEnvironment& env, DebugService& service);

/// The log snapshot: made from the log's files, saved to the downloads folder (the documents
/// folder where there is none) or copied as text.
LogToolSources logToolSources(LogService& log);

/// The video library's configurations to choose from; `reload` loads the library again.
ConfigOverrideSources configOverrideSources(PlayerConfigurationManager& configurations,
                                            std::function<void()> reload);

struct LiveToolServices {
    LiveVideoAvailabilityManager& availability;
    LocationService& location;
    LocalAffiliateManager& affiliates;
    /// The video library's check of the estimated station; may answer on another thread.
    std::function<void(NimbrelStationCompletion)> checkEstimatedStation;
};

/// The live stream's availability and the estimated-station check.
LiveToolSources liveToolSources(LiveToolServices services);

/// The video library's estimated-station check as the live tool reads it: an error's domain,
/// code and text, or the station made from the answer. The answer is handed to the GUI thread,
/// where the tool tests whether it still listens.
decltype(LiveToolSources::checkEstimatedStation)
estimatedStationCheck(std::function<void(NimbrelStationCompletion)> check);

/// The signed-in profile, sign-out and ending the session on the identity server.
ProfileToolSources profileToolSources(AuthenticationManager& authentication,
                                      analytics::AnalyticsTracker& tracker, IdentityService& identity,
                                      DebugAlert alert);

/// The override's stations: those the geo service lists under `geoUrl`, and the packaged list
/// (none when the bundle has no list, an empty answer when it does not parse).
void addStationSources(LocationOverrideSources& sources, std::function<std::optional<QUrl>()> geoUrl);

} // namespace ostrel
