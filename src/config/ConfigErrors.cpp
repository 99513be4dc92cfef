#include "config/ConfigErrors.h"

#include "foundation/Log.h"

#include <cstdio>
#include <cstdlib>

namespace ostrel::config_errors {

AppError configurationError(std::string summary, std::source_location where) {
    return AllErrorDefinitions::appConfigurationError.makeError(std::move(summary), {}, where);
}

AppError requiredKeyMissing(std::string_view key, std::source_location where) {
    return configurationError("Required key not found in JSON data: " + std::string(key), where);
}

void stop(const AppError& error) {
    Log::error(error);
    Log::flush();
    std::fprintf(stderr, "ostrel: fatal: %s\n", error.description().c_str());
    std::abort();
}

} // namespace ostrel::config_errors
