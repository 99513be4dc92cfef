#pragma once

#include "foundation/AppError.h"

#include <source_location>
#include <string>

namespace ostrel::config_errors {

const ErrorDefinition& appConfiguration();
const ErrorDefinition& remoteConfigurationValidation();
const ErrorDefinition& bundledConfiguration();

/// The configuration error whose summary names what went wrong.
AppError configurationError(std::string summary,
                            std::source_location where = std::source_location::current());
AppError requiredKeyMissing(std::string_view key,
                            std::source_location where = std::source_location::current());

/// Logs an error at error level at the position where it was made.
void logError(const AppError& error);

/// Logs the error, writes it to stderr and ends the process: a packaging defect of the build.
[[noreturn]] void stop(const AppError& error);

/// Masks a secret for a log line: its length shows, its content does not.
std::string masked(std::string_view secret);

} // namespace ostrel::config_errors
