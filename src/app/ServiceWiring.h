#pragma once

#include "api/ContentApiSettings.h"
#include "config/Brand.h"

#include <functional>
#include <string>

namespace ostrel {

class AppConfiguration;
class AppContext;
struct ContentApiCredentials;
class ModalStack;
struct LaunchOptions;
struct RequestLimits;

/// The content API's settings as the configuration gives them, for every adapter of the app.
ContentApiSettings contentApiSettings(AppConfiguration& configuration, Brand brand);
/// The content API's key, requestor and session id (the analytics session's, for every request),
/// and how long a request waits for its answer.
ContentApiCredentials contentApiCredentials(AppConfiguration& configuration, const RequestLimits& limits);

/// Makes the app's long-lived services in dependency order and hands them to `context`. Call once,
/// right after the context is made and before any QML loads: the video output is prepared here.
/// The store's alerts show on `modals`; `localStationFound` hears each local station's call sign.
void wireServices(AppContext& context, const LaunchOptions& options, ModalStack& modals,
                  std::function<void(const std::string& callSign)> localStationFound);

/// Starts loading the video library's configuration with the chosen app key; the context's queue of
/// library work runs once it has loaded. A loaded configuration is unloaded first.
void loadNimbrelConfiguration(AppContext& context);
/// Puts the testers' location override in force when its switch is on and the video-platform
/// configuration in use is not the production one.
void applyLocationOverride(AppContext& context);

} // namespace ostrel
