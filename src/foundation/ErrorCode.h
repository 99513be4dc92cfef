/*
 * Holds the failure kinds as rows of a name, an integer and a summary, inside a macro that applies
 * another macro, X, to each row. Code that needs something from the table defines its own X with
 * three parameters, passes it in and undefines it afterwards, as the enumeration does here.
 * rawValue turns a code into its integer and errorCodeFromInt goes back, giving none for a number
 * without a row, such as 105. Names and integers must both be unique: a repeated integer would
 * give the switch in errorCodeFromInt two equal case labels, which does not compile.
 */
#pragma once

#include <optional>
#include <string_view>

namespace ostrel {

/// The closed list of failure kinds, grouped by area in hundreds.
/// One table: the enumeration, the names, the integer parser and the catalogue of
/// definitions (ErrorDefinitions.h) follow from it. Summaries end up in logs and crash reports.
#define OSTREL_ERROR_CODES(X)                                                                                \
    X(unrouteableURL, 100, "Link is not valid")                                                              \
    X(unableToParseHostFromUniversalLinkURL, 101, "Unable to parse hostname from universal link URL")        \
    X(routerDispatchFailure, 102, "Route end point returned an error")                                       \
    X(unsupportedURLScheme, 103, "URL scheme not recognized by router")                                      \
    X(routerBridgingFailure, 104, "Route bridge to LinkRouter generated an error")                           \
    X(serviceAPIError, 200, "API Connector Error")                                                           \
    X(serviceJSONParseError, 201, "JSON Parsing Error")                                                      \
    X(serviceNoData, 202, "No Data Received Error")                                                          \
    X(serviceOther, 203, "Unknown Error")                                                                    \
    X(wexaServiceError, 204, "WEXA Service error")                                                           \
    X(algoliaServiceError, 205, "Algolia error")                                                             \
    X(idmServiceError, 206, "IDM error")                                                                     \
    X(bouncerServiceError, 207, "Bouncer error")                                                             \
    X(mParticleServiceError, 208, "mParticle error")                                                         \
    X(videoPlaybackError, 300, "Video playback error")                                                       \
    X(showNotAllowedInAppError, 301, "The show is not allowed to be displayed in the app")                   \
    X(affiliateLoadError, 302, "Affiliate load error")                                                       \
    X(affiliateLogoLoadError, 303, "Affiliate logo load error")                                              \
    X(dynamicLeadError, 304, "Dynamic lead error")                                                           \
    X(closedBeforeVideoPlayedError, 305, "Closed before video played error")                                 \
    X(appConfigurationError, 400, "App Configuration error")                                                 \
    X(themeConfigurationError, 401, "Theme Configuration error")                                             \
    X(remoteConfigurationValidationError, 402, "Remote configuration validation error")                      \
    X(bundledConfigurationError, 403, "Bundled configuration error")                                         \
    X(dataModelError, 500, "Data Model error")                                                               \
    X(missingWatchDataError, 501, "Missing Watch Data")                                                      \
    X(mvpdError, 600, "MVPD error")                                                                          \
    X(pushNotificationError, 700, "Push Notification error")                                                 \
    X(threeEpisodeTrialError, 800, "Three Episode Trial Error")                                              \
    X(applicationDebugError, 900, "Application Debug Error")                                                 \
    X(adPodDuplicated, 901, "Ad Pod Duplicated")                                                             \
    X(adInstanceIndexOutOfRange, 902, "Ad Instance Index Out of Range")                                      \
    X(adPodMissingNumberofAds, 903, "Ad Pod Missing Number of Ads")                                          \
    X(mvpdIdMissing, 904, "MVPD ID Missing")                                                                 \
    X(coreSpotlightSubscriptionFailure, 905, "Core Spotlight Subscription Failure")                          \
    X(incorrectPlayerPlaybackState, 906, "Incorrect Player Playback State")                                  \
    X(incorrectPlayerViewState, 907, "Incorrect Player View State")                                          \
    X(incorrectEndCardRecommendation, 908, "Incorrect End Card Recommendation")                              \
    X(unknownUserIDError, 1000, "Could not determine userID for current user")

// The values come from the table and not from the position of a row, so rows can be added or moved
// without renumbering others; 200 directly follows 104. With int as the fixed underlying type,
// casting an arbitrary int to ErrorCode is well defined even when no row has that value, so a
// number from outside should go through errorCodeFromInt, which checks it. Zero is not in the
// table, so a value-initialised ErrorCode{} is none of the listed codes.
enum class ErrorCode : int {
// The row for unrouteableURL becomes "unrouteableURL = 100,". The summary is dropped, but the
// parameter has to stay because the rows pass three arguments. The comma after the last row is
// allowed in an enumeration.
#define OSTREL_ERROR_CODE_CASE(name, value, summary) name = value, // NOLINT(bugprone-macro-parentheses)
    OSTREL_ERROR_CODES(OSTREL_ERROR_CODE_CASE)
#undef OSTREL_ERROR_CODE_CASE
};

/// The case name, exactly as in the table ("adPodMissingNumberofAds").
std::string_view errorCodeName(ErrorCode code);
/// The code whose raw value is `value`, or none.
std::optional<ErrorCode> errorCodeFromInt(int value);
// A scoped enumeration does not convert to int by itself, hence the cast. For a code in the table,
// errorCodeFromInt(rawValue(code)) gives the same code back: mvpdError becomes 600 and 600 becomes
// mvpdError.
constexpr int rawValue(ErrorCode code) {
    return static_cast<int>(code);
}

} // namespace ostrel
