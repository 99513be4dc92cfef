#pragma once

#include "content/ContentEnvironment.h"
#include "content/ContentMaintenance.h"
#include "content/model/ContentSchema.h"
#include "content/user/Favorites.h"
#include "content/user/UserIdManager.h"
#include "content/user/UserMigrator.h"
#include "content/user/Watches.h"

#include <variant>

namespace ostrel {

class AppConfiguration;

/// The configuration values the content records read, from the app's configuration.
ContentSettings contentSettings(const AppConfiguration& config, std::string channel);

/// The content side of the app in one object, for the app to build once at launch: the
/// store (opened by the retry rule), the content environment, the user id and its migrator,
/// favourites, watches and the clean-ups.
class ContentRuntime {
public:
    ContentRuntime(StoreEnvironment storeEnvironment, Clock& clock, ContentServices services,
                   std::function<ContentSettings()> settings,
                   std::function<void(const AppError&)> reportError);
    /// Waits for the writes already queued: they run while what they use still exists.
    ~ContentRuntime();

    StoreSlot& store() { return m_store; }
    ContentEnvironment& environment() { return m_env; }
    UserIdManager& userIds() { return m_userIds; }
    UserMigrator& migrator() { return m_migrator; }
    Favorites& favorites() { return m_favorites; }
    Watches& watches() { return m_watches; }

    /// Once the app is up: the orphan collection after its delay.
    void started() { m_maintenance.scheduleOrphanCollection(); }
    /// When the app quits: the expiry purge, waiting for the writer.
    void aboutToQuit() { m_maintenance.purgeExpiredModels(m_userIds.currentUserIDState()); }
    /// Replaces the store with a fresh one (debug tools, a change of content environment), then
    /// tells `storeDidReset`, so that every kept model loads again from the new store.
    void resetStore() {
        m_store.reset(m_storeEnvironment, contentSchema());
        storeDidReset.raise(std::monostate{});
    }
    /// The store was replaced: records and row ids read before are gone.
    Event<std::monostate> storeDidReset;
    /// The app became active: migrations that did not finish are sent again.
    void becameActive() { m_migrator.resumeIncompleteMigrations(); }

private:
    StoreEnvironment m_storeEnvironment;
    StoreSlot m_store;
    ContentEnvironment m_env;
    UserIdManager m_userIds;
    UserMigrator m_migrator;
    Favorites m_favorites;
    Watches m_watches;
    ContentMaintenance m_maintenance;
};

} // namespace ostrel
