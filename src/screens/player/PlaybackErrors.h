#pragma once

#include "nimbrel/NimbrelError.h"

#include <optional>
#include <string>

namespace ostrel {

struct NimbrelEventInfo;
struct PlatformError;

/// The playback error category. The first nine raw values are the library's analytics F-codes.
#define OSTREL_PLAYER_ERROR_TYPES(X)                                                                         \
    X(Authorization, "F1")                                                                                   \
    X(ParentalControl, "F2")                                                                                 \
    X(Homezip, "F3")                                                                                         \
    X(Geolocation, "F4")                                                                                     \
    X(Embargo, "F5")                                                                                         \
    X(Retrans, "F6")                                                                                         \
    X(Channel, "F7")                                                                                         \
    X(Backend, "F8")                                                                                         \
    X(NetworkConnection, "F9")                                                                               \
    X(HomezipWarning, "F11")                                                                                 \
    X(LocationServices, "LocationServices")                                                                  \
    X(CellularData, "CellularData")                                                                          \
    X(HTTPError, "HTTPError")                                                                                \
    X(Unknown, "Unknown")

#define OSTREL_ENUM_NAME(name, raw) name,
enum class PlayerErrorType { OSTREL_PLAYER_ERROR_TYPES(OSTREL_ENUM_NAME) };
#undef OSTREL_ENUM_NAME

/// Exact, case-sensitive.
std::optional<PlayerErrorType> playerErrorTypeFromRaw(const std::string& raw);
const char* playerErrorTypeRaw(PlayerErrorType type);
const char* playerErrorTypeName(PlayerErrorType type);

/// The player component's failure type, as the library passes it on in `sourceErrorCode`.
enum class VideoPlaybackErrorType {
    AuthorizationAuthN,
    AuthorizationAuthZ,
    ParentalControl,
    Homezip,
    Geolocation,
    Embargo,
    Retrans,
    Channel,
    BufferingError,
    Unknown
};
std::optional<VideoPlaybackErrorType> videoPlaybackErrorTypeFromRaw(const std::string& raw);
PlayerErrorType playerErrorTypeOf(VideoPlaybackErrorType type);

/// Content-load error kinds, written into logs and analytics as they stand.
inline constexpr const char* kContentLoadVideoFailure = "ZRContentLoadVideoFailure";
inline constexpr const char* kContentLoadHTTPError = "ZRContentLoadHTTPError";
inline constexpr const char* kContentLoadAuthZTokenFailure = "ZRContentLoadStatusAuthZTokenFailure";
inline constexpr const char* kContentLoadStatusFailure = "ZRContentLoadStatusFailure";
inline constexpr const char* kContentLoadTVEEntitlementError = "ZRContentLoadStatusTVEEntitlementError";

/// One failure of a playback attempt in one shape, whatever reported it.
struct VideoErrorInformation {
    PlayerErrorType errorType = PlayerErrorType::Unknown;
    std::optional<std::string> zrkErrorCode;
    std::string zrkErrorType;
    std::optional<std::string> fCode;
    std::optional<std::string> errorSubCode;
    std::optional<std::string> errorMessage;
    std::optional<std::string> errorTypeDescription;
    /// The TV provider the failure was reported for, when one was known.
    std::optional<std::string> mvpdID;
    /// The library's own error, when it gave one.
    std::optional<NimbrelError> source;
    /// Set only for a player closed before its video started.
    std::optional<double> closedBeforeVideoPlayedDuration;
    std::optional<double> closedBeforeVideoPlayedResumeTime;

    static VideoErrorInformation from(const NimbrelError& error);
    static VideoErrorInformation from(const PlatformError& error);
    /// A failed content load as the library reports it: the first error object it carries, or an
    /// unknown failure when it carries none.
    static VideoErrorInformation fromContentLoad(const std::optional<NimbrelEventInfo>& info);
    /// A failure for which the library supplied no error object.
    static VideoErrorInformation unknown(PlayerErrorType type, std::string zrkErrorType, std::string message,
                                         std::optional<std::string> zrkErrorCode = std::nullopt);
};

/// What the app reads off a library error.
namespace nimbrel_error {
/// Missing, empty, "null" and "(null)" read as absent.
std::optional<std::string> present(const std::optional<std::string>& text);
bool isHTTPError(const NimbrelError& e);
bool isVideoError(const NimbrelError& e);
bool isTVEEntitlementError(const NimbrelError& e);
bool isAuthenticationError(const NimbrelError& e);
std::string zrkErrorType(const NimbrelError& e);
VideoPlaybackErrorType videoPlaybackErrorType(const NimbrelError& e);
PlayerErrorType category(const NimbrelError& e);
std::optional<std::string> errorMessage(const NimbrelError& e);
/// A text entry of the error's context dictionary, absent-filtered.
std::optional<std::string> contextEntry(const NimbrelError& e, const char* key);
std::optional<std::string> internetConnected(const NimbrelError& e);
std::optional<std::string> videoTitle(const NimbrelError& e);
} // namespace nimbrel_error

/// The string-table key of the alert a category shows, or none for categories that only log.
std::optional<std::string> playbackErrorAlertKey(PlayerErrorType type);

} // namespace ostrel
