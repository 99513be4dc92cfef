#pragma once

#include "store/Records.h"

#include <memory>
#include <vector>

namespace ostrel {

/// Deletes records that nothing refers to any more. Each rule is a filter on one entity;
/// the rules run one write each, in order, so a later rule sees the earlier deletions.
class OrphanCollector {
public:
    explicit OrphanCollector(std::vector<Filter> rules)
        : m_rules(std::move(rules)) {}

    void deleteOrphans(DataStore& store) const;
    /// Runs the collection once, `delaySeconds` from now, on the store given if it is still open.
    void scheduleCollection(const std::shared_ptr<DataStore>& store, int delaySeconds, Clock& clock,
                            QObject* context);

private:
    std::vector<Filter> m_rules;
    std::unique_ptr<TimerHandle> m_timer;
};

} // namespace ostrel
