#include "config/ConfigErrors.h"

#include "foundation/Log.h"

#include <cstdio>
#include <cstdlib>

namespace ostrel::config_errors {

const ErrorDefinition& appConfiguration() {
    static const ErrorDefinition d{ErrorCode::appConfigurationError, "App Configuration error", false};
    return d;
}

const ErrorDefinition& remoteConfigurationValidation() {
    static const ErrorDefinition d{ErrorCode::remoteConfigurationValidationError,
                                   "Remote Configuration validation error", false};
    return d;
}

const ErrorDefinition& bundledConfiguration() {
    static const ErrorDefinition d{ErrorCode::bundledConfigurationError, "Bundled Configuration error",
                                   false};
    return d;
}

AppError configurationError(std::string summary, std::source_location where) {
    return appConfiguration().makeError(std::move(summary), {}, where);
}

AppError requiredKeyMissing(std::string_view key, std::source_location where) {
    return configurationError("Required key not found in JSON data: " + std::string(key), where);
}

void logError(const AppError& error) {
    if (Log::passes(LogLevel::error))
        Log::write(LogLevel::error, error.description(), error.file(), error.function(), error.line());
}

void stop(const AppError& error) {
    logError(error);
    Log::flush();
    std::fprintf(stderr, "ostrel: fatal: %s\n", error.description().c_str());
    std::abort();
}

std::string masked(std::string_view secret) {
    return "<masked " + std::to_string(secret.size()) + ">";
}

} // namespace ostrel::config_errors
