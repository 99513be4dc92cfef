/*
 * Turns a playback failure into one payload, sends it through the tracker's playback events and
 * then, unless told otherwise, passes the error to the app. The kind of VideoErrorInformation
 * decides where the codes and the description come from: the library's error, an unknown error or
 * a plain one. Codes and library fields that have no value are filled with a placeholder, so their
 * keys are present for each kind. The helpers before the class read the library's loosely typed
 * message and report anything unusable as absent.
 */
#include "analytics/VideoErrorReporter.h"

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"
#include "foundation/ErrorCode.h"
#include "foundation/Log.h"

#include <nlohmann/json.hpp>

#include <QUrl>

namespace ostrel::analytics {

using namespace support;

namespace {

/// A library code as analytics takes it: absent when empty or spelled as null.
std::optional<std::string> code(const std::optional<std::string>& value) {
    // The comparison is exact, so "NULL" or a blank would pass as a real code. Only the library's
    // codes go through this filter.
    if (!value || value->empty() || *value == "null" || *value == "(null)")
        return std::nullopt;
    return value;
}

std::optional<std::string> entry(const NimbrelError& error, const char* name) {
    if (!error.message.is_object() || !error.message.contains(name))
        return std::nullopt;
    // The checks above must come first: reading a missing key from a const JSON object is
    // undefined behaviour.
    const Json& value = error.message[name];
    if (value.is_string())
        return value.get<std::string>();
    // dump() gives 3 as "3" and true as "true". Strings are handled before this because dump()
    // would put quotes around them; null, arrays and objects count as absent.
    if (value.is_number() || value.is_boolean())
        return value.dump();
    return std::nullopt;
}

/// The library's entry for a payload key.
std::optional<std::string> libraryValue(const NimbrelError& error, LibraryMessageProperty property) {
    switch (property) {
    case LibraryMessageProperty::ConnectedToInternet:
        // The payload key differs from the library's entry name. Any status other than this exact
        // text becomes "false", while a missing status stays absent and does not claim the device
        // was offline.
        if (auto status = entry(error, "NetworkStatus"))
            return std::string(*status == "Connected to Internet" ? "true" : "false");
        return std::nullopt;
    case LibraryMessageProperty::VideoTitle:
        // The title arrives percent-encoded, so "A%20B" is reported as "A B".
        if (auto title = entry(error, "VideoTitle"))
            return QUrl::fromPercentEncoding(QByteArray::fromStdString(*title)).toStdString();
        return std::nullopt;
    default:
        // The remaining keys double as the library's entry names. The temporary string supplies a
        // terminated pointer and lives until the call returns.
        return entry(error, std::string(rawValue(property)).c_str());
    }
}

// Both branches of reportPlaybackError walk this list, so a key added here appears in the payload
// for library errors and for others.
constexpr LibraryMessageProperty kLibraryKeys[] = {
    LibraryMessageProperty::ConnectedToInternet, LibraryMessageProperty::CurrentSingalStrength,
    LibraryMessageProperty::UserLocation,        LibraryMessageProperty::ContentType,
    LibraryMessageProperty::VideoTitle,          LibraryMessageProperty::MvpdID,
    LibraryMessageProperty::MaxRating,           LibraryMessageProperty::Context};

} // namespace

VideoErrorReporter::VideoErrorReporter(AnalyticsTracker& tracker,
                                       std::function<void(const AppError&)> reportToApp)
    : m_tracker(tracker)
    , m_reportToApp(std::move(reportToApp)) {}

void VideoErrorReporter::reportPlaybackError(const AppError& error,
                                             const std::optional<AnalyticsVideo>& video,
                                             const VideoErrorInformation& information, PlayModeOrigin origin,
                                             const std::optional<std::string>& homeCallSign,
                                             const std::optional<AnalyticsStation>& station,
                                             bool mixpanelOnly) {
    // The fallback description, used when the error information brings no text of its own.
    const QString composed = QStringLiteral("Error=") + wire(errorCodeName(error.definition().code)) +
                             QStringLiteral(", ") + QString::fromStdString(error.details());
    Properties payload{{key(PlayerViewProperty::ErrorDescription), composed}};
    if (video)
        payload.insert(key(PlayerViewProperty::Video), QVariant::fromValue(*video));

    // These stay unset if the information holds none of the three kinds, and orNotSet then
    // supplies the placeholder for each.
    std::optional<std::string> errorCode, fCode, subCode;
    if (const auto* library = std::get_if<NimbrelError>(&information)) {
        errorCode = code(library->errorCode);
        fCode = code(library->omnitureCode);
        subCode = code(library->sourceErrorCode);
    } else if (const auto* unknown = std::get_if<UnknownVideoError>(&information)) {
        errorCode = unknown->errorCode;
        fCode = std::string(rawValue(MixpanelValue::NotProvided));
        subCode = std::string(kNotSet);
    } else if (const auto* plain = std::get_if<PlainVideoError>(&information)) {
        errorCode = plain->errorCode;
        fCode = plain->fCode;
        subCode = plain->errorSubCode;
    }
    payload.insert(key(PlayerViewProperty::ErrorCode), orNotSet(errorCode));
    payload.insert(key(PlayerViewProperty::FCode), orNotSet(fCode));
    payload.insert(key(PlayerViewProperty::ErrorSubCode), orNotSet(subCode));
    payload.insert(key(PlayerViewProperty::HomeCallSign), orNotSet(homeCallSign));

    if (const auto* library = std::get_if<NimbrelError>(&information)) {
        // A failure here costs only the library's description: the composed one is already in the
        // payload, and the library keys below are still added.
        try {
            payload.insert(key(PlayerViewProperty::ErrorDescription),
                           library->sourceErrorDescription ? text(*library->sourceErrorDescription)
                                                           : composed);
        } catch (const std::exception& e) {
            LOG_ERROR(std::string("NimbrelError: failed to get errorMessage. ") + e.what());
        }
        for (LibraryMessageProperty property : kLibraryKeys)
            payload.insert(wire(rawValue(property)), orNotSet(libraryValue(*library, property)));
    } else {
        std::optional<std::string> message;
        if (const auto* unknown = std::get_if<UnknownVideoError>(&information)) {
            message = unknown->message;
            // The resume time is sent only along with this duration, and counts as 0.0 when it is
            // unknown.
            if (unknown->closedBeforeVideoPlayedDuration) {
                payload.insert(key(PlayerViewProperty::ResumeTime),
                               unknown->closedBeforeVideoPlayedResumeTime.value_or(0.0));
                payload.insert(key(PlayerViewProperty::ClosedBeforeVideoPlayedDuration),
                               *unknown->closedBeforeVideoPlayedDuration);
            }
        } else if (const auto* plain = std::get_if<PlainVideoError>(&information)) {
            message = plain->message;
        }
        payload.insert(key(PlayerViewProperty::ErrorDescription), message ? text(*message) : composed);
        for (LibraryMessageProperty property : kLibraryKeys)
            payload.insert(wire(rawValue(property)), wire(kNotSet));
    }
    // Station and video are left out of the payload when absent, unlike the codes, which get a
    // placeholder.
    if (station)
        payload.insert(key(PlayerViewProperty::LocalAffiliateDTO), QVariant::fromValue(*station));

    Encodables encodables;
    if (video)
        encodables.push_back(video->attributes(m_tracker.nowSeconds()));
    encodables.push_back(mixpanelAttributes(origin));
    if (station)
        encodables.push_back(station->attributes);
    m_tracker.playback().trackVideoError(encodables, payload);
    // The analytics event has already been sent by now; mixpanelOnly holds back only the app's
    // callback, which may also be empty.
    if (!mixpanelOnly && m_reportToApp)
        m_reportToApp(error);
}

} // namespace ostrel::analytics
