#pragma once

#include <optional>
#include <string_view>

namespace ostrel {

/// The closed list of failure kinds, grouped by area in hundreds.
/// One table: the enumeration, the names and the integer parser follow from it.
#define OSTREL_ERROR_CODES(X)                                                                                \
    X(unrouteableURL, 100)                                                                                   \
    X(unableToParseHostFromUniversalLinkURL, 101)                                                            \
    X(routerDispatchFailure, 102)                                                                            \
    X(unsupportedURLScheme, 103)                                                                             \
    X(routerBridgingFailure, 104)                                                                            \
    X(serviceAPIError, 200)                                                                                  \
    X(serviceJSONParseError, 201)                                                                            \
    X(serviceNoData, 202)                                                                                    \
    X(serviceOther, 203)                                                                                     \
    X(wexaServiceError, 204)                                                                                 \
    X(algoliaServiceError, 205)                                                                              \
    X(idmServiceError, 206)                                                                                  \
    X(bouncerServiceError, 207)                                                                              \
    X(mParticleServiceError, 208)                                                                            \
    X(videoPlaybackError, 300)                                                                               \
    X(showNotAllowedInAppError, 301)                                                                         \
    X(affiliateLoadError, 302)                                                                               \
    X(affiliateLogoLoadError, 303)                                                                           \
    X(dynamicLeadError, 304)                                                                                 \
    X(closedBeforeVideoPlayedError, 305)                                                                     \
    X(appConfigurationError, 400)                                                                            \
    X(themeConfigurationError, 401)                                                                          \
    X(remoteConfigurationValidationError, 402)                                                               \
    X(bundledConfigurationError, 403)                                                                        \
    X(dataModelError, 500)                                                                                   \
    X(missingWatchDataError, 501)                                                                            \
    X(mvpdError, 600)                                                                                        \
    X(pushNotificationError, 700)                                                                            \
    X(threeEpisodeTrialError, 800)                                                                           \
    X(applicationDebugError, 900)                                                                            \
    X(adPodDuplicated, 901)                                                                                  \
    X(adInstanceIndexOutOfRange, 902)                                                                        \
    X(adPodMissingNumberofAds, 903)                                                                          \
    X(mvpdIdMissing, 904)                                                                                    \
    X(coreSpotlightSubscriptionFailure, 905)                                                                 \
    X(incorrectPlayerPlaybackState, 906)                                                                     \
    X(incorrectPlayerViewState, 907)                                                                         \
    X(incorrectEndCardRecommendation, 908)                                                                   \
    X(unknownUserIDError, 1000)

enum class ErrorCode : int {
#define OSTREL_ERROR_CODE_CASE(name, value) name = value,
    OSTREL_ERROR_CODES(OSTREL_ERROR_CODE_CASE)
#undef OSTREL_ERROR_CODE_CASE
};

/// The case name, exactly as in the table ("adPodMissingNumberofAds").
std::string_view errorCodeName(ErrorCode code);
/// The code whose raw value is `value`, or none.
std::optional<ErrorCode> errorCodeFromInt(int value);
constexpr int rawValue(ErrorCode code) {
    return static_cast<int>(code);
}

} // namespace ostrel
