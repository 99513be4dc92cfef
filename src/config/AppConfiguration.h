#pragma once

#include "config/ConfigSet.h"
#include "config/ForcedUpdateCheck.h"
#include "config/RemoteConfigCache.h"
#include "foundation/Event.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace ostrel {

class Clock;
class ErrorReporter;
class UserDefaults;

/// Told to observers when a fetched remote document has been adopted.
struct DynamicConfigSetChangeEvent {
    SharedConfigSet newSet;
    SharedConfigSet oldSet;
};

/// Fetches the remote configuration document: a GET of the URL without parameters, caching or
/// cookies. Exactly one handler runs, on the GUI thread; a body that makes no document (an empty
/// one included) is a failure. Implemented over the app's HTTP connector.
class AppConfigurationService {
public:
    virtual ~AppConfigurationService() = default;
    virtual void
    fetchAppConfiguration(const QUrl& url, std::shared_ptr<const ConfigurationMetadata> metadata,
                          std::function<void(ConfigDocument document, QByteArray bytes)> onSuccess,
                          std::function<void(const AppError& error)> onFailure) = 0;
};
using AppConfigurationServiceFactory = std::function<std::unique_ptr<AppConfigurationService>()>;

/// mParticle's SDK environment.
enum class MParticleEnvironment { autoDetect = 0, development = 1, production = 2 };

// Typed accessors, each named after the key it reads: accessor, key.
// Required reads of the combined configuration.
#define OSTREL_REQUIRED_URL_ACCESSORS(X)                                                                     \
    X(videoServices, VideoServices)                                                                          \
    X(forcedUpdateButtonDestination, ForcedUpdateButtonDestination)                                          \
    X(liveVideoShareURL, LiveVideoShareURL)                                                                  \
    X(wexaServiceURL, WEXAServiceURL)
#define OSTREL_REQUIRED_INTEGER_ACCESSORS(X)                                                                 \
    X(cacheExpireTimeSeconds, CacheExpireTimeSeconds)                                                        \
    X(cacheRefreshTimeSeconds, CacheRefreshTimeSeconds)                                                      \
    X(cachePurgeDelayTimeSeconds, CachePurgeDelayTimeSeconds)                                                \
    X(favAndWatchCacheRefreshTimeSeconds, FavAndWatchCacheRefreshTimeSeconds)                                \
    X(videoPageSize, VideoPageSize)                                                                          \
    X(searchPageSize, SearchPageSize)                                                                        \
    X(timeStepMinutes, TimeStepMinutes)                                                                      \
    X(timeStepMinutesSchedule, TimeStepMinutesSchedule)                                                      \
    X(scheduleDaysPrior, ScheduleDaysPrior)                                                                  \
    X(scheduleDaysAhead, ScheduleDaysAhead)                                                                  \
    X(schedulePageSize, SchedulePageSize)                                                                    \
    X(scheduleDaysPerRequest, ScheduleDaysPerRequest)                                                        \
    X(appStoreId, AppStoreId)                                                                                \
    X(dataStoreCreationRetries, DataStoreCreationRetries)                                                    \
    X(threeEpisodeTrialRetries, ThreeEpisodeTrialRetries)
#define OSTREL_REQUIRED_BOOL_ACCESSORS(X) X(liveVideoEnabled, LiveVideoEnabled)
#define OSTREL_REQUIRED_STRING_ACCESSORS(X)                                                                  \
    X(minimumVersionNumber, MinimumVersionNumber)                                                            \
    X(forcedUpdateHeader, ForcedUpdateHeader)                                                                \
    X(forcedUpdateDescription, ForcedUpdateDescription)                                                      \
    X(forcedUpdateButtonText, ForcedUpdateButtonText)                                                        \
    X(fallbackStationCallsign, FallbackStationCallsign)                                                      \
    X(fallbackStationTimezone, FallbackStationTimezone)                                                      \
    X(searchEpisodesSort, SearchEpisodesSort)                                                                \
    X(searchEpisodesType, SearchEpisodesType)                                                                \
    X(searchEpisodesOperator, SearchEpisodesOperator)                                                        \
    X(searchClipsType, SearchClipsType)                                                                      \
    X(searchClipsSort, SearchClipsSort)                                                                      \
    X(searchClipsOperator, SearchClipsOperator)                                                              \
    X(zrkProductionReleaseKeyName, ZRKProductionReleaseKeyName)                                              \
    X(zrkProductionReleaseKeyEnvironment, ZRKProductionReleaseKeyEnvironment)                                \
    X(playerVideoShareUrl, PlayerVideoShareUrl)                                                              \
    X(playerVideoShareUrlParameters, PlayerVideoShareUrlParameters)                                          \
    X(playerVideoShareUrlDefault, PlayerVideoShareUrlDefault)                                                \
    X(showDetailShareUrl, ShowDetailShareUrl)                                                                \
    X(showDetailShareUrlParameters, ShowDetailShareUrlParameters)                                            \
    X(algoliaApiKey, AlgoliaApiKey)                                                                          \
    X(algoliaSearchIndex, AlgoliaSearchIndex)                                                                \
    X(algoliaAppID, AlgoliaAppID)                                                                            \
    X(mvpdServiceDomain, MVPDServiceDomain)                                                                  \
    X(mvpdServiceEntitlementEndpoint, MVPDServiceEntitlementEndpoint)                                        \
    X(mvpdServiceDetailsEndpoint, MVPDServiceDetailsEndpoint)                                                \
    X(mvpdServiceBrand, MVPDServiceBrand)                                                                    \
    X(mvpdServiceInstance, MVPDServiceInstance)                                                              \
    X(mvpdServicePlatform, MVPDServicePlatform)                                                              \
    X(wexaAPIKey, WEXAAPIKey)                                                                                \
    X(wexaSecret, WEXASecret)                                                                                \
    X(wexaReffererIPhone, WEXAReffererIPhone)                                                                \
    X(wexaReffererIPad, WEXAReffererIPad)                                                                    \
    X(vornApiRequestor, VornApiRequestor)
// Optional reads of the combined configuration.
#define OSTREL_OPTIONAL_STRING_ACCESSORS(X)                                                                  \
    X(openIDMRegistrationCredential, OpenIDMRegistrationCredential)                                          \
    X(nimbrelAppKey, NimbrelAppKey)                                                                          \
    X(nimbrelAppSecret, NimbrelAppSecret)                                                                    \
    X(mixpanelToken, MixpanelToken)                                                                          \
    X(kochavaAppId, KochavaAppId)                                                                            \
    X(zendeskAppId, ZendeskAppId)                                                                            \
    X(zendeskURL, ZendeskURL)                                                                                \
    X(zendeskClientId, ZendeskClientId)                                                                      \
    X(comScoreC2Id, ComScoreC2Id)                                                                            \
    X(vornApiKey, VornApiKey)                                                                                \
    X(mParticleAppKey, MParticleAppKey)                                                                      \
    X(mParticleAppId, MParticleAppId)
#define OSTREL_OPTIONAL_INTEGER_ACCESSORS(X) X(mixpanelFlushIntervalSeconds, MixpanelFlushIntervalSeconds)
#define OSTREL_OPTIONAL_BOOL_ACCESSORS(X)                                                                    \
    X(omnitureEnabled, OmnitureEnabled)                                                                      \
    X(answersEnabled, AnswersEnabled)
#define OSTREL_OPTIONAL_URL_ACCESSORS(X)                                                                     \
    X(genericAuthForkImageURL, GenericAuthForkImageURL)                                                      \
    X(searchServiceURL, SearchServiceURL)
// Optional reads of the combined configuration with a default: accessor, key, default.
#define OSTREL_DEFAULTED_INTEGER_ACCESSORS(X)                                                                \
    X(searchDelayInMilliseconds, SearchDelayInMilliseconds, 100)                                             \
    X(playerVideoAutoNextTimeSeconds, PlayerVideoAutoNextTimeSeconds, 10)
#define OSTREL_DEFAULTED_BOOL_ACCESSORS(X)                                                                   \
    X(playerVideoAutoNextEnabled, PlayerVideoAutoNextEnabled, false)                                         \
    X(liveHasFullSchedule, LiveHasFullSchedule, false)                                                       \
    X(shouldUseMockWEXAServices, ShouldUseMockWEXAServices, false)                                           \
    X(nielsenEnabled, NielsenEnabled, true)                                                                  \
    X(tveAuthWindowsEnabled, TveAuthWindowsEnabled, true)
// Reads of the dynamic set, which follow a newly adopted remote document at once.
#define OSTREL_DYNAMIC_REQUIRED_STRING_ACCESSORS(X)                                                          \
    X(openIDMURL, OpenIDMURL)                                                                                \
    X(openAMURL, OpenAMURL)                                                                                  \
    X(openAMRealm, OpenAMRealm)                                                                              \
    X(openIGURL, OpenIGURL)
#define OSTREL_DYNAMIC_DEFAULTED_STRING_ACCESSORS(X)                                                         \
    X(openAMClientSecret, OpenAMClientSecret)                                                                \
    X(openAMNonce, OpenAMNonce)                                                                              \
    X(openAMClientId, OpenAMClientId)

/// The one object through which the app reads configuration. It layers the packaged document of
/// the brand and environment, the stored copy that a fetch saved (valid only for the build that
/// saved it) and the cached remote document into two views:
/// - the combined configuration, built once per process from the stored copy and the packaged
///   document; most accessors read it, so a fetched document reaches them at the next launch;
/// - the dynamic set of the packaged and the last remote document, replaced as soon as a fetched
///   document is adopted; the identity-service accessors read it.
/// A value of the wrong type in a newer layer is answered from the packaged document, so a bad
/// remote document never stops the app.
class AppConfiguration : public QObject {
public:
    struct Services {
        UserDefaults& userDefaults;
        ErrorReporter& errorReporter;
        const Clock& clock;
        AppConfigurationServiceFactory makeService;
    };

    static constexpr const char* kStoredConfigKey = "storedConfig";
    static constexpr const char* kStoredConfigLastFetchAppVersionKey = "storedConfigLastFetchAppVersion";
    /// Seconds that must pass between two fetch attempts.
    static constexpr double kThrottleSeconds = 60;

    /// Reads and checks the packaged document `defaultConfigName` of the main bundle. A missing or
    /// defective one is reported and fails: a packaging defect that the app cannot run with.
    static Result<std::unique_ptr<AppConfiguration>>
    create(const QString& defaultConfigName, std::shared_ptr<const ConfigurationMetadata> metadata,
           Services services);
    ~AppConfiguration() override;

#define OSTREL_DECLARE_ACCESSOR(name, key, ...) TYPE name() const;
#define TYPE QUrl
    OSTREL_REQUIRED_URL_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
#undef TYPE
#define TYPE qint64
    OSTREL_REQUIRED_INTEGER_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
    OSTREL_DEFAULTED_INTEGER_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
#undef TYPE
#define TYPE bool
    OSTREL_REQUIRED_BOOL_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
    OSTREL_DEFAULTED_BOOL_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
#undef TYPE
#define TYPE QString
    OSTREL_REQUIRED_STRING_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
    OSTREL_DYNAMIC_REQUIRED_STRING_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
    OSTREL_DYNAMIC_DEFAULTED_STRING_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
#undef TYPE
#define TYPE std::optional<QString>
    OSTREL_OPTIONAL_STRING_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
#undef TYPE
#define TYPE std::optional<qint64>
    OSTREL_OPTIONAL_INTEGER_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
#undef TYPE
#define TYPE std::optional<bool>
    OSTREL_OPTIONAL_BOOL_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
#undef TYPE
#define TYPE std::optional<QUrl>
    OSTREL_OPTIONAL_URL_ACCESSORS(OSTREL_DECLARE_ACCESSOR)
#undef TYPE
#undef OSTREL_DECLARE_ACCESSOR

    /// The content API's base address; setting it lasts until the combined configuration is rebuilt.
    QUrl vornApiUrl() const;
    void setVornApiUrl(const QUrl& url);
    QUrl imageBaseUrl() const;
    void setImageBaseUrl(const QUrl& url);
    /// A tester's edit: the key's value in the combined configuration for the rest of the run, and
    /// over the dynamic set too. An edited key reads as edited: null is no value there, not the
    /// packaged document's.
    void setEditedValue(std::string_view key, const Json& value);
    /// Whether the app needs the key to hold a value: its constraint says so, an accessor reads it
    /// as required (one that answers the packaged value rather than none), or it has been read so
    /// in this run.
    bool needsValue(std::string_view key) const;

    /// The address of the remote document, always from the packaged document read anew.
    QUrl appConfigURL() const;
    QString showSeasonsType() const;
    std::vector<QString> showEpisodesType() const;
    std::optional<std::vector<QString>> categoryFilters() const;
    MParticleEnvironment mParticleEnvironment() const;
    /// Seconds, read as a whole number.
    double scheduleMinimumStartTimeDifference() const;
    double wexaTimeToleranceSeconds() const;
    std::vector<NimbrelKeyConfiguration> zrkTestKeys() const;
    std::optional<QString> showRecommendationCollection(const std::optional<QString>& showId) const;
    qint64 openIDMInitialCreditBalance() const;
    std::optional<qint64> openIDMVersion() const;

    // Tunables that no document changes.
    int viewModelCacheRefreshTimeInSeconds() const {
        return 300;
    }
    int liveVideoUserInactivityTimeoutInSeconds() const {
        return m_liveVideoUserInactivityTimeoutInSeconds;
    }
    void setLiveVideoUserInactivityTimeoutInSeconds(int seconds) {
        m_liveVideoUserInactivityTimeoutInSeconds = seconds;
    }
    double fastCollectionLoadDuration() const {
        return m_fastCollectionLoadDuration;
    }
    void setFastCollectionLoadDuration(double seconds) {
        m_fastCollectionLoadDuration = seconds;
    }
    double fastCollectionLoadDelay() const {
        return m_fastCollectionLoadDelay;
    }
    void setFastCollectionLoadDelay(double seconds) {
        m_fastCollectionLoadDelay = seconds;
    }

    /// Fetches the remote document at most once a minute (force does not bypass that) and adopts
    /// it: into the dynamic set and the cache when its bytes differ from the cached ones, into the
    /// stored copy when its stamp is newer. `onComplete` runs exactly once, later, on the GUI
    /// thread, with the forced-update record of the fetched document or, when nothing was
    /// fetched, of the current configuration.
    void fetchRemote(bool forceConfigUpdate, std::function<void(std::optional<ForcedUpdateDTO>)> onComplete);

    ConfigDocument combinedConfig() const;
    ConfigDocument loadStoredOrBundledConfig() const;
    /// The packaged document read and built anew; an empty document when that fails.
    ConfigDocument readBundledConfig() const;
    const ConfigDocument& bundledConfig() const {
        return m_bundledConfig;
    }
    SharedConfigSet dynamicConfigSet() const;
    std::optional<ForcedUpdateDTO> forcedUpdateDTO() const {
        return m_forcedUpdateDTO;
    }
    const ConfigurationMetadata& metadata() const {
        return *m_metadata;
    }

    /// Raised on the GUI thread when a fetched remote document has been adopted.
    Event<DynamicConfigSetChangeEvent> dynamicConfigSetDidChange;

protected:
    /// The packaged document, read and checked; a failure is reported before it is returned.
    static Result<ConfigDocument>
    readAndValidateBundledConfig(const QString& defaultConfigName,
                                 std::shared_ptr<const ConfigurationMetadata> metadata,
                                 ErrorReporter& errorReporter);
    AppConfiguration(const QString& defaultConfigName, std::shared_ptr<const ConfigurationMetadata> metadata,
                     Services services, ConfigDocument bundledConfig);

    /// A value of the combined configuration, or of the packaged document where the combined one
    /// holds none of the key's type.
    template <typename T> std::optional<T> combinedValue(std::string_view key) const;
    template <typename T> T requiredCombinedValue(std::string_view key) const;
    /// A value of the dynamic set, or a tester's edit of the key, which stands over it for the run.
    template <typename T> std::optional<T> dynamicValue(std::string_view key) const;
    template <typename T> T requiredDynamicValue(std::string_view key) const;

private:
    ConfigDocument layerOfStructure(CoreConfigId key, bool (*isStructure)(const Json&)) const;
    bool isRemoteFetchAllowed() const;
    void didLoadRemoteConfigFromService(const QByteArray& data);
    void applyRemoteConfig(ConfigDocument document, const QByteArray& data);
    bool shouldSaveNewConfig(const AppConfigurationDTO& fetched) const;
    void saveStoredConfig(const AppConfigurationDTO& merged);
    void onFetched(bool forceConfigUpdate, ConfigDocument document, const QByteArray& bytes,
                   const std::function<void(std::optional<ForcedUpdateDTO>)>& onComplete);
    void setCombinedValue(std::string_view key, const QUrl& url);
    bool isEdited(std::string_view key) const;
    void noteRequiredRead(std::string_view key) const;
    double referenceSeconds() const;

    QString m_defaultConfigName;
    std::shared_ptr<const ConfigurationMetadata> m_metadata;
    UserDefaults& m_userDefaults;
    ErrorReporter& m_errorReporter;
    const Clock& m_clock;
    AppConfigurationServiceFactory m_makeService;
    ConfigDocument m_bundledConfig;
    RemoteConfigCache m_remoteConfigCache;

    mutable std::mutex m_mutex;
    mutable ConfigDocument m_cachedSnapshotCombinedConfig;
    std::set<std::string, std::less<>> m_editedKeys;
    mutable std::set<std::string, std::less<>> m_requiredReads;
    SharedConfigSet m_dynamicConfigSet;

    std::optional<double> m_lastRemoteFetchAttemptTimestamp;
    std::optional<ForcedUpdateDTO> m_forcedUpdateDTO;
    int m_liveVideoUserInactivityTimeoutInSeconds = 14400;
    double m_fastCollectionLoadDuration = 0.8;
    double m_fastCollectionLoadDelay = 0.07;
};

} // namespace ostrel
