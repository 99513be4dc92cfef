#pragma once

#include "config/LaunchOptions.h"
#include "config/MobileAppConfiguration.h"

namespace ostrel {

struct LogServiceConfig;

/// How a kind of build logs.
LogServiceConfig logServiceConfig(Environment environment);

/// The app configuration of the chosen brand and environment, reading its service addresses
/// under the chosen origin. Fails (reported) when the packaged document is missing or defective.
Result<std::unique_ptr<MobileAppConfiguration>> makeAppConfiguration(const LaunchOptions& options,
                                                                     AppConfiguration::Services services,
                                                                     const TweakValues& tweaks);

/// The packaged analytics configuration file of the brand in a build environment; a missing one
/// is a packaging defect.
Result<QString> analyticsConfigPath(Brand brand, Environment environment);

} // namespace ostrel
