#pragma once

#include "foundation/AppError.h"

#include <span>

namespace ostrel {

/// The catalogue of error definitions: one per code, named after it, each with its fixed
/// summary. Failing code takes its definition from here and calls makeError():
///
///     return AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "show " + id);
///
/// No definition declares a retry possible.
namespace AllErrorDefinitions {

#define OSTREL_ERROR_DEFINITION(name, value, text) inline const ErrorDefinition name{ErrorCode::name, text};
OSTREL_ERROR_CODES(OSTREL_ERROR_DEFINITION)
#undef OSTREL_ERROR_DEFINITION

/// Every definition, in the order of the codes.
std::span<const ErrorDefinition* const> all();

} // namespace AllErrorDefinitions
} // namespace ostrel
