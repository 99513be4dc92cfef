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

// The master list of the app's configuration keys, in index order:
// case, raw key (the JSON member name), value type, constraint.
#define OSTREL_CORE_CONFIG_KEYS(X)                                                                           \
    X(UpdatedAt, "updated", Integer, requiredForInit)                                                        \
    X(ActivationURL, "activation_url", Url, required)                                                        \
    X(AppAvailable, "app_available", Bool, required)                                                         \
    X(AppStoreId, "appstore_id", Integer, optional)                                                          \
    X(ComScoreC2Id, "comscore_c2_id", String, optional)                                                      \
    X(VideoServices, "video_services", Url, optional)                                                        \
    X(VornApiUrl, "vorn_api_url", Url, required)                                                             \
    X(VornApiKey, "vorn_api_key", String, optional)                                                          \
    X(AlgoliaApiKey, "algolia_api_key", String, required)                                                    \
    X(AlgoliaAppID, "algolia_app_id", String, required)                                                      \
    X(AlgoliaSearchIndex, "algolia_search_index", String, required)                                          \
    X(ImageBaseUrl, "image_base_url", Url, required)                                                         \
    X(MixpanelToken, "mixpanel_token", String, optional)                                                     \
    X(KochavaAppId, "kochava_app_id", String, optional)                                                      \
    X(ZendeskAppId, "zendesk_app_id", String, optional)                                                      \
    X(ZendeskURL, "zendesk_url", String, optional)                                                           \
    X(ZendeskClientId, "zendesk_client_id", String, optional)                                                \
    X(OmnitureEnabled, "omniture_enabled", Bool, optional)                                                   \
    X(AnswersEnabled, "answers_enabled", Bool, optional)                                                     \
    X(MParticleAppKey, "mparticle_app_key", String, optional)                                                \
    X(MParticleAppId, "mparticle_app_id", String, optional)                                                  \
    X(MParticleEnvironment, "mparticle_environment", String, optional)                                       \
    X(MVPDServiceDomain, "mvpd_service_domain", String, required)                                            \
    X(MVPDServiceEntitlementEndpoint, "mvpd_service_entitlement_endpoint", String, required)                 \
    X(MVPDServiceDetailsEndpoint, "mvpd_service_details_endpoint", String, required)                         \
    X(MVPDServiceBrand, "mvpd_service_brand", String, required)                                              \
    X(MVPDServiceInstance, "mvpd_service_instance", String, required)                                        \
    X(MVPDServicePlatform, "mvpd_service_platform", String, required)                                        \
    X(VideoPageSize, "video_page_size", Integer, required)                                                   \
    X(SearchPageSize, "search_page_size", Integer, required)                                                 \
    X(LiveVideoEnabled, "live_video_enabled", Bool, required)                                                \
    X(LiveVideoShareURL, "live_video_share_url", Url, required)                                              \
    X(PlayerVideoShareUrl, "player_video_share_url", String, optional)                                       \
    X(PlayerVideoShareUrlParameters, "player_video_share_url_parameters", String, optional)                  \
    X(PlayerVideoShareUrlDefault, "player_video_share_url_default", String, optional)                        \
    X(PlayerVideoAutoNextEnabled, "player_video_auto_next_enabled", Bool, optional)                          \
    X(PlayerVideoAutoNextTimeSeconds, "player_video_auto_next_time_seconds", Integer, optional)              \
    X(ShowDetailShareUrl, "show_detail_share_url", String, optional)                                         \
    X(ShowDetailShareUrlParameters, "show_detail_share_url_parameters", String, optional)                    \
    X(TimeStepMinutes, "time_step_minutes", Integer, required)                                               \
    X(TimeStepMinutesSchedule, "time_step_minutes_schedule", Integer, required)                              \
    X(AppConfigURL, "app_config_url", Url, required)                                                         \
    X(MinimumVersionNumber, "min_version_number", String, required)                                          \
    X(ForcedUpdateHeader, "forced_update_header", String, required)                                          \
    X(ForcedUpdateDescription, "forced_update_description", String, required)                                \
    X(ForcedUpdateButtonText, "forced_update_button_text", String, required)                                 \
    X(ForcedUpdateButtonDestination, "forced_update_button_destination", Url, required)                      \
    X(ScheduleDaysPrior, "schedule_days_prior", Integer, required)                                           \
    X(ScheduleDaysAhead, "schedule_days_ahead", Integer, required)                                           \
    X(SchedulePageSize, "schedule_page_size", Integer, required)                                             \
    X(ScheduleDaysPerRequest, "schedule_days_per_request", Integer, required)                                \
    X(LiveHasFullSchedule, "live_has_full_schedule", Bool, optional)                                         \
    X(FallbackStationCallsign, "fallback_station_callsign", String, required)                                \
    X(CacheRefreshTimeSeconds, "cache_refresh_time_seconds", Integer, required)                              \
    X(CacheExpireTimeSeconds, "cache_expire_time_seconds", Integer, required)                                \
    X(FavAndWatchCacheRefreshTimeSeconds, "fav_and_watch_cache_refresh_time_seconds", Integer, required)     \
    X(CachePurgeDelayTimeSeconds, "cache_purge_delay_time_seconds", Integer, required)                       \
    X(MixpanelFlushIntervalSeconds, "mixpanel_flush_interval_seconds", Integer, optional)                    \
    X(FallbackStationTimezone, "fallback_station_timezone", String, required)                                \
    X(ShowSeasonsType, "show_seasons_type", String, optional)                                                \
    X(ShowEpisodesType, "show_episodes_type", Json, optional)                                                \
    X(SearchEpisodesSort, "search_episodes_sort", String, required)                                          \
    X(SearchEpisodesType, "search_episodes_type", String, optional)                                          \
    X(SearchEpisodesOperator, "search_episodes_operator", String, optional)                                  \
    X(SearchClipsSort, "search_clips_sort", String, required)                                                \
    X(SearchClipsType, "search_clips_type", String, required)                                                \
    X(SearchDelayInMilliseconds, "search_delay_in_milliseconds", Integer, optional)                          \
    X(SearchClipsOperator, "search_clips_operator", String, optional)                                        \
    X(ShouldUseMockWEXAServices, "should_use_mock_wexa_services", Bool, optional)                            \
    X(ZRKProductionReleaseKeyName, "zrk_prod_release_key", String, required)                                 \
    X(ZRKProductionReleaseKeyEnvironment, "zrk_prod_release_environment", String, required)                  \
    X(ZRKTestKeysName, "zrk_test_keys", Json, optional)                                                      \
    X(NielsenEnabled, "nielsen_enabled", Bool, optional)                                                     \
    X(WEXAServiceURL, "wexa_url", Url, required)                                                             \
    X(WEXAAPIKey, "wexa_api_key", String, required)                                                          \
    X(WEXASecret, "wexa_secret", String, required)                                                           \
    X(WEXAReffererIPhone, "wexa_referrer_iphone", String, required)                                          \
    X(WEXAReffererIPad, "wexa_referrer_ipad", String, required)                                              \
    X(WEXATimeToleranceSeconds, "wexa_time_tolerance_seconds", Integer, optional)                            \
    X(VornApiRequestor, "vorn_api_requestor", String, required)                                              \
    X(ScheduleMinimumStartTimeDifference, "schedule_minimum_starttime_difference_seconds", Integer,          \
      optional)                                                                                              \
    X(GenericAuthForkImageURL, "generic_authfork_image_url", Url, optional)                                  \
    X(TveAuthWindowsEnabled, "tve_auth_windows_enabled", Bool, optional)                                     \
    X(CategoryFilters, "all_shows_category_filters", Json, optional)                                         \
    X(ThreeEpisodeTrialRetries, "three_episode_trial_retries", Integer, required)                            \
    X(DataStoreCreationRetries, "data_store_creation_retries", Integer, required)                            \
    X(ShowRecommendationCollections, "show_recommendation_collections", Json, optional)                      \
    X(OpenIDMURL, "open_idm_url", String, required)                                                          \
    X(OpenAMURL, "open_am_url", String, required)                                                            \
    X(OpenAMRealm, "open_am_realm", String, required)                                                        \
    X(OpenIGURL, "open_ig_url", String, required)                                                            \
    X(OpenIDMInitialCreditBalance, "open_idm_initial_credit_balance", Integer, optional)                     \
    X(OpenAMClientSecret, "open_am_client_secret", String, optional)                                         \
    X(OpenAMNonce, "open_am_nonce", String, optional)                                                        \
    X(OpenIDMVersion, "open_idm_version", Integer, optional)                                                 \
    X(OpenAMClientId, "open_am_client_id", String, optional)                                                 \
    X(OpenIDMRegistrationCredential, "open_idm_registration_credential", String, optional)                   \
    X(NimbrelAppKey, "nimbrel_app_key", String, optional)                                                    \
    X(NimbrelAppSecret, "nimbrel_app_secret", String, optional)                                              \
    X(SearchServiceURL, "search_service_url", Url, optional)

// The keys that only the phone and tablet app reads. "supportdesk_tracking_enabled" is the
// profile switch: documents have always carried it under that name.
#define OSTREL_APP_CONFIG_KEYS(X)                                                                            \
    X(feedbackEmailAddress, "feedback_email_address", String, required)                                      \
    X(privacyPolicy, "privacy_policy", Url, required)                                                        \
    X(termsConditions, "terms_conditions", Url, required)                                                    \
    X(resetPassword, "open_idm_request_password_url", Url, optional)                                         \
    X(faq, "faq", Url, required)                                                                             \
    X(geo, "geo", Url, optional)                                                                             \
    X(idmEnabled, "supportdesk_tracking_enabled", Bool, required)                                            \
    X(homeRecentEpisodesCollectionName, "home_recent_episodes_collection_name", String, optional)            \
    X(homeRecentClipsCollectionName, "home_recent_clips_collection_name", String, optional)                  \
    X(homeCarouselSlidesCollectionName, "home_carousel_slides_collection_name", String, optional)            \
    X(homeCollectionOfCollectionsName, "home_collection_of_collections_name", String, optional)              \
    X(globalMessageBarEnabled, "global_message_bar_enabled", Bool, optional)                                 \
    X(openIDMSuccessMessageLine1, "open_idm_success_line_1", String, required)                               \
    X(openIDMSuccessMessageLine2, "open_idm_success_line_2", String, optional)                               \
    X(openIDMSuccessMessageLine3, "open_idm_success_line_3", String, optional)                               \
    X(facebookDeclinedErrorTitle, "facebook_declined_error_title", String, required)                         \
    X(facebookDeclinedErrorDescription, "facebook_declined_error_description", String, required)

/// The core configuration keys; the position of a case is the key's index.
enum class CoreConfigId : int {
#define OSTREL_CONFIG_KEY_CASE(name, raw, type, constraint) name,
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
};

constexpr std::size_t kCoreConfigKeyCount = 100;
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

} // namespace ostrel
