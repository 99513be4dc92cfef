#pragma once

#include "foundation/AppError.h"
#include "nimbrel/NimbrelJson.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ostrel {

/// The library's rich failure: a type, a text code, the analytics F-code, the underlying cause and a
/// context dictionary ("Context", "NetworkStatus", "CurrentSingalStrength", "UserLocation", ...).
/// Built once by its issuer and never changed afterwards.
struct NimbrelError {
    int signalStrength = 0;
    std::int64_t errorType = 0;
    std::optional<std::string> errorCode;
    Json message = Json::object();
    std::optional<std::string> omnitureCode;
    std::optional<std::string> sourceErrorCode;
    std::optional<std::string> sourceErrorDescription;

    /// The general form; every text may be absent.
    static NimbrelError make(std::int64_t type, std::optional<std::string> errorCode,
                             std::optional<std::string> description, std::optional<std::string> mvpdID,
                             std::optional<std::string> maxRating, std::optional<std::string> omnitureCode,
                             std::optional<std::string> sourceErrorCode,
                             std::optional<std::string> sourceErrorDescription,
                             std::optional<std::string> location, std::optional<std::string> videoTitle,
                             std::optional<std::string> contentType);
    /// A failure the player component reported; `playerCode` is its numeric type ("-202").
    static NimbrelError playerFailure(const std::string& playerCode,
                                      std::optional<std::string> sourceErrorDescription,
                                      std::optional<std::string> mvpdID, std::optional<std::string> maxRating,
                                      std::optional<std::string> location,
                                      std::optional<std::string> videoTitle,
                                      std::optional<std::string> eventId, bool loadingFreeVideo);
    static NimbrelError withResponseBody(std::int64_t type, std::optional<std::string> errorCode,
                                         std::optional<std::string> description,
                                         std::optional<std::string> omnitureCode, const Json* responseBody);
    /// An entitlement refusal: the service's "user" answer with "mvpdId", "assetId", "title",
    /// "contentType" and "location" added by the caller.
    static NimbrelError fromUserInfo(const Json& info);
    /// An HTTP failure of one of the HTTP types (`nimbrel_error_type::isHttp`); `code` is the domain
    /// code `nimbrel_code::kHttpFailure`, or `kUnknown`.
    static NimbrelError http(std::uint64_t code, std::int64_t type, std::string sourceDescription,
                             std::int64_t sourceCode);

    /// Whether a refusal code is one the app reports (300, 301, 304, 305, 311, 321, 345, 346, 354).
    static bool shouldReportError(const Json& answer);

    std::string nimbrelContextString() const;
    std::string nimbrelErrorString() const;
    /// The "Description" context entry, or the error code when there is none.
    std::string summary() const;

    /// Reachability and signal readings used in every context block; replaceable for tests.
    static void setNetworkStatusProvider(std::function<bool()> provider);
    static bool currentNetworkStatus();
};

/// The kinds of a NimbrelError (its `errorType`). The first thirteen are named under "Context".
namespace nimbrel_error_type {
inline constexpr std::int64_t kGenericAuthentication = 0;
inline constexpr std::int64_t kInternalAuthentication = 1;
inline constexpr std::int64_t kUserNotAuthenticated = 2;
inline constexpr std::int64_t kMultipleAuthenticationRequests = 3;
inline constexpr std::int64_t kUserNotAuthorized = 4;
inline constexpr std::int64_t kVideoLoad = 5;
inline constexpr std::int64_t kHttpLoadConfiguration = 6;
inline constexpr std::int64_t kHttpVodRetrans = 7;
inline constexpr std::int64_t kHttpRuvCheck = 8;
inline constexpr std::int64_t kHttpValidateAuthorization = 9;
inline constexpr std::int64_t kHttpPlatformEntries = 10;
inline constexpr std::int64_t kHttpRatingsImage = 11;
inline constexpr std::int64_t kTveEntitlement = 12;
/// No provider was chosen at the sign-in check, or the single sign-on was refused permission.
inline constexpr std::int64_t kProviderNotSelected = 13;
inline constexpr std::int64_t kSingleSignOnDenied = 14;

/// Whether a type is one of a failed HTTP request's.
constexpr bool isHttp(std::int64_t type) {
    return type >= kHttpLoadConfiguration && type <= kHttpRatingsImage;
}
} // namespace nimbrel_error_type

/// The name an error type puts under "Context"; empty for types without one.
std::string nimbrelErrorTypeName(std::int64_t type);

/// The library's numbered plain failures; each number is the index of its fixed text.
namespace nimbrel_code {
inline constexpr std::uint64_t kUnknown = 0;
inline constexpr std::uint64_t kNotAvailable = 1;
inline constexpr std::uint64_t kInvalidKeys = 2;
inline constexpr std::uint64_t kNoConfiguration = 3;
inline constexpr std::uint64_t kConfigurationInvalid = 4;
inline constexpr std::uint64_t kModuleInitialisation = 5;
inline constexpr std::uint64_t kUnsupportedPlayerModule = 6;
inline constexpr std::uint64_t kUnsupportedMetadataModule = 7;
inline constexpr std::uint64_t kUnsupportedContentRulesModule = 8;
inline constexpr std::uint64_t kContentNotAvailable = 9;
inline constexpr std::uint64_t kContentLoadFailure = 10;
inline constexpr std::uint64_t kLocationServicesOff = 11;
inline constexpr std::uint64_t kModuleConfigurationMalformed = 12;
inline constexpr std::uint64_t kConfigurationServerError = 13;
inline constexpr std::uint64_t kModuleRequestFailed = 14;
inline constexpr std::uint64_t kModuleResponseInvalid = 15;
inline constexpr std::uint64_t kConfigurationAlreadyLoaded = 16;
inline constexpr std::uint64_t kNotAuthorizedInArea = 17;
inline constexpr std::uint64_t kUnsupportedFunctionality = 18;
inline constexpr std::uint64_t kNoNetwork = 19;
inline constexpr std::uint64_t kNoServiceZip = 20;
inline constexpr std::uint64_t kMediaTokenInvalid = 21;
inline constexpr std::uint64_t kNoMediaToken = 22;
inline constexpr std::uint64_t kNoRequestor = 23;
inline constexpr std::uint64_t kNoGuid = 24;
inline constexpr std::uint64_t kNoTitle = 25;
inline constexpr std::uint64_t kNoRating = 26;
inline constexpr std::uint64_t kNotAuthorized = 27;
inline constexpr std::uint64_t kNoLiveMetadata = 28;
inline constexpr std::uint64_t kNoMetadataUrl = 29;
inline constexpr std::uint64_t kNotEntitled = 30;
inline constexpr std::uint64_t kNoUserServiceZip = 31;
inline constexpr std::uint64_t kNoLocation = 32;
inline constexpr std::uint64_t kNotAuthenticated = 33;
inline constexpr std::uint64_t kNoRetransUrl = 34;
inline constexpr std::uint64_t kNoRetransCheck = 35;
inline constexpr std::uint64_t kNoPlayerView = 36;
inline constexpr std::uint64_t kHttpFailure = 37;
inline constexpr std::uint64_t kNoExternalPlaybackPermission = 38;
inline constexpr std::uint64_t kNoDistributionFlag = 39;
inline constexpr std::uint64_t kDistributionFlagNotText = 40;
inline constexpr std::uint64_t kDistributionFlagUnknown = 41;
inline constexpr std::uint64_t kNoDistributionPartnerFlag = 42;
inline constexpr std::uint64_t kDistributionPartnerFlagNotText = 43;
} // namespace nimbrel_code

/// The error domain of plain failures, and its numbered texts.
inline constexpr const char* kNimbrelErrorDomain = "NimbrelErrorDomain";
/// ZRErrorText: the fixed text of a code 0 to 43, or none.
std::optional<std::string> nimbrelErrorText(std::uint64_t code);
/// ZRError: a domain error of that code, its text as localized description (none outside 0 to 43).
PlatformError nimbrelDomainError(std::uint64_t code);

} // namespace ostrel
