#include "config/ConfigurationLaunch.h"

#include "foundation/Bundle.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/LogService.h"

namespace ostrel {

LogServiceConfig logServiceConfig(Environment environment) {
    switch (environment) {
    case Environment::Development:
        return LogServiceConfig::development();
    case Environment::Beta:
    case Environment::Enterprise:
    case Environment::Adhoc:
        return LogServiceConfig::internal();
    case Environment::AppStore:
        return LogServiceConfig::store();
    }
    return LogServiceConfig::store();
}

Result<std::unique_ptr<MobileAppConfiguration>> makeAppConfiguration(const LaunchOptions& options,
                                                                     AppConfiguration::Services services,
                                                                     const TweakValues& tweaks) {
    auto metadata = ConfigurationMetadata::app();
    metadata->setServicesOrigin(options.services.toString(QUrl::StripTrailingSlash));
    return MobileAppConfiguration::create(configResourceName(options.brand, options.environment),
                                          std::move(metadata), std::move(services), tweaks);
}

Result<QString> analyticsConfigPath(Brand brand, Environment environment) {
    const QString name = analyticsConfigResourceName(brand, environment);
    if (auto path = Bundle::main().pathForResource(name, QStringLiteral("json")))
        return *path;
    return AllErrorDefinitions::bundledConfigurationError.makeError(std::nullopt, "Invalid resource name: " +
                                                                                      name.toStdString());
}

} // namespace ostrel
