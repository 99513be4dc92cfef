/*
 * Turns failures from different reporters into one VideoErrorInformation: library errors, platform
 * errors, content-load events and failures that come with no error object. A library error passes
 * through the nimbrel_error helpers, which test its type, strip placeholder texts and look codes
 * up in the two constant tables. The resulting category then selects an alert key, or none.
 * Nothing here keeps state between calls, so the functions can be called in any order; the order
 * of the checks inside them is what decides the result.
 */
#include "screens/player/PlaybackErrors.h"

#include "nimbrel/NimbrelEvents.h"

#include "foundation/AppError.h"
#include "foundation/Log.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QUrl>

#include <cctype>
#include <utility>

namespace ostrel {

namespace {

struct ErrorTypeRow {
    PlayerErrorType type;
    const char* name;
    const char* raw;
};
// Expands the same list that declares PlayerErrorType, so row i always describes enumerator i. For
// example, X(Geolocation, "F4") becomes {PlayerErrorType::Geolocation, "Geolocation", "F4"} at
// index 3.
#define OSTREL_ROW(name, raw) {PlayerErrorType::name, #name, raw},
constexpr ErrorTypeRow kErrorTypes[] = {OSTREL_PLAYER_ERROR_TYPES(OSTREL_ROW)};
#undef OSTREL_ROW

// Searched by text, so the order of rows is free, but each text has to match the player
// component's string exactly. "0" is a listed value in its own right and maps to Unknown.
constexpr std::pair<VideoPlaybackErrorType, const char*> kVideoTypes[] = {
    {VideoPlaybackErrorType::AuthorizationAuthN, "ANV_VIDEO_LOAD_FAIL_TYPE_ADOBEPASS_AUTHN"},
    {VideoPlaybackErrorType::AuthorizationAuthZ, "ANV_VIDEO_LOAD_FAIL_TYPE_ADOBEPASS_AUTHZ"},
    {VideoPlaybackErrorType::ParentalControl, "ANV_VIDEO_LOAD_FAIL_TYPE_ADOBEPASS_PARENTAL"},
    {VideoPlaybackErrorType::Homezip, "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_HOMEZIP_RESTRICTION"},
    {VideoPlaybackErrorType::Geolocation, "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_GEOZIP_RESTRICTION"},
    {VideoPlaybackErrorType::Embargo, "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_DEVICE_RESTRICTION"},
    {VideoPlaybackErrorType::Retrans, "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_MVPD_RESTRICTION"},
    {VideoPlaybackErrorType::Channel, "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_CHANNEL_RESTRICTION"},
    {VideoPlaybackErrorType::BufferingError, "ANV_VIDEO_LOAD_FAIL_TYPE_NETWORK_FAILURE"},
    {VideoPlaybackErrorType::Unknown, "0"},
};

// Placeholder texts for fields that a failure without a library error cannot fill. Library errors
// leave such fields absent instead.
constexpr const char* kNotSet = "Not Set";
constexpr const char* kNotProvided = "Not Provided";

} // namespace

// Text without a row gives no value rather than Unknown, so the caller chooses the fallback. "F3"
// gives Homezip; "f3" and "F10" give nothing.
std::optional<PlayerErrorType> playerErrorTypeFromRaw(const std::string& raw) {
    for (const auto& row : kErrorTypes)
        if (raw == row.raw)
            return row.type;
    return std::nullopt;
}

// Indexes the table directly by enumerator value. That holds only while the enum has no explicit
// values and both come from the one list; the argument must be a declared enumerator, since there
// is no range check.
const char* playerErrorTypeRaw(PlayerErrorType type) {
    return kErrorTypes[static_cast<int>(type)].raw;
}
const char* playerErrorTypeName(PlayerErrorType type) {
    return kErrorTypes[static_cast<int>(type)].name;
}

// The text "0" returns Unknown as a found value, while unlisted text returns nullopt.
std::optional<VideoPlaybackErrorType> videoPlaybackErrorTypeFromRaw(const std::string& raw) {
    for (const auto& [type, text] : kVideoTypes)
        if (raw == text)
            return type;
    return std::nullopt;
}

// Both authorization failures collapse into one category, and a buffering failure counts as a lost
// network connection. There is no default label, so a compiler that checks enum switches can point
// out an enumerator added without a case.
PlayerErrorType playerErrorTypeOf(VideoPlaybackErrorType type) {
    switch (type) {
    case VideoPlaybackErrorType::AuthorizationAuthN:
    case VideoPlaybackErrorType::AuthorizationAuthZ:
        return PlayerErrorType::Authorization;
    case VideoPlaybackErrorType::ParentalControl:
        return PlayerErrorType::ParentalControl;
    case VideoPlaybackErrorType::Homezip:
        return PlayerErrorType::Homezip;
    case VideoPlaybackErrorType::Geolocation:
        return PlayerErrorType::Geolocation;
    case VideoPlaybackErrorType::Embargo:
        return PlayerErrorType::Embargo;
    case VideoPlaybackErrorType::Retrans:
        return PlayerErrorType::Retrans;
    case VideoPlaybackErrorType::Channel:
        return PlayerErrorType::Channel;
    case VideoPlaybackErrorType::BufferingError:
        return PlayerErrorType::NetworkConnection;
    case VideoPlaybackErrorType::Unknown:
        break;
    }
    return PlayerErrorType::Unknown;
}

namespace nimbrel_error {

// The comparison is exact: "NULL" or a single space still counts as text and is returned
// unchanged.
std::optional<std::string> present(const std::optional<std::string>& text) {
    if (!text || text->empty() || *text == "null" || *text == "(null)")
        return std::nullopt;
    return text;
}

bool isHTTPError(const NimbrelError& e) {
    return nimbrel_error_type::isHttp(e.errorType);
}
bool isVideoError(const NimbrelError& e) {
    return e.errorType == nimbrel_error_type::kVideoLoad;
}
bool isTVEEntitlementError(const NimbrelError& e) {
    return e.errorType == nimbrel_error_type::kTveEntitlement;
}
bool isAuthenticationError(const NimbrelError& e) {
    using namespace nimbrel_error_type;
    return e.errorType == kGenericAuthentication || e.errorType == kInternalAuthentication ||
           e.errorType == kMultipleAuthenticationRequests || e.errorType == kUserNotAuthorized;
}

// The first matching check wins, and an error that matches none is reported as a general status
// failure, so the result is never empty.
std::string zrkErrorType(const NimbrelError& e) {
    if (isVideoError(e))
        return kContentLoadVideoFailure;
    if (isHTTPError(e))
        return kContentLoadHTTPError;
    if (isAuthenticationError(e))
        return kContentLoadAuthZTokenFailure;
    if (isTVEEntitlementError(e))
        return kContentLoadTVEEntitlementError;
    return kContentLoadStatusFailure;
}

// Gives Unknown for three different cases: no usable code, an error that is not a video load
// error, and a code missing from the table. Callers cannot tell them apart from the result.
VideoPlaybackErrorType videoPlaybackErrorType(const NimbrelError& e) {
    const auto description = present(e.sourceErrorCode);
    if (!description || !isVideoError(e))
        return VideoPlaybackErrorType::Unknown;
    return videoPlaybackErrorTypeFromRaw(*description).value_or(VideoPlaybackErrorType::Unknown);
}

// An HTTP error is settled by its type alone, and a video error by the player component's code in
// sourceErrorCode. Only the remaining errors are classified by omnitureCode: "F4" gives
// Geolocation, "F10" gives Unknown.
PlayerErrorType category(const NimbrelError& e) {
    if (isHTTPError(e))
        return PlayerErrorType::HTTPError;
    if (isVideoError(e))
        return playerErrorTypeOf(videoPlaybackErrorType(e));
    if (!e.omnitureCode)
        return PlayerErrorType::Unknown;
    // The code needs no placeholder filtering first, because "null" or an empty string matches no
    // row and ends as Unknown anyway.
    return playerErrorTypeFromRaw(*e.omnitureCode).value_or(PlayerErrorType::Unknown);
}

std::optional<std::string> contextEntry(const NimbrelError& e, const char* key) {
    if (!e.message.is_object())
        return std::nullopt;
    const auto it = e.message.find(key);
    // A number, boolean or nested object under the key reads as absent; asking the JSON value for
    // a string would throw on those.
    if (it == e.message.end() || !it->is_string())
        return std::nullopt;
    return present(it->get<std::string>());
}

std::optional<std::string> errorMessage(const NimbrelError& e) {
    try {
        if (e.sourceErrorDescription)
            return e.sourceErrorDescription;
        if (auto description = contextEntry(e, "Description"))
            return description;
        // Names at least the kind of failure when there is no description, for example
        // "ZRContentLoadHTTPError, no additional information provided".
        return zrkErrorType(e) + ", no additional information provided";
    } catch (const std::exception& ex) {
        // An exception costs only the message: it is logged, and the caller can still fill in the
        // rest of the failure.
        LOG_ERROR(std::string("NimbrelError: failed to get errorMessage. ") + ex.what());
        return std::nullopt;
    }
}

// Has three outcomes: absent when no status was recorded, "true" for the one exact text, and
// "false" for every other status.
std::optional<std::string> internetConnected(const NimbrelError& e) {
    const auto status = contextEntry(e, "NetworkStatus");
    if (!status)
        return std::nullopt;
    return std::string(*status == "Connected to Internet" ? "true" : "false");
}

// Validates every percent escape before decoding. "50%25 Off" becomes "50% Off", while "100%"
// yields nothing because no two hex digits follow the sign.
std::optional<std::string> videoTitle(const NimbrelError& e) {
    const auto title = contextEntry(e, "VideoTitle");
    if (!title)
        return std::nullopt;
    // A broken escape makes the whole title unreadable rather than half decoded.
    for (size_t i = 0; i < title->size(); ++i) {
        if ((*title)[i] != '%')
            continue;
        // The length test comes first so that the two look-ahead reads stay inside the string. The
        // casts are needed because isxdigit is undefined for negative char values, which bytes of
        // UTF-8 text can be.
        if (i + 2 >= title->size() || !std::isxdigit(static_cast<unsigned char>((*title)[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>((*title)[i + 2])))
            return std::nullopt;
    }
    // Decoding works on bytes, so a character spread over several escapes is put together again:
    // "%C3%A9" becomes one accented letter in UTF-8.
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(*title)).toStdString();
}

} // namespace nimbrel_error

VideoErrorInformation VideoErrorInformation::from(const NimbrelError& error) {
    using namespace nimbrel_error;
    VideoErrorInformation info;
    info.errorType = category(error);
    info.zrkErrorCode = present(error.errorCode);
    // The qualification is required: inside this member function the plain name would find the
    // data member zrkErrorType, not the helper. The same goes for errorMessage below.
    info.zrkErrorType = nimbrel_error::zrkErrorType(error);
    info.fCode = present(error.omnitureCode);
    info.errorSubCode = present(error.sourceErrorCode);
    info.errorMessage = nimbrel_error::errorMessage(error);
    // The description repeats the sub code, already cleared of placeholders, so both are present
    // or absent together.
    info.errorTypeDescription = info.errorSubCode;
    info.mvpdID = contextEntry(error, "MvpdID");
    info.source = error;
    return info;
}

// A platform error carries no category, so errorType keeps its default Unknown, and mvpdID and
// source stay empty.
VideoErrorInformation VideoErrorInformation::from(const PlatformError& error) {
    VideoErrorInformation info;
    info.zrkErrorCode = kNotSet;
    info.zrkErrorType = kContentLoadStatusFailure;
    info.fCode = kNotProvided;
    info.errorSubCode = std::to_string(error.code);
    info.errorMessage =
        error.localizedDescription.empty()
            ? std::string("ZRK Content Load Status Failure, no additional information provided")
            : error.localizedDescription;
    info.errorTypeDescription = kNotSet;
    return info;
}

// The order of the checks matters when an event carries several errors: with both
// authorizationError and httpError set, the authorization error is reported. An event without
// errors ends the same way as no event at all.
VideoErrorInformation VideoErrorInformation::fromContentLoad(const std::optional<NimbrelEventInfo>& info) {
    if (info) {
        if (info->error)
            return from(*info->error);
        if (info->tveEntitlementError)
            return from(*info->tveEntitlementError);
        if (info->authorizationError)
            return from(*info->authorizationError);
        if (info->httpError)
            return from(*info->httpError);
        if (info->domainError)
            return from(*info->domainError);
    }
    return unknown(PlayerErrorType::Unknown, kContentLoadStatusFailure,
                   "ZRK Content Load Status Failure, no error");
}

// The strings are taken by value and moved into the result. An omitted zrkErrorCode stays absent
// rather than becoming "Not Set".
VideoErrorInformation VideoErrorInformation::unknown(PlayerErrorType type, std::string zrkErrorType,
                                                     std::string message,
                                                     std::optional<std::string> zrkErrorCode) {
    VideoErrorInformation info;
    info.errorType = type;
    info.zrkErrorCode = std::move(zrkErrorCode);
    info.zrkErrorType = std::move(zrkErrorType);
    info.fCode = kNotProvided;
    info.errorSubCode = kNotSet;
    info.errorMessage = std::move(message);
    info.errorTypeDescription = kNotSet;
    return info;
}

// The returned strings are lookup keys, including the Geolocation one that reads like a sentence,
// so rewording one here breaks its match with the string table. Authorization, ParentalControl,
// Embargo, Channel, Backend and NetworkConnection fall to the default and have no alert.
std::optional<std::string> playbackErrorAlertKey(PlayerErrorType type) {
    switch (type) {
    case PlayerErrorType::Homezip:
    case PlayerErrorType::HomezipWarning:
        return "Video-Player-Alert-Provider-Not-Authorized-Error";
    case PlayerErrorType::Geolocation:
        return "Sorry, the live stream is not available in your current location.";
    case PlayerErrorType::Retrans:
        return "Video-Player-Alert-Discontinued-Device-Error";
    case PlayerErrorType::LocationServices:
        return "Video-Player-Alert-Location-Services-Request";
    case PlayerErrorType::CellularData:
        return "CellularPlayback-Error-Alert-Text";
    case PlayerErrorType::HTTPError:
    case PlayerErrorType::Unknown:
        return "Video-Player-Alert-Generic-Error-Message";
    default:
        return std::nullopt;
    }
}

} // namespace ostrel
