/*
 * Turns a playback failure into log lines and at most one alert, whose button closes the player
 * with the error's type. Both kinds of failure are logged first, even when an alert is already up.
 * Content-load failures then either take their category's alert or ask the provider for wording,
 * which may arrive later; other failures go straight to the category's alert. Both paths end in
 * show, where the shown and asking flags keep a second alert from appearing.
 */
#include "screens/player/PlayerErrorAlerts.h"

#include "foundation/Log.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

#include <nlohmann/json.hpp>

namespace ostrel {

namespace {

// A value as the library's own error lines print it: marked when present, nil when absent.
std::string printed(const std::optional<std::string>& value) {
    return value ? "Optional(\"" + *value + "\")" : std::string("nil");
}

// Only a JSON object counts as present: {"a":1} prints as Optional({"a":1}), while null, an array
// or a plain value prints as nil.
std::string printed(const Json& dictionary) {
    return dictionary.is_object() ? "Optional(" + dictionary.dump() + ")" : std::string("nil");
}

/// The restrictions of the viewer's home area, location and provider have words of their own;
/// every other content-load failure, a stream that broke off among them, is the provider's table's
/// to word, or its defaults', so that the viewer is told and the player closes.
bool goesToTheCategoryAlert(PlayerErrorType type) {
    return type == PlayerErrorType::Homezip || type == PlayerErrorType::Geolocation ||
           type == PlayerErrorType::Retrans;
}

} // namespace

Alert cellularPlaybackAlert(std::function<void()> openSetting) {
    // Tested before the move below, since a moved-from std::function can no longer be relied on to
    // tell whether it held a target.
    const bool somewhereToGo = bool(openSetting);
    Alert alert = playbackNotAllowedAlert(std::move(openSetting));
    // Relies on the setting's button being the last action of the alert; a change of that order
    // would drop the wrong button here.
    if (!somewhereToGo)
        alert.actions.pop_back();
    return alert;
}

PlayerErrorAlerts::PlayerErrorAlerts(Parts parts)
    : m_parts(std::move(parts)) {}

std::vector<std::string> PlayerErrorAlerts::logLines(const VideoErrorInformation& info) const {
    const std::string callSign = m_parts.homeCallSign ? m_parts.homeCallSign().value_or("") : "";
    std::vector<std::string> lines{
        "NimbrelError: ErrorCode=" + info.zrkErrorCode.value_or("") +
        ", ErrorSubCode=" + info.errorSubCode.value_or("") + ", ZRKErrorType=" + info.zrkErrorType +
        ", ErrorMessage=" + info.errorMessage.value_or("") + ", Home Call Sign=" + callSign + ", " +
        (m_parts.playbackInfo ? m_parts.playbackInfo() : std::string())};
    // The second line exists only when the failure carries a source error. Missing values print as
    // nil here, whereas the first line leaves them empty.
    if (const auto& error = info.source)
        lines.push_back("NimbrelError: Video Playback Error: errorCode=" + printed(error->errorCode) +
                        ", omnitureCode=" + printed(error->omnitureCode) + " sourceErrorCode=" +
                        printed(error->sourceErrorCode) + " message=" + printed(error->message) + " ");
    return lines;
}

void PlayerErrorAlerts::log(const VideoErrorInformation& info) {
    m_logged = true;
    for (const std::string& line : logLines(info))
        LOG_DEBUG(line);
}

void PlayerErrorAlerts::contentLoadFailed(const VideoErrorInformation& info) {
    log(info);
    if (goesToTheCategoryAlert(info.errorType)) {
        displayPlaybackErrorAlert(info.errorType);
        return;
    }
    // Keeps a repeated failure from asking the provider again while an answer is pending or an
    // alert is up.
    if (m_shown || m_asking)
        return;
    const ErrorWording defaults{Strings::text(QStringLiteral("Video-Player-Generic-MVPD-Error-Title")),
                                Strings::text(QStringLiteral("Video-Player-Generic-MVPD-Error-Message"))};
    const PlayerErrorType type = info.errorType;
    if (!nimbrel_error::present(info.errorTypeDescription) || !info.errorMessage ||
        !m_parts.wordProviderFailure)
        return show(defaults.title, defaults.message, type);
    // Set before the call, so that an answer given within the call itself still finds the flag set
    // and clears it.
    m_asking = true;
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_parts.wordProviderFailure(info.errorTypeDescription, info.errorMessage, info.mvpdID.value_or(""),
                                defaults, [this, alive, type](ErrorWording wording) {
                                    // The answer may come after this object is gone; the token is
                                    // checked before any member is touched.
                                    if (!alive.alive())
                                        return;
                                    // Must be cleared before show, which returns without an alert
                                    // while the flag is set.
                                    m_asking = false;
                                    show(wording.title, wording.message, type);
                                });
}

void PlayerErrorAlerts::playbackFailed(const VideoErrorInformation& info) {
    log(info);
    displayPlaybackErrorAlert(info.errorType);
}

bool PlayerErrorAlerts::displayPlaybackErrorAlert(PlayerErrorType type) {
    const auto key = playbackErrorAlertKey(type);
    if (!key) {
        // These categories have no words of their own; the player stays as it is.
        LOG_DEBUG(std::string("Warning: Trying to get message for error ") + playerErrorTypeName(type) +
                  ". Can't show alert.");
        return false;
    }
    // The cellular message comes from its own string, so for that type the key only proves that
    // the category has an alert.
    const QString message = type == PlayerErrorType::CellularData
                                ? I18Strings::cellularPlaybackError()
                                : Strings::text(QString::fromStdString(*key));
    show(QString(), message, type);
    return true;
}

void PlayerErrorAlerts::show(const QString& title, const QString& message, PlayerErrorType type) {
    if (m_shown || m_asking)
        return;
    // Never reset: after the first alert, or the direct close below, later failures are logged but
    // show nothing.
    m_shown = true;
    const LifetimeGuard::Token alive = m_lifetime.token();
    // The alert holds this callback and can outlive the object, hence the token. The type is
    // captured by value, so the player closes with the failure that raised the alert.
    auto close = [this, alive, type] {
        if (alive.alive() && m_parts.close)
            m_parts.close(type);
    };
    if (!m_parts.showAlert)
        return close();
    m_parts.showAlert({title, message, {{I18Strings::ok(), AlertAction::Role::normal, close}}});
}

} // namespace ostrel
