#include "store/Records.h"

#include "foundation/ErrorDefinitions.h"

namespace ostrel {

const ErrorDefinition& dataModelErrorDefinition() {
    return AllErrorDefinitions::dataModelError;
}

void Records::removeWhere(const EntityInfo& entity, const Filter& filter) const {
    store().write([&entity, filter](Context& c) { c.removeWhere(entity, filter); },
                  [&entity](Result<void> r) {
                      if (!r.ok())
                          LOG_ERROR(dataModelErrorDefinition()
                                        .makeError("Unable to delete " + entity.table(), {}, r.error())
                                        .description());
                  });
}

} // namespace ostrel
