/*
 * Clears out stored content that is no longer needed, either by scheduling an orphan collection
 * after the configured delay or by purging expired models at once.
 */
#include "content/ContentMaintenance.h"

#include "content/load/VideoLoader.h"
#include "content/model/ContentSchema.h"
#include "content/user/Favorites.h"
#include "content/user/Watches.h"

namespace ostrel {

ContentMaintenance::ContentMaintenance(ContentEnvironment& env)
    : m_env(env)
    , m_collector(orphanRules()) {}

void ContentMaintenance::scheduleOrphanCollection() {
    m_collector.scheduleCollection(m_env.records().storePointer(), m_env.settings().cachePurgeDelaySeconds,
                                   m_env.clock(), &m_env);
}

void ContentMaintenance::purgeExpiredModels(const std::optional<UserIdState>& user) {
    VideoLoader::deleteUnreferencedTemporaryVideos(m_env);
    // Without a user the per-user collections are left untouched, while the clean-up before and
    // after still runs.
    if (user) {
        if (m_env.favorites)
            m_env.favorites->provider().purgeExpiredCollections(*user);
        if (m_env.watches)
            m_env.watches->provider().purgeExpiredCollections(*user);
    }
    // Items left outside every collection (an import that was never attached) hold nothing to upload.
    m_env.records().removeWhere<Favorite>(Filter::of<Favorite>()
                                              .isNull("favoriteCollection")
                                              .notNull("syncedWithBackend")
                                              .eq("syncedWithBackend", std::int64_t(1)));
    // Both conditions must hold: a watch outside every collection but not marked 1 stays, as it
    // may still have to be uploaded.
    m_env.records().removeWhere<Watch>(
        Filter::of<Watch>().isNull("watchCollection").eq("syncedWithBackend", std::int64_t(1)));
    // Comes last so that the removals above are issued before the store is drained.
    m_env.records().store().drain();
}

} // namespace ostrel
