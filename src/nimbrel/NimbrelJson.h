#pragma once

// The library's records hold JSON values by value (configuration modules, provider answers, context
// dictionaries), so they need the complete type, not only the forward declaration.
#include "foundation/Json.h"

#include <nlohmann/json.hpp>
