/*
 * Builds standard alerts as plain values and, for refused playback, also shows one. The builders
 * touch no stack: an alert appears once it is handed to ModalStack::showAlert, and a button with
 * an empty handler only closes it.
 */
#include "ui/modal/Alerts.h"

#include "ui/text/Strings.h"

namespace ostrel {

Alert errorAlert(const QString& message) {
    return Alert{
        Strings::text(QStringLiteral("Error")), message, {{I18Strings::ok(), AlertAction::Role::normal, {}}}};
}

// Settings has to stay first: both roles are normal, and primaryActionIndex takes the first action
// that is not a cancel.
Alert locationNeededAlert(std::function<void()> openSettings, std::function<void()> dismissPresenter) {
    return Alert{
        Strings::text(QStringLiteral("Alert-Location-Label-Title"), QStringLiteral("Location Needed")),
        Strings::text(
            QStringLiteral("Alert-Location-Label-Message"),
            QStringLiteral("To show you the right local feed, we need to know where you are. Please "
                           "enable location services in Settings to view the live feed.")),
        {
            {Strings::text(QStringLiteral("Alert-Location-Button-Settings"), QStringLiteral("Settings")),
             AlertAction::Role::normal, std::move(openSettings)},
            // Both buttons are plain actions; neither is the cancel style. Settings, which the alert
            // asks the viewer to open, is the primary button.
            {Strings::text(QStringLiteral("Alert-Location-Button-Cancel"), QStringLiteral("Cancel")),
             AlertAction::Role::normal, std::move(dismissPresenter)},
        }};
}

// The title is empty. Cancel comes first, yet Settings at index 1 is the primary button, since
// cancel roles are skipped.
Alert playbackNotAllowedAlert(std::function<void()> openSettings) {
    return Alert{{},
                 I18Strings::cellularPlaybackError(),
                 {{I18Strings::cancel(), AlertAction::Role::cancel, {}},
                  {I18Strings::settings(), AlertAction::Role::normal, std::move(openSettings)}}};
}

bool validateVideoPlaybackAllowedOrDisplayError(bool playbackAllowed, ModalStack& modals,
                                                std::function<void()> openSettings) {
    if (playbackAllowed)
        return true;
    // The answer is not awaited: false is returned while the alert is still open.
    modals.showAlert(playbackNotAllowedAlert(std::move(openSettings)));
    return false;
}

} // namespace ostrel
