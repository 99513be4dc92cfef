#pragma once

#include "foundation/AppError.h"

#include <source_location>
#include <string>

namespace ostrel {

/// The definition of every theming fault: code 401, "Theme Configuration error".
const ErrorDefinition& themeConfigurationError();

/// A theming fault with its own summary and an empty details text.
AppError themeError(std::string summary, std::source_location where = std::source_location::current());

/// Logs a theming fault found while the app runs; nothing is thrown to the screens.
void logThemeError(const AppError& error);

} // namespace ostrel
