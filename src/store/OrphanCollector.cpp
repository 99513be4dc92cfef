#include "store/OrphanCollector.h"

namespace ostrel {

void OrphanCollector::deleteOrphans(DataStore& store) const {
    for (const Filter& rule : m_rules) {
        const EntityInfo& entity = *rule.entity();
        store.write([rule](Context& c) { c.removeWhere(*rule.entity(), rule); },
                    [&entity](Result<void> r) {
                        if (!r.ok())
                            LOG_ERROR(dataModelErrorDefinition()
                                          .makeError("Unable to delete " + entity.table(), {}, r.error())
                                          .description());
                    });
    }
}

void OrphanCollector::scheduleCollection(std::shared_ptr<DataStore> store, int delaySeconds, Clock& clock,
                                         QObject* context) {
    m_timer = clock.after(std::max(0, delaySeconds) * 1000, context,
                          [this, store = std::move(store)] { deleteOrphans(*store); });
}

} // namespace ostrel
