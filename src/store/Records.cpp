/*
 * Reports store failures as data-model errors in the log, and queues deletions whose outcome
 * reaches that log through the write's completion.
 */
#include "store/Records.h"

#include "foundation/ErrorDefinitions.h"

namespace ostrel {

const ErrorDefinition& dataModelErrorDefinition() {
    return AllErrorDefinitions::dataModelError;
}

void logStoreFailure(const std::string& summary, const AppError* cause) {
    const auto& definition = dataModelErrorDefinition();
    LOG_ERROR(
        (cause ? definition.makeError(summary, {}, *cause) : definition.makeError(summary)).description());
}

void removeWhere(DataStore& store, const EntityInfo& entity, const Filter& filter) {
    // The filter is copied because the write may run after the caller returns; the entity is only
    // referenced and must outlive the completion.
    store.write([&entity, filter](Context& c) { c.removeWhere(entity, filter); },
                [&entity](Result<void> r) {
                    if (!r.ok())
                        logStoreFailure("Unable to delete " + entity.table(), &r.error());
                });
}

} // namespace ostrel
