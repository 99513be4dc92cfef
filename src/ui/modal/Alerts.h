#pragma once

#include "ui/modal/ModalStack.h"

namespace ostrel {

/// The common error alert: "Error", the message and one OK button that only closes it.
Alert errorAlert(const QString& message);
/// Asks for location services: Settings opens the app's settings page; Cancel also sends away
/// the screen that asked, when it still exists. Its texts are looked up on every call.
Alert locationNeededAlert(std::function<void()> openSettings, std::function<void()> dismissPresenter);
/// Playback refused on the current connection: Cancel, and Settings that opens the app's
/// settings page.
Alert playbackNotAllowedAlert(std::function<void()> openSettings);

/// Asked before every start of playback: true when allowed; otherwise shows the refusal alert.
bool validateVideoPlaybackAllowedOrDisplayError(bool playbackAllowed, ModalStack& modals,
                                                std::function<void()> openSettings);

} // namespace ostrel
