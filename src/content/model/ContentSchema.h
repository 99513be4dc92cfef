#pragma once

#include "store/Filter.h"

namespace ostrel {

/// Every stored record of the app: the store is built from this.
const Schema& contentSchema();

/// What the orphan collection deletes, in its order: listings in no schedule list, shows that
/// nothing holds, slides in no collection, videos nothing lists and images nothing shows.
std::vector<Filter> orphanRules();

} // namespace ostrel
