#include "store/OrphanCollector.h"

namespace ostrel {

void OrphanCollector::deleteOrphans(DataStore& store) const {
    for (const Filter& rule : m_rules)
        removeWhere(store, *rule.entity(), rule);
}

void OrphanCollector::scheduleCollection(std::shared_ptr<DataStore> store, int delaySeconds, Clock& clock,
                                         QObject* context) {
    m_timer = clock.after(std::max(0, delaySeconds) * 1000, context,
                          [this, store = std::move(store)] { deleteOrphans(*store); });
}

} // namespace ostrel
