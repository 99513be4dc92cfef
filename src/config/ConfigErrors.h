#pragma once

#include "foundation/AppError.h"
#include "foundation/ErrorDefinitions.h"

#include <source_location>
#include <string>

namespace ostrel::config_errors {

/// The configuration error whose summary names what went wrong.
AppError configurationError(std::string summary,
                            std::source_location where = std::source_location::current());
AppError requiredKeyMissing(std::string_view key,
                            std::source_location where = std::source_location::current());

/// Logs the error, writes it to stderr and ends the process: a packaging defect of the build.
[[noreturn]] void stop(const AppError& error);

} // namespace ostrel::config_errors
