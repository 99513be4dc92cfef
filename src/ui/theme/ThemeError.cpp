/*
 * Builds theming faults from one shared definition and writes them to the log.
 */
#include "ui/theme/ThemeError.h"

#include "foundation/Log.h"

namespace ostrel {

const ErrorDefinition& themeConfigurationError() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const ErrorDefinition definition{ErrorCode::themeConfigurationError, "Theme Configuration error",
                                            false};
    return definition;
}

AppError themeError(std::string summary, std::source_location where) {
    return themeConfigurationError().makeError(std::move(summary), {}, where);
}

void logThemeError(const AppError& error) {
    Log::write(LogLevel::error, error.description(), error.file(), error.function(), error.line());
}

} // namespace ostrel
