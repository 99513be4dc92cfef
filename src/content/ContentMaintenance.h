#pragma once

#include "content/ContentEnvironment.h"
#include "content/user/UserIdManager.h"
#include "store/OrphanCollector.h"

namespace ostrel {

/// The two clean-ups that keep the store from growing: orphan collection once per launch,
/// a configured delay after start, and the expiry purge when the app quits.
class ContentMaintenance {
public:
    explicit ContentMaintenance(ContentEnvironment& env);
    /// Runs the orphan collection on the current store after `cache_purge_delay_time_seconds`.
    void scheduleOrphanCollection();
    /// Deletes unreferenced temporary videos and the user's expired, fully synced collections,
    /// then waits for the writer so that nothing is cut off at exit.
    void purgeExpiredModels(const std::optional<UserIdState>& user);

private:
    ContentEnvironment& m_env;
    OrphanCollector m_collector;
};

} // namespace ostrel
