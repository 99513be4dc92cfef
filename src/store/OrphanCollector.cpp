#include "store/OrphanCollector.h"

namespace ostrel {

void OrphanCollector::deleteOrphans(DataStore& store) const {
    for (const Filter& rule : m_rules)
        removeWhere(store, *rule.entity(), rule);
}

void OrphanCollector::scheduleCollection(const std::shared_ptr<DataStore>& store, int delaySeconds,
                                         Clock& clock, QObject* context) {
    // The timer does not keep the store open: a store let go of in the meantime has nothing to collect.
    m_timer = clock.after(std::max(0, delaySeconds) * 1000, context,
                          [this, weak = std::weak_ptr<DataStore>(store)] {
                              if (auto store = weak.lock())
                                  deleteOrphans(*store);
                          });
}

} // namespace ostrel
