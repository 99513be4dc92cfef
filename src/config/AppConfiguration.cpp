/*
 * Answers the app's configuration reads from layered documents and refreshes those from the
 * backend. Combined reads use one snapshot, loaded from the stored or packaged document and kept
 * until a setter replaces it or a forced update drops it. Dynamic reads use a ConfigSet that
 * changes as soon as a new remote document is accepted. A fetch updates the dynamic set first,
 * then saves a merged document if its timestamp is newer. m_mutex guards the snapshot, the dynamic
 * set, the edited keys and the noted required reads; documents are replaced by copies, not changed
 * in place.
 */
#include "config/AppConfiguration.h"

#include "config/ConfigErrors.h"
#include "config/PackagedConfiguration.h"
#include "foundation/Bundle.h"
#include "foundation/ErrorReporter.h"
#include "foundation/Log.h"
#include "foundation/Mask.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace ostrel {

namespace {

/// Seconds between 1 January 1970 and 1 January 2001, both UTC.
constexpr qint64 kReferenceDateOffset = 978307200;

/// Runs `fn` later on the GUI thread, whatever happens to the object that scheduled it.
void later(std::function<void()> fn) {
    // The call is queued even when made on the GUI thread, so a completion passed here does not
    // run inside the function that scheduled it. The application object must exist by then.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

std::string text(bool value) {
    return value ? "true" : "false";
}

} // namespace

// Both failures, a file that gives no JSON and a document that does not pass the check, are
// reported here as well as returned, so the caller has only to pass the error on.
Result<ConfigDocument>
AppConfiguration::readAndValidateBundledConfig(const QString& defaultConfigName,
                                               std::shared_ptr<const ConfigurationMetadata> metadata,
                                               ErrorReporter& errorReporter) {
    auto root = Bundle::main().jsonResource(defaultConfigName);
    if (!root) {
        auto error = AllErrorDefinitions::bundledConfigurationError.makeError(
            std::nullopt, "Bundle config with name " + defaultConfigName.toStdString() +
                              " either not found or did contain valid JSON");
        errorReporter.report(error);
        return error;
    }
    auto checked = checkPackagedDocument(std::move(metadata), *root);
    if (!checked) {
        auto error = AllErrorDefinitions::bundledConfigurationError.makeError(
            std::nullopt, "Bundled config corrupt or missing keys: " + checked.error().description());
        errorReporter.report(error);
        return error;
    }
    return *checked;
}

// No instance is made unless the packaged document passes its check. That lets the accessors fall
// back on m_bundledConfig without testing it first.
Result<std::unique_ptr<AppConfiguration>>
AppConfiguration::create(const QString& defaultConfigName,
                         std::shared_ptr<const ConfigurationMetadata> metadata, Services services) {
    auto bundled = readAndValidateBundledConfig(defaultConfigName, metadata, services.errorReporter);
    if (!bundled)
        return bundled.error();
    return std::unique_ptr<AppConfiguration>(
        new AppConfiguration(defaultConfigName, std::move(metadata), std::move(services), *bundled));
}

// m_remoteConfigCache is initialised from m_userDefaults and m_metadata, so both must be declared
// before it in the class: members are initialised in declaration order, not in the order of this
// list.
AppConfiguration::AppConfiguration(const QString& defaultConfigName,
                                   std::shared_ptr<const ConfigurationMetadata> metadata, Services services,
                                   ConfigDocument bundledConfig)
    : m_defaultConfigName(defaultConfigName)
    , m_metadata(std::move(metadata))
    , m_userDefaults(services.userDefaults)
    , m_errorReporter(services.errorReporter)
    , m_clock(services.clock)
    , m_makeService(std::move(services.makeService))
    , m_bundledConfig(std::move(bundledConfig))
    , m_remoteConfigCache(m_userDefaults, m_metadata) {
    // The purge has to come before the read below, or a remote document cached under another build
    // could enter the dynamic set.
    m_remoteConfigCache.purgeRemoteConfigIfBundleVersionChanged(Bundle::main().buildNumber());
    m_dynamicConfigSet = std::make_shared<ConfigSet>(m_bundledConfig, m_remoteConfigCache.readRemoteConfig());
}

AppConfiguration::~AppConfiguration() = default;

// Layers --------------------------------------------------------------------------------------

ConfigDocument AppConfiguration::combinedConfig() const {
    {
        std::lock_guard lock(m_mutex);
        if (m_cachedSnapshotCombinedConfig)
            return m_cachedSnapshotCombinedConfig;
    }
    // Loading is done outside the lock, so other readers are not held up by parsing and merging.
    // Two threads may both load on first use; the second check keeps whichever result was stored
    // first, and both return that same document.
    ConfigDocument built = loadStoredOrBundledConfig();
    std::lock_guard lock(m_mutex);
    if (!m_cachedSnapshotCombinedConfig)
        m_cachedSnapshotCombinedConfig = std::move(built);
    return m_cachedSnapshotCombinedConfig;
}

// The stored document counts only if this same build saved it. One saved by build "41" is passed
// over by build "42", which starts from the packaged document until a fetch saves a new one. A
// stored document that fails to parse or merge also ends in the packaged one, so a load does not
// fail towards the caller.
ConfigDocument AppConfiguration::loadStoredOrBundledConfig() const {
    auto stored = m_userDefaults.data(kStoredConfigKey);
    if (!stored) {
        LOG_DEBUG("No stored config found. Reading from bundled config");
        return readBundledConfig();
    }
    auto storedVersion = m_userDefaults.string(kStoredConfigLastFetchAppVersionKey);
    const std::string buildNumber = Bundle::main().buildNumber();
    if (storedVersion && *storedVersion == buildNumber) {
        LOG_INFO("Cached remote config build number: " + *storedVersion + " matches our build number " +
                 buildNumber + ".  Using it.");
        auto document = AppConfigurationDTO::fromData(
            m_metadata, std::string_view(stored->constData(), size_t(stored->size())));
        // A parse error is carried over into merged, so the single check below covers both parsing
        // and merging.
        Result<ConfigDocument> merged =
            document ? AppConfigurationDTO::merged(m_metadata, {*document, readBundledConfig()}) : document;
        if (merged)
            return *merged;
        auto error = AllErrorDefinitions::appConfigurationError.makeError(std::nullopt, {}, merged.error());
        Log::error(error);
        return readBundledConfig();
    }
    LOG_INFO("Stored config is from build number: " + storedVersion.value_or("nil") +
             " and we are build number: " + buildNumber +
             ". Deleting old stored config and using bundled config to bootstrap.");
    m_userDefaults.remove(kStoredConfigLastFetchAppVersionKey);
    return readBundledConfig();
}

// Reads the resource again instead of returning m_bundledConfig. If that fails the result is an
// empty document, not null, because callers use it without a check.
ConfigDocument AppConfiguration::readBundledConfig() const {
    if (auto root = Bundle::main().jsonResource(m_defaultConfigName)) {
        if (auto document = AppConfigurationDTO::fromJson(m_metadata, *root))
            return *document;
    }
    return std::make_shared<AppConfigurationDTO>(m_metadata);
}

// The pointer is copied under the lock, so a caller keeps a complete set even if applyRemoteConfig
// swaps in another one meanwhile.
SharedConfigSet AppConfiguration::dynamicConfigSet() const {
    std::lock_guard lock(m_mutex);
    return m_dynamicConfigSet;
}

bool AppConfiguration::isEdited(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return m_editedKeys.contains(key);
}

// Remembers the key for needsValue(), which in this way also learns of required reads that neither
// the metadata nor the accessor lists name.
void AppConfiguration::noteRequiredRead(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    if (!m_requiredReads.contains(key))
        m_requiredReads.emplace(key);
}

template <typename T> std::optional<T> AppConfiguration::combinedValue(std::string_view key) const {
    if (auto value = combinedConfig()->value<T>(key))
        return value;
    // An edited key gets no packaged fallback. An edit that clears the value, or gives it another
    // type, thus shows as no value instead of being hidden behind the packaged one.
    if (isEdited(key))
        return std::nullopt;
    // A newer layer may hold the key with a value of another type, or a URL that does not parse.
    return m_bundledConfig->value<T>(key);
}

template <typename T> T AppConfiguration::requiredCombinedValue(std::string_view key) const {
    noteRequiredRead(key);
    // The packaged document is checked at creation to answer every key read this way.
    if (auto value = combinedValue<T>(key))
        return *value;
    // Also reached for an edited key whose new value does not read as T: a required read has to
    // return something, so here the packaged value does answer.
    return m_bundledConfig->requiredValue<T>(key);
}

template <typename T> std::optional<T> AppConfiguration::dynamicValue(std::string_view key) const {
    // Edits are written to the combined snapshot and not to the ConfigSet, so an edited key must
    // be read from the snapshot for the edit to show.
    if (isEdited(key))
        return combinedConfig()->value<T>(key);
    return dynamicConfigSet()->value<T>(key);
}

template <typename T> T AppConfiguration::requiredDynamicValue(std::string_view key) const {
    noteRequiredRead(key);
    if (auto value = dynamicValue<T>(key))
        return *value;
    return dynamicConfigSet()->requiredValue<T>(key);
}

// The templates are defined in this source file, so other source files can link only against
// instantiations made here. Using one of them elsewhere with a further type needs another line in
// this list.
template std::optional<QString> AppConfiguration::combinedValue<QString>(std::string_view) const;
template std::optional<QUrl> AppConfiguration::combinedValue<QUrl>(std::string_view) const;
template std::optional<bool> AppConfiguration::combinedValue<bool>(std::string_view) const;
template QString AppConfiguration::requiredCombinedValue<QString>(std::string_view) const;
template QUrl AppConfiguration::requiredCombinedValue<QUrl>(std::string_view) const;
template bool AppConfiguration::requiredCombinedValue<bool>(std::string_view) const;
template bool AppConfiguration::requiredDynamicValue<bool>(std::string_view) const;

// Accessors ------------------------------------------------------------------------------------

#define OSTREL_REQUIRED_ACCESSOR(name, key)                                                                  \
    TYPE AppConfiguration::name() const {                                                                    \
        return requiredCombinedValue<TYPE>(rawKey(CoreConfigId::key));                                       \
    }
// TYPE is itself an optional here. With std::optional<bool>, value_type makes the read
// combinedValue<bool>, and a missing value reaches the caller as an empty optional.
#define OSTREL_OPTIONAL_ACCESSOR(name, key)                                                                  \
    TYPE AppConfiguration::name() const {                                                                    \
        return combinedValue<TYPE::value_type>(rawKey(CoreConfigId::key));                                   \
    }
#define OSTREL_DEFAULTED_ACCESSOR(name, key, fallback)                                                       \
    TYPE AppConfiguration::name() const {                                                                    \
        return combinedValue<TYPE>(rawKey(CoreConfigId::key)).value_or(fallback);                            \
    }
#define OSTREL_DYNAMIC_REQUIRED_ACCESSOR(name, key)                                                          \
    TYPE AppConfiguration::name() const {                                                                    \
        return requiredDynamicValue<TYPE>(rawKey(CoreConfigId::key));                                        \
    }
// The fallback is a QString, so this macro suits only lists expanded while TYPE is QString.
#define OSTREL_DYNAMIC_DEFAULTED_ACCESSOR(name, key)                                                         \
    TYPE AppConfiguration::name() const {                                                                    \
        return dynamicValue<TYPE>(rawKey(CoreConfigId::key)).value_or(QString());                            \
    }

// TYPE is substituted when a list below is expanded, not where the accessor macros are defined.
// Each list must therefore stand between the #define and #undef of its own type; under another one
// its accessors would get the wrong return type.
#define TYPE QUrl
OSTREL_REQUIRED_URL_ACCESSORS(OSTREL_REQUIRED_ACCESSOR)
#undef TYPE
#define TYPE qint64
OSTREL_REQUIRED_INTEGER_ACCESSORS(OSTREL_REQUIRED_ACCESSOR)
OSTREL_DEFAULTED_INTEGER_ACCESSORS(OSTREL_DEFAULTED_ACCESSOR)
#undef TYPE
#define TYPE bool
OSTREL_REQUIRED_BOOL_ACCESSORS(OSTREL_REQUIRED_ACCESSOR)
OSTREL_DEFAULTED_BOOL_ACCESSORS(OSTREL_DEFAULTED_ACCESSOR)
#undef TYPE
#define TYPE QString
OSTREL_REQUIRED_STRING_ACCESSORS(OSTREL_REQUIRED_ACCESSOR)
OSTREL_DYNAMIC_REQUIRED_STRING_ACCESSORS(OSTREL_DYNAMIC_REQUIRED_ACCESSOR)
OSTREL_DYNAMIC_DEFAULTED_STRING_ACCESSORS(OSTREL_DYNAMIC_DEFAULTED_ACCESSOR)
#undef TYPE
#define TYPE std::optional<QString>
OSTREL_OPTIONAL_STRING_ACCESSORS(OSTREL_OPTIONAL_ACCESSOR)
#undef TYPE
#define TYPE std::optional<qint64>
OSTREL_OPTIONAL_INTEGER_ACCESSORS(OSTREL_OPTIONAL_ACCESSOR)
#undef TYPE
#define TYPE std::optional<bool>
OSTREL_OPTIONAL_BOOL_ACCESSORS(OSTREL_OPTIONAL_ACCESSOR)
#undef TYPE
#define TYPE std::optional<QUrl>
OSTREL_OPTIONAL_URL_ACCESSORS(OSTREL_OPTIONAL_ACCESSOR)
#undef TYPE

QUrl AppConfiguration::vornApiUrl() const {
    return requiredCombinedValue<QUrl>(rawKey(CoreConfigId::VornApiUrl));
}

void AppConfiguration::setVornApiUrl(const QUrl& url) {
    setCombinedValue(rawKey(CoreConfigId::VornApiUrl), url);
}

QUrl AppConfiguration::imageBaseUrl() const {
    return requiredCombinedValue<QUrl>(rawKey(CoreConfigId::ImageBaseUrl));
}

void AppConfiguration::setImageBaseUrl(const QUrl& url) {
    setCombinedValue(rawKey(CoreConfigId::ImageBaseUrl), url);
}

namespace {
/// The keys whose accessors read them as required, whether or not this run has read them yet.
bool readAsRequired(std::string_view key) {
// Turns the accessor lists into a list of their keys, so a key added to a required list is covered
// here without a second entry. The set is built on the first call and then kept.
#define OSTREL_KEY_OF(name, key) std::string(rawKey(CoreConfigId::key)),
    static const std::set<std::string, std::less<>> keys = {
        OSTREL_REQUIRED_URL_ACCESSORS(OSTREL_KEY_OF) OSTREL_REQUIRED_INTEGER_ACCESSORS(OSTREL_KEY_OF)
            OSTREL_REQUIRED_BOOL_ACCESSORS(OSTREL_KEY_OF) OSTREL_REQUIRED_STRING_ACCESSORS(OSTREL_KEY_OF)
                OSTREL_DYNAMIC_REQUIRED_STRING_ACCESSORS(OSTREL_KEY_OF)};
#undef OSTREL_KEY_OF
    return keys.contains(key);
}
} // namespace

// A key needs a value if the metadata marks it required, if a listed accessor reads it as
// required, or if a required read of it has been noted in this run. The last source covers
// accessors written out by hand, such as vornApiUrl(), once they have been called.
bool AppConfiguration::needsValue(std::string_view key) const {
    if (const ConfigProperty* property = m_metadata->property(key); property && property->isRequired())
        return true;
    if (readAsRequired(key))
        return true;
    std::lock_guard lock(m_mutex);
    return m_requiredReads.contains(key);
}

// Puts the edit into a copy of the snapshot, so a document that a reader already holds does not
// change under it. Nothing is written to the user defaults here.
void AppConfiguration::setEditedValue(std::string_view key, const Json& value) {
    auto copy = std::make_shared<AppConfigurationDTO>(*combinedConfig());
    copy->setValue(key, value);
    // The key and the new snapshot are set under one lock. Otherwise another thread could find the
    // key marked as edited while the old document is still in place.
    std::lock_guard lock(m_mutex);
    m_editedKeys.emplace(key);
    m_cachedSnapshotCombinedConfig = std::move(copy);
}

void AppConfiguration::setCombinedValue(std::string_view key, const QUrl& url) {
    // Readers on other threads hold the old document; the new value goes into a copy.
    auto copy = std::make_shared<AppConfigurationDTO>(*combinedConfig());
    // Unlike setEditedValue(), this does not mark the key as edited, so a URL that cannot be read
    // back still falls back to the packaged one.
    copy->setValue(key, url);
    std::lock_guard lock(m_mutex);
    m_cachedSnapshotCombinedConfig = std::move(copy);
}

// The fetch address is taken from the packaged document and not from the snapshot, so neither a
// fetched document nor an edit changes where the next fetch goes. m_bundledConfig answers if
// reading the resource again yields no URL.
QUrl AppConfiguration::appConfigURL() const {
    if (auto url = readBundledConfig()->value<QUrl>(CoreConfigId::AppConfigURL))
        return *url;
    return m_bundledConfig->requiredValue<QUrl>(rawKey(CoreConfigId::AppConfigURL));
}

QString AppConfiguration::showSeasonsType() const {
    return combinedValue<QString>(rawKey(CoreConfigId::ShowSeasonsType))
        .value_or(QStringLiteral("videoSeasons"));
}

// A value that is not a list of strings, or is missing, gives way to the packaged list, and then
// to an empty vector.
std::vector<QString> AppConfiguration::showEpisodesType() const {
    const auto key = rawKey(CoreConfigId::ShowEpisodesType);
    if (auto list = stringList(combinedConfig()->rawValue(key)))
        return *list;
    return stringList(m_bundledConfig->rawValue(key)).value_or(std::vector<QString>{});
}

std::optional<std::vector<QString>> AppConfiguration::categoryFilters() const {
    const auto key = rawKey(CoreConfigId::CategoryFilters);
    const Json value = combinedConfig()->rawValue(key);
    if (auto list = stringList(value))
        return list;
    // Null and a wrong type are told apart. Null means that no filters are configured and gives
    // nullopt; a number, for instance, is passed over in favour of the packaged list.
    return value.is_null() ? std::nullopt : stringList(m_bundledConfig->rawValue(key));
}

// The match is exact: "production" selects production, while "Production", another text or a
// missing value ends in autoDetect.
MParticleEnvironment AppConfiguration::mParticleEnvironment() const {
    auto value = combinedValue<QString>(rawKey(CoreConfigId::MParticleEnvironment));
    if (value == QStringLiteral("development"))
        return MParticleEnvironment::development;
    if (value == QStringLiteral("production"))
        return MParticleEnvironment::production;
    return MParticleEnvironment::autoDetect;
}

double AppConfiguration::scheduleMinimumStartTimeDifference() const {
    return double(requiredCombinedValue<qint64>(rawKey(CoreConfigId::ScheduleMinimumStartTimeDifference)));
}

double AppConfiguration::wexaTimeToleranceSeconds() const {
    return double(requiredCombinedValue<qint64>(rawKey(CoreConfigId::WEXATimeToleranceSeconds)));
}

// Picks the whole document to read a structured key from. A null value keeps the combined
// document, so a missing key is left to the caller's own handling and does not bring back the
// packaged value. With json::isArray, an array or null gives the combined document and a string
// gives the packaged one.
ConfigDocument AppConfiguration::layerOfStructure(CoreConfigId key, bool (*isStructure)(const Json&)) const {
    // A newer layer that holds the key as something else is passed over for the packaged document.
    auto combined = combinedConfig();
    const Json value = combined->rawValue(rawKey(key));
    if (value.is_null() || isStructure(value))
        return combined;
    return m_bundledConfig;
}

std::vector<NimbrelKeyConfiguration> AppConfiguration::zrkTestKeys() const {
    return layerOfStructure(CoreConfigId::ZRKTestKeysName, json::isArray)->testKeyEntries();
}

std::optional<QString>
AppConfiguration::showRecommendationCollection(const std::optional<QString>& showId) const {
    return layerOfStructure(CoreConfigId::ShowRecommendationCollections, json::isObject)
        ->showRecommendationCollection(showId);
}

// A dynamic read, so a newly accepted remote document changes the answer without a restart. If no
// value can be read, the balance is 3.
qint64 AppConfiguration::openIDMInitialCreditBalance() const {
    return dynamicValue<qint64>(rawKey(CoreConfigId::OpenIDMInitialCreditBalance)).value_or(3);
}

std::optional<qint64> AppConfiguration::openIDMVersion() const {
    return dynamicValue<qint64>(rawKey(CoreConfigId::OpenIDMVersion));
}

// Remote fetch ---------------------------------------------------------------------------------

double AppConfiguration::referenceSeconds() const {
    // Seconds since the start of 2001 in UTC, with milliseconds as the fraction. A clock at
    // 978307260500 ms since 1970 gives 978307260.5 - 978307200 = 60.5.
    return double(m_clock.now().toMSecsSinceEpoch()) / 1000.0 - double(kReferenceDateOffset);
}

// The last attempt is held in a member and not in the user defaults, so a new instance may fetch
// at once. The comparison is strict: a call exactly kThrottleSeconds after the last attempt is
// still refused.
bool AppConfiguration::isRemoteFetchAllowed() const {
    if (!m_lastRemoteFetchAttemptTimestamp) {
        LOG_VERBOSE("Remote config fetch has not yet occurred");
        return true;
    }
    const double elapsed = referenceSeconds() - *m_lastRemoteFetchAttemptTimestamp;
    LOG_VERBOSE("Last remote config fetch attempt was " + std::to_string(elapsed) + " seconds ago");
    return elapsed > kThrottleSeconds;
}

// Starts a fetch and reports a forced-update record through onComplete, which is queued on each
// path. Throttling, a missing service and a failed fetch all answer with the record taken at the
// start, so the caller hears back in those cases too.
void AppConfiguration::fetchRemote(bool forceConfigUpdate,
                                   std::function<void(std::optional<ForcedUpdateDTO>)> onComplete) {
    const ForcedUpdateDTO current = ForcedUpdateCheck(*this).currentRecord();
    if (!isRemoteFetchAllowed()) {
        LOG_INFO("Not attempting download because of a recent fetch attempt");
        later([onComplete, current] { onComplete(current); });
        return;
    }
    // Set before the service is made, so an attempt that fails also counts towards the throttle.
    m_lastRemoteFetchAttemptTimestamp = referenceSeconds();

    // The service lives until the first of its handlers runs.
    auto holder =
        std::make_shared<std::unique_ptr<AppConfigurationService>>(m_makeService ? m_makeService() : nullptr);
    // A missing factory and a factory that returns null both end here.
    if (!*holder) {
        Log::error(AllErrorDefinitions::appConfigurationError.makeError(
            "Unable to fetch config from the backend", "no configuration service"));
        later([onComplete, current] { onComplete(current); });
        return;
    }
    const QUrl url = appConfigURL();
    LOG_INFO("Fetching remote config (forceConfigUpdate=" + text(forceConfigUpdate) +
             ") from URL: " + mask::url(url));
    // The answer may arrive after this object is gone. The QPointer then reads as null, and the
    // handler completes with the record captured earlier instead of touching the object.
    QPointer<AppConfiguration> self(this);
    AppConfigurationService* service = holder->get();
    service->fetchAppConfiguration(
        url, m_metadata,
        [self, holder, forceConfigUpdate, onComplete, current](ConfigDocument document, QByteArray bytes) {
            if (self)
                self->didLoadRemoteConfigFromService(bytes);
            // The release is queued because this handler is called by the service itself;
            // resetting the holder here would destroy the service while it is still running. The
            // captured holder keeps it alive until then.
            later([holder] { holder->reset(); });
            if (!self) {
                Log::error(AllErrorDefinitions::appConfigurationError.makeError(
                    "AppConfiguration instance was dealloced before refresh completion handler could be "
                    "called"));
                later([onComplete, current] { onComplete(current); });
                return;
            }
            // Runs after didLoadRemoteConfigFromService(), so the dynamic set has been dealt with
            // before the stored document is considered.
            self->onFetched(forceConfigUpdate, std::move(document), bytes, onComplete);
        },
        [holder, onComplete, current](const AppError& error) {
            later([holder] { holder->reset(); });
            Log::error(AllErrorDefinitions::appConfigurationError.makeError(
                "Unable to fetch config from the backend", {}, error));
            later([onComplete, current] { onComplete(current); });
        });
}

// Decides what a fetched document does to the stored one. Whether or not it is saved, onComplete
// receives the record worked out from the fetched document, not from the merged one.
void AppConfiguration::onFetched(bool forceConfigUpdate, ConfigDocument document, const QByteArray&,
                                 const std::function<void(std::optional<ForcedUpdateDTO>)>& onComplete) {
    const auto stamp = document->value<qint64>(CoreConfigId::UpdatedAt);
    LOG_DEBUG("Fetched app config with timestamp:" + (stamp ? std::to_string(*stamp) : std::string("nil")));
    if (shouldSaveNewConfig(*document)) {
        // The documents are listed from newest to packaged. A failed merge is logged and leaves
        // the stored document as it was.
        auto merged =
            AppConfigurationDTO::merged(m_metadata, {document, combinedConfig(), readBundledConfig()});
        if (!merged) {
            Log::error(AllErrorDefinitions::appConfigurationError.makeError(
                "Unable to save fetched app config", {}, merged.error()));
        } else {
            LOG_INFO("Setting newly retrieved remote config to storedConfig.  timestamp: " +
                     std::to_string(stamp.value_or(0)));
            saveStoredConfig(**merged);
            // Without the force flag the snapshot stays, so combined reads go on giving the old
            // values and the saved document is used from the next load. With it, the snapshot is
            // dropped and the next combined read loads what was just saved.
            if (forceConfigUpdate) {
                {
                    std::lock_guard lock(m_mutex);
                    m_cachedSnapshotCombinedConfig.reset();
                }
                // Worked out from the document just saved, by loading it directly rather than
                // through the snapshot.
                m_forcedUpdateDTO = ForcedUpdateCheck(*this).recordOf(*loadStoredOrBundledConfig());
            }
        }
    }
    const ForcedUpdateDTO record = ForcedUpdateCheck(*this).recordOf(*document);
    later([onComplete, record] { onComplete(record); });
}

// Compares the raw bytes with the cached copy first, so an unchanged answer causes neither a write
// nor a change event. Bytes that do not parse are reported and dropped before they can reach the
// cache or the dynamic set.
void AppConfiguration::didLoadRemoteConfigFromService(const QByteArray& data) {
    if (auto entry = m_remoteConfigCache.cacheEntry(); entry && entry->originalJSON == data) {
        LOG_INFO("Remote config from service equal to cached remote config.  No change detected.");
        return;
    }
    auto document =
        AppConfigurationDTO::fromData(m_metadata, std::string_view(data.constData(), size_t(data.size())));
    if (!document) {
        m_errorReporter.report(AllErrorDefinitions::remoteConfigurationValidationError.makeError(
            std::nullopt, "Newly retrieved remote config could not be validated.  Discarding."));
        return;
    }
    applyRemoteConfig(*document, data);
}

// Swaps in a new ConfigSet built from the current one and the new document. Readers that hold the
// old set keep it unchanged.
void AppConfiguration::applyRemoteConfig(ConfigDocument document, const QByteArray& data) {
    SharedConfigSet oldSet;
    SharedConfigSet newSet;
    {
        // Reading the old set and storing its successor share one lock, so two updates cannot both
        // build on the same old set and lose one of them.
        std::lock_guard lock(m_mutex);
        oldSet = m_dynamicConfigSet;
        newSet = std::make_shared<ConfigSet>(*oldSet, std::move(document));
        m_dynamicConfigSet = newSet;
    }
    m_remoteConfigCache.storeRemoteConfig(data, referenceSeconds());
    // Raised after the lock is released, so a handler can read the configuration, which takes
    // m_mutex. By now the new set is in place and the cache has been given the bytes.
    dynamicConfigSetDidChange.raise(DynamicConfigSetChangeEvent{newSet, oldSet});
}

// A document without a timestamp is not saved, and a current one without a timestamp gives way to
// any that has one. Otherwise the fetched stamp must be strictly greater: against a current 200, a
// fetched 200 is not saved and 201 is.
bool AppConfiguration::shouldSaveNewConfig(const AppConfigurationDTO& fetched) const {
    auto fetchedStamp = fetched.value<qint64>(CoreConfigId::UpdatedAt);
    if (!fetchedStamp) {
        LOG_WARNING("WARNING: Not saving fetched app config because it has no 'updated' timestamp");
        return false;
    }
    auto currentStamp = combinedConfig()->value<qint64>(CoreConfigId::UpdatedAt);
    if (!currentStamp) {
        LOG_WARNING("WARNING: Discarding local config because it has no 'updated' timestamp");
        return true;
    }
    return *fetchedStamp > *currentStamp;
}

// The build number is written along with the document because loadStoredOrBundledConfig() uses the
// document only when that number matches the running build.
void AppConfiguration::saveStoredConfig(const AppConfigurationDTO& merged) {
    const std::string bytes = json::dump(merged.jsonObject());
    m_userDefaults.setData(kStoredConfigKey, QByteArray::fromStdString(bytes));
    m_userDefaults.setString(kStoredConfigLastFetchAppVersionKey, Bundle::main().buildNumber());
}

} // namespace ostrel
