/*
 * Builds the content objects in dependency order and links them afterwards. The store is opened
 * first, the content environment is built on that store, and favourites, watches and the clean-ups
 * are built on the environment. Initialisers run in the order in which the header declares the
 * members, so moving a member there can make an initialiser use an object that is not yet
 * constructed.
 */
#include "content/ContentRuntime.h"

#include "config/AppConfiguration.h"
#include "content/model/ContentSchema.h"

namespace ostrel {

ContentSettings contentSettings(const AppConfiguration& config, std::string channel) {
    ContentSettings s;
    s.cacheExpireSeconds = static_cast<int>(config.cacheExpireTimeSeconds());
    s.cacheRefreshSeconds = static_cast<int>(config.cacheRefreshTimeSeconds());
    s.favAndWatchCacheRefreshSeconds = static_cast<int>(config.favAndWatchCacheRefreshTimeSeconds());
    s.cachePurgeDelaySeconds = static_cast<int>(config.cachePurgeDelayTimeSeconds());
    s.scheduleDaysPerRequest = static_cast<int>(config.scheduleDaysPerRequest());
    s.timeStepMinutesSchedule = static_cast<int>(config.timeStepMinutesSchedule());
    s.scheduleMinimumStartTimeDifferenceSeconds = config.scheduleMinimumStartTimeDifference();
    s.imageBaseUrl = config.imageBaseUrl();
    s.channel = std::move(channel);
    return s;
}

// The store environment is moved into its member first, so later initialisers read the member and
// not the parameter.
ContentRuntime::ContentRuntime(StoreEnvironment storeEnvironment, Clock& clock, ContentServices services,
                               std::function<ContentSettings()> settings,
                               std::function<void(const AppError&)> reportError)
    : m_storeEnvironment(std::move(storeEnvironment))
    , m_store(createDataStore(m_storeEnvironment, contentSchema()))
    , m_env(m_store, clock, services, std::move(settings), reportError)
    , m_userIds(UserIdManager::installIdentifier(*m_storeEnvironment.defaults), clock)
    , m_migrator(
          *m_storeEnvironment.defaults, clock,
          [this](const std::string& from, const std::string& to, Completion<void> done) {
              if (m_env.services().favorites)
                  m_env.services().favorites->migrateShowFavorite(from, to,
                                                                  m_env.lifetime().bind(std::move(done)));
          },
          reportError)
    , m_favorites(m_env)
    , m_watches(m_env)
    , m_maintenance(m_env) {
    // These objects are declared after the environment, so its constructor cannot receive them;
    // until these assignments have run, nothing may reach them through the environment.
    m_env.userIds = &m_userIds;
    m_env.migrator = &m_migrator;
    m_env.favorites = &m_favorites;
    m_env.watches = &m_watches;
}

ContentRuntime::~ContentRuntime() {
    // This has to happen in the body, since the members are destroyed only after it, the last
    // declared first.
    m_store->drain();
}

} // namespace ostrel
