#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ostrel {

/// How a configuration value is written in a document and read from it.
enum class ConfigValueType { Integer, String, Bool, Url, Json };

/// Whether a document may lack a key: a document cannot be built without a requiredForInit key;
/// the packaged document and every merged document must carry the required ones.
enum class ConfigConstraint { requiredForInit, required, optional };

/// Secret values are masked wherever a document is logged.
enum class ConfigSecrecy { plain, secret };

// The master list of the app's configuration keys, in index order:
// case, raw key (the JSON member name), value type, constraint, secrecy.
#define OSTREL_CORE_CONFIG_KEYS(X)                                                                           \
    X(UpdatedAt, "updated", Integer, requiredForInit, plain)                                                 \
    X(ActivationURL, "activation_url", Url, required, plain)                                                 \
    X(AppAvailable, "app_available", Bool, required, plain)                                                  \
    X(AppStoreId, "appstore_id", Integer, optional, plain)                                                   \
    X(ComScoreC2Id, "comscore_c2_id", String, optional, plain)                                               \
    X(VideoServices, "video_services", Url, optional, plain)                                                 \
    X(VornApiUrl, "vorn_api_url", Url, required, plain)                                                      \
    X(VornApiKey, "vorn_api_key", String, optional, secret)                                                  \
    X(AlgoliaApiKey, "algolia_api_key", String, required, secret)                                            \
    X(AlgoliaAppID, "algolia_app_id", String, required, plain)                                               \
    X(AlgoliaSearchIndex, "algolia_search_index", String, required, plain)                                   \
    X(ImageBaseUrl, "image_base_url", Url, required, plain)                                                  \
    X(MixpanelToken, "mixpanel_token", String, optional, secret)                                             \
    X(KochavaAppId, "kochava_app_id", String, optional, plain)                                               \
    X(ZendeskAppId, "zendesk_app_id", String, optional, plain)                                               \
    X(ZendeskURL, "zendesk_url", String, optional, plain)                                                    \
    X(ZendeskClientId, "zendesk_client_id", String, optional, plain)                                         \
    X(OmnitureEnabled, "omniture_enabled", Bool, optional, plain)                                            \
    X(AnswersEnabled, "answers_enabled", Bool, optional, plain)                                              \
    X(MParticleAppKey, "mparticle_app_key", String, optional, secret)                                        \
    X(MParticleAppId, "mparticle_app_id", String, optional, plain)                                           \
    X(MParticleEnvironment, "mparticle_environment", String, optional, plain)                                \
    X(MVPDServiceDomain, "mvpd_service_domain", String, required, plain)                                     \
    X(MVPDServiceEntitlementEndpoint, "mvpd_service_entitlement_endpoint", String, required, plain)          \
    X(MVPDServiceDetailsEndpoint, "mvpd_service_details_endpoint", String, required, plain)                  \
    X(MVPDServiceBrand, "mvpd_service_brand", String, required, plain)                                       \
    X(MVPDServiceInstance, "mvpd_service_instance", String, required, plain)                                 \
    X(MVPDServicePlatform, "mvpd_service_platform", String, required, plain)                                 \
    X(VideoPageSize, "video_page_size", Integer, required, plain)                                            \
    X(SearchPageSize, "search_page_size", Integer, required, plain)                                          \
    X(LiveVideoEnabled, "live_video_enabled", Bool, required, plain)                                         \
    X(LiveVideoShareURL, "live_video_share_url", Url, required, plain)                                       \
    X(PlayerVideoShareUrl, "player_video_share_url", String, optional, plain)                                \
    X(PlayerVideoShareUrlParameters, "player_video_share_url_parameters", String, optional, plain)           \
    X(PlayerVideoShareUrlDefault, "player_video_share_url_default", String, optional, plain)                 \
    X(PlayerVideoAutoNextEnabled, "player_video_auto_next_enabled", Bool, optional, plain)                   \
    X(PlayerVideoAutoNextTimeSeconds, "player_video_auto_next_time_seconds", Integer, optional, plain)       \
    X(ShowDetailShareUrl, "show_detail_share_url", String, optional, plain)                                  \
    X(ShowDetailShareUrlParameters, "show_detail_share_url_parameters", String, optional, plain)             \
    X(TimeStepMinutes, "time_step_minutes", Integer, required, plain)                                        \
    X(TimeStepMinutesSchedule, "time_step_minutes_schedule", Integer, required, plain)                       \
    X(AppConfigURL, "app_config_url", Url, required, plain)                                                  \
    X(MinimumVersionNumber, "min_version_number", String, required, plain)                                   \
    X(ForcedUpdateHeader, "forced_update_header", String, required, plain)                                   \
    X(ForcedUpdateDescription, "forced_update_description", String, required, plain)                         \
    X(ForcedUpdateButtonText, "forced_update_button_text", String, required, plain)                          \
    X(ForcedUpdateButtonDestination, "forced_update_button_destination", Url, required, plain)               \
    X(ScheduleDaysPrior, "schedule_days_prior", Integer, required, plain)                                    \
    X(ScheduleDaysAhead, "schedule_days_ahead", Integer, required, plain)                                    \
    X(SchedulePageSize, "schedule_page_size", Integer, required, plain)                                      \
    X(ScheduleDaysPerRequest, "schedule_days_per_request", Integer, required, plain)                         \
    X(LiveHasFullSchedule, "live_has_full_schedule", Bool, optional, plain)                                  \
    X(FallbackStationCallsign, "fallback_station_callsign", String, required, plain)                         \
    X(CacheRefreshTimeSeconds, "cache_refresh_time_seconds", Integer, required, plain)                       \
    X(CacheExpireTimeSeconds, "cache_expire_time_seconds", Integer, required, plain)                         \
    X(FavAndWatchCacheRefreshTimeSeconds, "fav_and_watch_cache_refresh_time_seconds", Integer, required,     \
      plain)                                                                                                 \
    X(CachePurgeDelayTimeSeconds, "cache_purge_delay_time_seconds", Integer, required, plain)                \
    X(MixpanelFlushIntervalSeconds, "mixpanel_flush_interval_seconds", Integer, optional, plain)             \
    X(FallbackStationTimezone, "fallback_station_timezone", String, required, plain)                         \
    X(ShowSeasonsType, "show_seasons_type", String, optional, plain)                                         \
    X(ShowEpisodesType, "show_episodes_type", Json, optional, plain)                                         \
    X(SearchEpisodesSort, "search_episodes_sort", String, required, plain)                                   \
    X(SearchEpisodesType, "search_episodes_type", String, optional, plain)                                   \
    X(SearchEpisodesOperator, "search_episodes_operator", String, optional, plain)                           \
    X(SearchClipsSort, "search_clips_sort", String, required, plain)                                         \
    X(SearchClipsType, "search_clips_type", String, required, plain)                                         \
    X(SearchDelayInMilliseconds, "search_delay_in_milliseconds", Integer, optional, plain)                   \
    X(SearchClipsOperator, "search_clips_operator", String, optional, plain)                                 \
    X(ShouldUseMockWEXAServices, "should_use_mock_wexa_services", Bool, optional, plain)                     \
    X(ZRKProductionReleaseKeyName, "zrk_prod_release_key", String, required, secret)                         \
    X(ZRKProductionReleaseKeyEnvironment, "zrk_prod_release_environment", String, required, plain)           \
    X(ZRKTestKeysName, "zrk_test_keys", Json, optional, secret)                                              \
    X(NielsenEnabled, "nielsen_enabled", Bool, optional, plain)                                              \
    X(WEXAServiceURL, "wexa_url", Url, required, plain)                                                      \
    X(WEXAAPIKey, "wexa_api_key", String, required, secret)                                                  \
    X(WEXASecret, "wexa_secret", String, required, secret)                                                   \
    X(WEXAReffererIPhone, "wexa_referrer_iphone", String, required, plain)                                   \
    X(WEXAReffererIPad, "wexa_referrer_ipad", String, required, plain)                                       \
    X(WEXATimeToleranceSeconds, "wexa_time_tolerance_seconds", Integer, optional, plain)                     \
    X(VornApiRequestor, "vorn_api_requestor", String, required, plain)                                       \
    X(ScheduleMinimumStartTimeDifference, "schedule_minimum_starttime_difference_seconds", Integer,          \
      optional, plain)                                                                                       \
    X(GenericAuthForkImageURL, "generic_authfork_image_url", Url, optional, plain)                           \
    X(TveAuthWindowsEnabled, "tve_auth_windows_enabled", Bool, optional, plain)                              \
    X(CategoryFilters, "all_shows_category_filters", Json, optional, plain)                                  \
    X(ThreeEpisodeTrialRetries, "three_episode_trial_retries", Integer, required, plain)                     \
    X(DataStoreCreationRetries, "data_store_creation_retries", Integer, required, plain)                     \
    X(ShowRecommendationCollections, "show_recommendation_collections", Json, optional, plain)               \
    X(OpenIDMURL, "open_idm_url", String, required, plain)                                                   \
    X(OpenAMURL, "open_am_url", String, required, plain)                                                     \
    X(OpenAMRealm, "open_am_realm", String, required, plain)                                                 \
    X(OpenIGURL, "open_ig_url", String, required, plain)                                                     \
    X(OpenIDMInitialCreditBalance, "open_idm_initial_credit_balance", Integer, optional, plain)              \
    X(OpenAMClientSecret, "open_am_client_secret", String, optional, secret)                                 \
    X(OpenAMNonce, "open_am_nonce", String, optional, secret)                                                \
    X(OpenIDMVersion, "open_idm_version", Integer, optional, plain)                                          \
    X(OpenAMClientId, "open_am_client_id", String, optional, plain)

// The keys that only the phone and tablet app reads. "supportdesk_tracking_enabled" is the
// profile switch: documents have always carried it under that name.
#define OSTREL_APP_CONFIG_KEYS(X)                                                                            \
    X(feedbackEmailAddress, "feedback_email_address", String, required, plain)                               \
    X(privacyPolicy, "privacy_policy", Url, required, plain)                                                 \
    X(termsConditions, "terms_conditions", Url, required, plain)                                             \
    X(resetPassword, "open_idm_request_password_url", Url, optional, plain)                                  \
    X(faq, "faq", Url, required, plain)                                                                      \
    X(geo, "geo", Url, optional, plain)                                                                      \
    X(idmEnabled, "supportdesk_tracking_enabled", Bool, required, plain)                                     \
    X(homeRecentEpisodesCollectionName, "home_recent_episodes_collection_name", String, optional, plain)     \
    X(homeRecentClipsCollectionName, "home_recent_clips_collection_name", String, optional, plain)           \
    X(homeCarouselSlidesCollectionName, "home_carousel_slides_collection_name", String, optional, plain)     \
    X(homeCollectionOfCollectionsName, "home_collection_of_collections_name", String, optional, plain)       \
    X(globalMessageBarEnabled, "global_message_bar_enabled", Bool, optional, plain)                          \
    X(openIDMSuccessMessageLine1, "open_idm_success_line_1", String, required, plain)                        \
    X(openIDMSuccessMessageLine2, "open_idm_success_line_2", String, optional, plain)                        \
    X(openIDMSuccessMessageLine3, "open_idm_success_line_3", String, optional, plain)                        \
    X(facebookDeclinedErrorTitle, "facebook_declined_error_title", String, required, plain)                  \
    X(facebookDeclinedErrorDescription, "facebook_declined_error_description", String, required, plain)

/// The core configuration keys; the position of a case is the key's index.
enum class CoreConfigId : int {
#define OSTREL_CONFIG_KEY_CASE(name, raw, type, constraint, secrecy) name,
    OSTREL_CORE_CONFIG_KEYS(OSTREL_CONFIG_KEY_CASE)
};

/// The keys of the phone and tablet app, on top of the core ones.
enum class AppConfigId : int { OSTREL_APP_CONFIG_KEYS(OSTREL_CONFIG_KEY_CASE) };
#undef OSTREL_CONFIG_KEY_CASE

/// Everything the table says about one key.
struct ConfigKeyInfo {
    std::string_view rawKey;
    ConfigValueType type;
    ConfigConstraint constraint;
    ConfigSecrecy secrecy;
};

constexpr std::size_t kCoreConfigKeyCount = 96;
constexpr std::size_t kAppConfigKeyCount = 17;

const ConfigKeyInfo& configKeyInfo(CoreConfigId key);
const ConfigKeyInfo& configKeyInfo(AppConfigId key);
std::string_view rawKey(CoreConfigId key);
std::string_view rawKey(AppConfigId key);
constexpr int configKeyIndex(CoreConfigId key) {
    return static_cast<int>(key);
}

/// Exact, case-sensitive match of a raw key; anything else is none.
std::optional<CoreConfigId> coreConfigIdFromRawKey(std::string_view raw);
std::optional<AppConfigId> appConfigIdFromRawKey(std::string_view raw);

/// The display name used in messages: "Integer", "String", "Bool", "URL", "JSON".
std::string_view configValueTypeName(ConfigValueType type);
std::optional<ConfigValueType> configValueTypeFromName(std::string_view name);

/// Whether the raw key names a secret, token, key or nonce of any table.
bool isSecretConfigKey(std::string_view raw);

} // namespace ostrel
