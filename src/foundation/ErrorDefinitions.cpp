/*
 * Expands the list of codes into a static array of pointers to the definitions, so the returned
 * span outlives the call.
 */
#include "foundation/ErrorDefinitions.h"

namespace ostrel::AllErrorDefinitions {

std::span<const ErrorDefinition* const> all() {
    static const ErrorDefinition* const kAll[] = {
#define OSTREL_ERROR_DEFINITION_ENTRY(name, value, text) &name, // NOLINT(bugprone-macro-parentheses)
        OSTREL_ERROR_CODES(OSTREL_ERROR_DEFINITION_ENTRY)
#undef OSTREL_ERROR_DEFINITION_ENTRY
    };
    return kAll;
}

} // namespace ostrel::AllErrorDefinitions
