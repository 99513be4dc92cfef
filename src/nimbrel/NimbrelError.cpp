#include "nimbrel/NimbrelError.h"

#include <nlohmann/json.hpp>

#include <QNetworkInformation>

#include <array>

namespace ostrel {

namespace {

constexpr std::array<const char*, 13> kTypeNames = {
    "Generic Authentication Error",  "Internal Authentication Error",
    "User Not Authentication Error", "Multiple Authentication Requests Error",
    "User Not Authorized Error",     "Anvato Video Load Error",
    "HTTP Load Configuration Error", "HTTP VOD Retrans Error",
    "HTTP RUV Check Error",          "HTTP Validate AuthZ Error",
    "HTTP Platform Entries Error",   "HTTP Ratings Image Downnload Error",
    "TVE Entitlement Error"};
static_assert(kTypeNames.size() == nimbrel_error_type::kTveEntitlement + 1);

constexpr std::array<const char*, 44> kDomainTexts = {
    "Unknown Error",
    "Feature is not implemented or not available for this configuration",
    "Provided Application Key / Secret Key is invalid",
    "Configuration is not loaded",
    "Configuration is invalid or corrupted",
    "Module Initialization Failure",
    "Invalid or unsupported Player Module",
    "Invalid or unsupported Metadata Module",
    "Invalid or unsupported Content Rules Module",
    "Requested content is not available for this configuration",
    "Requested content load failure",
    "Location services should be enabled on device and for application in order to access requested content",
    "Module configuration is malformed or contains inacceptable values",
    "Cannot retrieve configuration. Configuration server error",
    "Module request to its Service has failed",
    "Module Service response contains invalid data",
    "Configuration is already loaded",
    "Stream is not authorized for playback in this area",
    "Module does not support requested functionality",
    "No Network Connection",
    "ServiceZip should be provided before attempting content playback",
    "MediaToken is either expired or invalid",
    "No media token was provided",
    "No Requestor ID found",
    "No Guid found for curent event",
    "No Show Title found for the event",
    "No Rating found for the AssetID",
    "User Not Authorized Error",
    "Unable to get live Metadata",
    "Metadata Url is not present in config",
    "User is not TVE entitled to view this stream",
    "User service zip is not available",
    "Device location is not available",
    "User is not Authenticated",
    "ReTrans Url is not available",
    "Unable to return ReTrans check",
    "Player view is not available",
    "HTTP Failure",
    "Permissions have not been granted for this type of external VOD playback",
    "Content distribution flag not found in config",
    "Content distribution flag from config is not a string",
    "Content distribution flag doesn't equal 'on-domain' or 'off-domain'",
    "Content distribution partner flag not found in config",
    "Content distribution partner flag from config is not a string"};

std::function<bool()>& networkStatusProvider() {
    static std::function<bool()> provider;
    return provider;
}

/// NetworkStatus and CurrentSingalStrength. The cellular signal cannot be read here: 0.
Json contextBlock(int& signalStrength) {
    Json m = Json::object();
    m["NetworkStatus"] =
        NimbrelError::currentNetworkStatus() ? "Connected to Internet" : "Not connected to Internet";
    signalStrength = 0;
    m["CurrentSingalStrength"] = std::to_string(signalStrength);
    return m;
}

std::optional<std::string> codeText(const Json& info, const char* key) {
    auto it = info.find(key);
    if (it == info.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<std::int64_t>());
    if (it->is_number())
        return it->dump();
    return std::nullopt;
}

std::optional<std::string> refusalCode(const Json& info) {
    if (!info.is_object())
        return std::nullopt;
    if (info.contains("not_authorized_code"))
        return codeText(info, "not_authorized_code");
    return codeText(info, "code");
}

std::string orNull(const std::optional<std::string>& s) {
    return s.value_or("(null)");
}

} // namespace

std::string nimbrelErrorTypeName(std::int64_t type) {
    return type >= 0 && type < static_cast<std::int64_t>(kTypeNames.size()) ? kTypeNames[type] : "";
}

std::optional<std::string> nimbrelErrorText(std::uint64_t code) {
    if (code >= kDomainTexts.size())
        return std::nullopt;
    return kDomainTexts[code];
}

PlatformError nimbrelDomainError(std::uint64_t code) {
    PlatformError e;
    e.domain = kNimbrelErrorDomain;
    e.code = static_cast<long long>(code);
    if (auto text = nimbrelErrorText(code)) {
        e.localizedDescription = *text;
        e.userInfo["NSLocalizedDescription"] = *text;
    }
    return e;
}

void NimbrelError::setNetworkStatusProvider(std::function<bool()> provider) {
    networkStatusProvider() = std::move(provider);
}

bool NimbrelError::currentNetworkStatus() {
    if (networkStatusProvider())
        return networkStatusProvider()();
    static const bool loaded =
        QNetworkInformation::instance() ||
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    auto* info = loaded ? QNetworkInformation::instance() : nullptr;
    // Without a reachability backend the state is unknown, which counts as not connected.
    return info && info->reachability() == QNetworkInformation::Reachability::Online;
}

NimbrelError NimbrelError::make(std::int64_t type, std::optional<std::string> errorCode,
                                std::optional<std::string> description, std::optional<std::string> mvpdID,
                                std::optional<std::string> maxRating, std::optional<std::string> omnitureCode,
                                std::optional<std::string> sourceErrorCode,
                                std::optional<std::string> sourceErrorDescription,
                                std::optional<std::string> location, std::optional<std::string> videoTitle,
                                std::optional<std::string> contentType) {
    NimbrelError e;
    e.errorType = type;
    Json m = contextBlock(e.signalStrength);
    m["Context"] = nimbrelErrorTypeName(type);
    if (location)
        m["UserLocation"] = *location;
    m["ContentType"] = contentType.value_or("");
    m["VideoTitle"] = videoTitle.value_or("");
    m["Description"] = description.value_or("");
    if (mvpdID && !mvpdID->empty()) {
        m["MvpdID"] = *mvpdID;
        m["MaxRating"] = maxRating.value_or("");
    }
    e.errorCode = std::move(errorCode);
    e.message = std::move(m);
    e.omnitureCode = std::move(omnitureCode);
    e.sourceErrorCode = std::move(sourceErrorCode);
    e.sourceErrorDescription = std::move(sourceErrorDescription);
    return e;
}

NimbrelError
NimbrelError::playerFailure(const std::string& playerCode, std::optional<std::string> sourceErrorDescription,
                            std::optional<std::string> mvpdID, std::optional<std::string> maxRating,
                            std::optional<std::string> location, std::optional<std::string> videoTitle,
                            std::optional<std::string> eventId, bool loadingFreeVideo) {
    struct Row {
        const char* code;
        const char* category;
        const char* omniture;
    };
    static constexpr Row rows[] = {
        {"-101", "ANV_VIDEO_LOAD_FAIL_TYPE_ADOBEPASS_AUTHN", "F1"},
        {"-102", "ANV_VIDEO_LOAD_FAIL_TYPE_ADOBEPASS_AUTHZ", "F1"},
        {"-103", "ANV_VIDEO_LOAD_FAIL_TYPE_ADOBEPASS_PARENTAL", "F2"},
        {"-201", "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_HOMEZIP_RESTRICTION", "F3"},
        {"-202", "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_GEOZIP_RESTRICTION", "F4"},
        {"-203", "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_MVPD_RESTRICTION", "F6"},
        {"-204", "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_CHANNEL_RESTRICTION", "F7"},
        {"-205", "ANV_VIDEO_LOAD_FAIL_TYPE_ANVATO_DEVICE_RESTRICTION", "F5"},
        {"-999", "ANV_VIDEO_LOAD_FAIL_TYPE_NETWORK_FAILURE", "F9"},
    };
    NimbrelError e;
    Json m = contextBlock(e.signalStrength);
    if (location)
        m["UserLocation"] = *location;
    m["ContentType"] = eventId && *eventId == "#LIVE" ? "Live" : "VOD";
    m["VideoTitle"] = videoTitle.value_or("");
    if (mvpdID && !mvpdID->empty()) {
        m["MvpdID"] = *mvpdID;
        m["MaxRating"] = maxRating.value_or("");
    }
    e.errorType = 5;
    e.errorCode = "S-" + playerCode;
    e.message = std::move(m);
    e.sourceErrorDescription = std::move(sourceErrorDescription);
    e.sourceErrorCode = "ANV_VIDEO_LOAD_FAIL_TYPE_DEVELOPER";
    e.omnitureCode = "F8";
    for (const Row& r : rows)
        if (playerCode == r.code) {
            e.sourceErrorCode = r.category;
            e.omnitureCode = r.omniture;
        }
    if (loadingFreeVideo && playerCode != "-999")
        e.omnitureCode = "";
    return e;
}

NimbrelError NimbrelError::withResponseBody(std::int64_t type, std::optional<std::string> errorCode,
                                            std::optional<std::string> description,
                                            std::optional<std::string> omnitureCode,
                                            const Json* responseBody) {
    std::string body =
        responseBody ? (responseBody->is_string() ? responseBody->get<std::string>() : responseBody->dump())
                     : "(null)";
    return make(type, std::move(errorCode), std::move(description), std::nullopt, std::nullopt,
                std::move(omnitureCode), "", body, std::nullopt, std::nullopt, std::nullopt);
}

NimbrelError NimbrelError::fromUserInfo(const Json& info) {
    struct Row {
        const char* code;
        std::int64_t type;
        const char* omniture;
        const char* text;
    };
    // Tested in this order; the soft hyphens in 353 and 355 are part of the texts.
    static const Row rows[] = {
        {"300", 12, "F3", "No service zip code specified"},
        {"304", 12, "F3", "No service zip code specified"},
        {"301", 12, "F3", "GDT does not contain data for the specified service zip code"},
        {"311", 12, "F3", "GDT does not contain data for the specified service zip code"},
        {"345", 12, "F4", "User's MVPD is in mvpd blacklist (stremaing rights)"},
        {"305", 12, "F4", "GDT does not contain data for the specified geo zip code"},
        {"321", 12, "F4", "GDT does not contain data for the specified geo zip code"},
        {"346", 12, "F4", "Channel does not have tve streaming rights (stremaing rights)"},
        {"351", 16, "F6", "The service station does not have retrans rights (retrans)"},
        {"353", 16, "F6",
         "Channel subject to mvpd\u00ADblacklist for retrans rules but User's MVPD is not known (retrans)"},
        {"354", 16, "F6", "User's MVPD {$mvpd} is in mvpd blacklist for retrans rule (retrans)"},
        {"355", 16, "F6",
         "Channel subject to to mvpd\u00ADwhitelist for retrans rules but User's MVPD is not known "
         "(retrans)"},
        {"356", 16, "F6", "Channel does not have retrans rights (retrans)"},
    };
    NimbrelError e;
    e.sourceErrorCode = refusalCode(info);
    e.errorCode = "C-107";
    e.errorType = 12;
    for (const Row& r : rows)
        if (e.sourceErrorCode && *e.sourceErrorCode == r.code) {
            e.errorType = r.type;
            e.omnitureCode = r.omniture;
            e.sourceErrorDescription = r.text;
            break;
        }
    Json body = Json::object();
    const Json& in = info.is_object() ? info : Json::object();
    if (in.contains("not_authorized_reason"))
        body["not_authorized_reason"] = in["not_authorized_reason"];
    if (in.contains("not_authorized_reasons"))
        body["not_authorized_reasons"] = in["not_authorized_reasons"];
    Json m = contextBlock(e.signalStrength);
    if (in.contains("location"))
        m["UserLocation"] = in["location"];
    auto text = [&](const char* key) { return in.contains(key) && in[key].is_string() ? in[key] : Json(""); };
    m["ContentType"] = text("contentType");
    m["VideoTitle"] = text("title");
    m["AssetID"] = text("assetId");
    m["ResponseBody"] = body;
    if (in.contains("mvpdId") && in["mvpdId"].is_string() && !in["mvpdId"].get<std::string>().empty())
        m["MvpdID"] = in["mvpdId"];
    e.message = std::move(m);
    return e;
}

NimbrelError NimbrelError::http(std::uint64_t code, std::int64_t type, std::string sourceDescription,
                                std::int64_t sourceCode) {
    return make(type, std::to_string(code), "HTTP Connection Error", std::nullopt, std::nullopt, std::nullopt,
                std::to_string(static_cast<std::int32_t>(sourceCode)), std::move(sourceDescription),
                std::nullopt, std::nullopt, std::nullopt);
}

bool NimbrelError::shouldReportError(const Json& answer) {
    static const char* reported[] = {"354", "300", "304", "305", "321", "345", "346", "301", "311"};
    const std::string code = refusalCode(answer).value_or("");
    for (const char* r : reported)
        if (code == r)
            return true;
    return false;
}

std::string NimbrelError::nimbrelContextString() const {
    switch (errorType) {
    case 6:
        return "NimbrelHTTPErrorContextLoadConfiguration";
    case 7:
        return "NimbrelHTTPErrorContextPerformVODRetrans";
    case 8:
        return "NimbrelHTTPErrorContextPerformRUV";
    case 9:
        return "NimbrelHTTPErrorContextValidateAuthZ";
    case 10:
        return "NimbrelHTTPErrorContextPlatformEntries";
    case 11:
        return "NimbrelHTTPErrorContextRatingsImageDownload";
    default:
        return "";
    }
}

std::string NimbrelError::nimbrelErrorString() const {
    return "ErrorCode = " + orNull(errorCode) + "\nErrorDescription = " + message.dump() +
           "\nSourceErrorCode = " + orNull(sourceErrorCode) +
           "\nSourceErrorDescription = " + orNull(sourceErrorDescription) +
           "\nOmnitureCode = " + orNull(omnitureCode);
}

std::string NimbrelError::summary() const {
    if (message.is_object() && message.contains("Description") && message["Description"].is_string() &&
        !message["Description"].get<std::string>().empty())
        return message["Description"].get<std::string>();
    return errorCode.value_or("");
}

} // namespace ostrel
