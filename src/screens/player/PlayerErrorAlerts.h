#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/player/PlaybackErrors.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ostrel {

struct Alert;

/// An alert's title and message.
struct ErrorWording {
    QString title;
    QString message;
};

/// The alert that playback over cellular is switched off, with a way to the setting when there is
/// one to go to.
Alert cellularPlaybackAlert(std::function<void()> openSetting);

/// How the player tells the viewer that playback failed: it logs the failure, then shows the
/// alert for its category, or for a failure of loading the content the TV provider's own wording
/// of it, and closes the player with the error once the viewer has read it.
class PlayerErrorAlerts {
public:
    struct Parts {
        /// Shows an alert over the player; none means no alert can be shown and the player closes.
        std::function<void(Alert)> showAlert;
        /// Closes the player with the error.
        std::function<void(PlayerErrorType)> close;
        /// The provider's wording of a failure: its type description, message and provider, with
        /// the defaults to keep where it has none. Answers once; may be absent.
        std::function<void(const std::optional<std::string>& typeDescription,
                           const std::optional<std::string>& message, const std::string& mvpdId,
                           ErrorWording defaults, std::function<void(ErrorWording)> done)>
            wordProviderFailure;
        /// The one-line description of what was playing, for the log.
        std::function<std::string()> playbackInfo;
        /// The call sign of the viewer's home station, when known.
        std::function<std::optional<std::string>()> homeCallSign;
    };

    explicit PlayerErrorAlerts(Parts parts);

    /// Logs a failure of loading the content and tells the viewer: the category's alert for
    /// home-area, location and provider restrictions, else the provider's wording (its defaults
    /// when the failure names no type or message, or the provider has none for it).
    void contentLoadFailed(const VideoErrorInformation& info);
    /// Logs a failure that has nothing to do with the provider and shows its category's alert.
    void playbackFailed(const VideoErrorInformation& info);
    /// The category's alert, whose "OK" closes the player. A category without one only logs a
    /// warning and leaves the player open; answers whether an alert was shown.
    bool displayPlaybackErrorAlert(PlayerErrorType type);

    /// An alert with this message whose "OK" closes the player with the error.
    void showMessage(const QString& message, PlayerErrorType type) { show(QString(), message, type); }

    /// One alert at most: the first failure ends the player.
    bool shown() const { return m_shown || m_asking; }
    bool didLogVideoPlaybackError() const { return m_logged; }

    /// The log lines written for a failure, in order.
    std::vector<std::string> logLines(const VideoErrorInformation& info) const;

private:
    void log(const VideoErrorInformation& info);
    void show(const QString& title, const QString& message, PlayerErrorType type);

    Parts m_parts;
    bool m_shown = false;
    bool m_asking = false; // the provider's wording is on its way
    bool m_logged = false;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
