#pragma once

#include "content/model/Video.h"
#include "content/user/CollectionProvider.h"

namespace ostrel {

class Watches;

/// The watch-history half of the collection provider.
struct WatchKind {
    using Collection = WatchCollection;
    using Item = Watch;
    static std::string name() { return "watches"; }
    static std::string providerName() { return "CollectionProvider<WatchCollection, Watch>"; }
    static const char* collectionColumn() { return "watchCollection"; }
    static std::optional<RowId> Watch::*collectionMember() { return &Watch::watchCollection; }
    static ModelQueueManager<WatchCollection>& queue(ContentEnvironment& env) {
        return env.watchCollectionQueue;
    }
    static Watches* items(ContentEnvironment& env) { return env.watches; }
    static void recordFetchResult(UserMigrator& migrator, const std::string& userID, bool hasItems) {
        migrator.recordRemoteWatchFetchResult(userID, hasItems);
    }
    /// The continue-watching list as of `now`, the app's clock.
    static bool hasEnabledItems(Context& c, const WatchCollection& collection, double now);
    static std::vector<Watch> shownItems(Context& c, const WatchCollection& collection, double now);
    /// The watch for the user id that takes the history over. The content API moves no watches
    /// between ids, so the copy is a record the new id has still to create there: kept only
    /// here, the next refresh from the server would drop it, and the old id's server id would
    /// name another user's record.
    static Watch copyForUser(Watch watch, const std::string& userID) {
        watch.userID = userID;
        watch.id = "";
        watch.syncedWithBackend = false;
        return watch;
    }
};

/// A user's progress on videos: recorded locally at once, then uploaded, one upload per
/// video at a time. Progress reported stored reaches the content API in the end.
class Watches {
public:
    using FailureHandler = std::function<void(const AppError&)>;

    explicit Watches(ContentEnvironment& env);
    CollectionProvider<WatchKind>& provider() { return m_provider; }

    /// Records progress. `onSuccess` hears of it after the commit and again once uploaded;
    /// `watchUpdated` is raised after each.
    void updateWatch(const std::optional<UserIdState>& user, const Video& video, double percentViewed,
                     double watchDuration, bool onContinueWatchingList,
                     std::function<void(const Watch&)> onSuccess, FailureHandler onFailure);
    void syncWithBackend(const Watch& watch, std::function<void(const Watch&)> onSuccess = {},
                         FailureHandler onFailure = {});
    /// The user's watch history from the content API, all pages, most recent watch per video,
    /// stored for the snapshot with that time stamp (not yet attached to it).
    void fetchRemote(const std::string& userID, double collectionTimestamp,
                     std::function<void(std::vector<Watch>)> onSuccess, FailureHandler onFailure);

    /// The watches of the last 90 days on the list, not complete, with a video; most recent first.
    static std::vector<Watch> watchesForContinueWatchingList(Context& c, const WatchCollection& collection,
                                                             double now);
    static std::vector<Watch> watchesSortedMostRecentFirst(Context& c, const WatchCollection& collection,
                                                           double now);

    /// The transfer record of a stored watch; fails without id, video, progress or dates.
    static Result<WatchDTO> dtoOf(Context& c, const Watch& watch);
    /// Stores server or local records into the collection, by video-platform GUID.
    static std::vector<Watch> from(Context& c, const std::vector<WatchDTO>& records,
                                   const std::string& userID, bool needsBackendSync,
                                   const WatchCollection& collection, double now);

private:
    struct Upload;
    void send(const std::shared_ptr<Upload>& upload);
    void confirm(const std::shared_ptr<Upload>& upload, const WatchDTO& server);
    void delivered(const Watch& watch, const std::function<void(const Watch&)>& onSuccess);

    ContentEnvironment& m_env;
    CollectionProvider<WatchKind> m_provider;
};

} // namespace ostrel
