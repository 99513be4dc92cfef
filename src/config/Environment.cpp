#include "config/Environment.h"

namespace ostrel {

std::string_view environmentName(Environment environment) {
    switch (environment) {
    case Environment::Development:
        return "Development";
    case Environment::Beta:
        return "Beta";
    case Environment::Enterprise:
        return "Enterprise";
    case Environment::Adhoc:
        return "Adhoc";
    case Environment::AppStore:
        return "AppStore";
    }
    return "AppStore";
}

std::optional<Environment> environmentFromName(std::string_view name) {
    for (auto environment : kAllEnvironments) {
        if (environmentName(environment) == name)
            return environment;
    }
    return std::nullopt;
}

bool isProductionBuild(Environment environment) {
    return environment == Environment::Adhoc || environment == Environment::AppStore;
}

bool allowsPlayerConfigurationOverride(Environment environment) {
    return !isProductionBuild(environment);
}

std::string_view analyticsSuffix(Environment environment) {
    switch (environment) {
    case Environment::Development:
        return "dev";
    case Environment::Beta:
    case Environment::Enterprise:
        return "stage";
    case Environment::Adhoc:
    case Environment::AppStore:
        return "prod";
    }
    return "prod";
}

} // namespace ostrel
