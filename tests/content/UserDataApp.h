#pragma once

#include "content/FakeContentServer.h"
#include "store/Waiting.h"

#include "content/model/ContentSchema.h"
#include "content/user/Favorites.h"
#include "content/user/Watches.h"

#include <memory>

namespace ostrel::test {

/// The app's user-data side as one launch wires it: the store opened from its file, the content
/// environment, the migrator, favourites and watches.
struct UserDataStack {
    UserDataStack(const QString& storePath, UserDefaults& defaults, Clock& clock, ContentServices services,
                  std::function<ContentSettings()> settings, std::function<void(const AppError&)> reportError,
                  UserMigrator::MigrateFavorites migrate)
        : slot(DataStore::openFile(storePath, contentSchema()).value())
        , env(slot, clock, services, std::move(settings), std::move(reportError))
        , migrator(defaults, clock, std::move(migrate), {})
        , favorites(env)
        , watches(env) {
        env.migrator = &migrator;
        env.favorites = &favorites;
        env.watches = &watches;
    }

    StoreSlot slot;
    ContentEnvironment env;
    UserMigrator migrator;
    Favorites favorites;
    Watches watches;
};

/// One launch of the app's user-data side talking to a fake server.
class UserDataApp : public UserDataStack {
public:
    UserDataApp(const QString& storePath, UserDefaults& defaults, ManualClock& clock,
                FakeContentServer& server)
        : UserDataStack(
              storePath, defaults, clock, services(server), [] { return settings(); },
              [this](const AppError& e) { reported.push_back(e.description()); },
              [&server](const std::string& from, const std::string& to, Completion<void> done) {
                  server.migrateShowFavorite(from, to, std::move(done));
              }) {}
    ~UserDataApp() {
        slot->drain();
        settle();
    }

    static ContentSettings settings() {
        ContentSettings s;
        s.favAndWatchCacheRefreshSeconds = 60;
        s.cacheExpireSeconds = 30 * 86400;
        return s;
    }
    static ContentServices services(FakeContentServer& server) {
        ContentServices s;
        s.favorites = &server;
        s.watches = &server;
        s.shows = &server;
        s.videos = &server;
        return s;
    }

    /// Runs the writer and the GUI thread's queue until both are quiet.
    void quiet() {
        for (int i = 0; i < 5; ++i) {
            slot->drain();
            settle();
        }
    }

    Context& main() { return slot->mainContext(); }

    std::optional<FavoriteCollection> favoriteCollection(const UserIdState& user, bool fetchRemote = false) {
        // A refresh may answer again after this returns; the answer keeps its own slot.
        auto out = std::make_shared<std::optional<FavoriteCollection>>();
        favorites.provider().getCollection(
            user, fetchRemote, [out](const FavoriteCollection& c) { *out = c; }, [](auto&) {});
        quiet();
        return *out;
    }
    std::optional<WatchCollection> watchCollection(const UserIdState& user, bool fetchRemote = false) {
        // A refresh may answer again after this returns; the answer keeps its own slot.
        auto out = std::make_shared<std::optional<WatchCollection>>();
        watches.provider().getCollection(
            user, fetchRemote, [out](const WatchCollection& c) { *out = c; }, [](auto&) {});
        quiet();
        return *out;
    }

    std::vector<std::string> reported;
};

} // namespace ostrel::test
