#pragma once

#include <optional>
#include <string_view>

namespace ostrel {

/// The kind of build. Fixed for the life of the process; the store build is AppStore.
/// The order matters: the cases before Adhoc are the non-production builds.
enum class Environment { Development, Beta, Enterprise, Adhoc, AppStore };

/// The case name: "Development", "Beta", "Enterprise", "Adhoc", "AppStore".
std::string_view environmentName(Environment environment);
/// Exact, case-sensitive match of a case name; anything else is none.
std::optional<Environment> environmentFromName(std::string_view name);

bool isProductionBuild(Environment environment);
/// Whether testers may choose another video-platform configuration than the production one.
bool allowsPlayerConfigurationOverride(Environment environment);
/// The last word of the analytics configuration file's name: "dev", "stage" or "prod".
std::string_view analyticsSuffix(Environment environment);

/// All cases, in order.
constexpr Environment kAllEnvironments[] = {Environment::Development, Environment::Beta,
                                            Environment::Enterprise, Environment::Adhoc,
                                            Environment::AppStore};

} // namespace ostrel
