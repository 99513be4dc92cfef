#pragma once

#include "api/ContentServices.h"
#include "content/build/BuildContext.h"
#include "content/model/Collections.h"
#include "content/model/Schedules.h"
#include "content/model/Show.h"
#include "content/model/UserRecords.h"
#include "foundation/Event.h"
#include "foundation/LifetimeGuard.h"
#include "store/Records.h"
#include "store/RequestQueue.h"

#include <QObject>
#include <QPointer>

#include <utility>

namespace ostrel {

class UserIdManager;
class UserMigrator;
class CollectionsSnapshot;
class Favorites;
class Watches;

/// The configuration values the content records read.
struct ContentSettings {
    int cacheExpireSeconds = 86400;
    int cacheRefreshSeconds = 900;
    int favAndWatchCacheRefreshSeconds = 300;
    int cachePurgeDelaySeconds = 30;
    int scheduleDaysPerRequest = 1;
    int timeStepMinutesSchedule = 30;
    double scheduleMinimumStartTimeDifferenceSeconds = 60;
    QUrl imageBaseUrl;
    std::string channel;
};

/// The content API operations the records use. Each may be absent in a test that does not need it.
struct ContentServices {
    VideoService* videos = nullptr;
    ShowsService* shows = nullptr;
    CollectionsService* collections = nullptr;
    HomepageService* homepage = nullptr;
    ScheduleService* schedules = nullptr;
    FavoriteService* favorites = nullptr;
    WatchService* watches = nullptr;
};

/// Everything the content records and their loaders need from the app, in one place so that
/// a test can build its own. Lives on the GUI thread as long as the app's services.
class ContentEnvironment : public QObject {
public:
    ContentEnvironment(StoreSlot& store, Clock& clock, ContentServices services,
                       std::function<ContentSettings()> settings,
                       std::function<void(const AppError&)> reportError);

    Records& records() { return m_records; }
    Clock& clock() { return m_clock; }
    const ContentServices& services() const { return m_services; }
    ContentSettings settings() const { return m_settings(); }
    /// A copy of what building records needs, for one write.
    BuildContext buildContext() const;
    void report(const AppError& error) const;
    double now() const { return m_records.now(); }
    /// Binds content API completions to this environment: the API still answers a failure after
    /// its caller went (the app quitting), and every loader's answer reads this environment and its
    /// queues.
    const LifetimeGuard& lifetime() const { return m_lifetime; }

    /// Hands image addresses to the image cache; set by the app.
    std::function<void(std::vector<QUrl>)> prefetchImages;
    UserIdManager* userIds = nullptr;
    UserMigrator* migrator = nullptr;
    Favorites* favorites = nullptr;
    Watches* watches = nullptr;
    /// Raised on the GUI thread after a watch was recorded or uploaded and committed.
    Event<Watch> watchUpdated;

    ModelQueueManager<std::vector<Schedule>> scheduleQueue;
    ModelQueueManager<SlideCollection> slideQueue;
    ModelQueueManager<std::shared_ptr<const std::vector<Show>>> showQueue;
    ModelQueueManager<VideoCollection> videoCollectionQueue;
    ModelQueueManager<std::shared_ptr<const CollectionsSnapshot>> collectionOfCollectionsQueue;
    ModelQueueManager<WatchCollection> watchCollectionQueue;
    ModelQueueManager<FavoriteCollection> favoriteCollectionQueue;
    ModelQueueManager<Favorite> favoriteSyncQueue;
    ModelQueueManager<Watch> watchSyncQueue;

private:
    Records m_records;
    Clock& m_clock;
    ContentServices m_services;
    std::function<ContentSettings()> m_settings;
    std::function<void(const AppError&)> m_reportError;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
