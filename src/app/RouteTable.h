#pragma once

#include "account/WexaService.h"

#include "config/Brand.h"

#include <QString>

#include <functional>

namespace ostrel {

class GlobalNavigation;
class Router;

/// What endpoints ask of the running app. Absent answers count as no.
struct RouteServices {
    GlobalNavigation& navigation;
    /// Video may play on the current network.
    std::function<bool()> playbackAllowed;
    /// The latest link arrived as a web link (a universal link).
    std::function<bool()> lastLinkWasUniversal = {};
    /// A local station is known, and it carries the live stream.
    std::function<bool()> hasLocalStation = {};
    std::function<bool()> liveStreamAvailable = {};
    /// The device's location services are switched on.
    std::function<bool()> locationServicesEnabled = {};
    /// An alert over the window with the message and one OK button.
    std::function<void(const QString& message)> presentAlert = {};
    /// The player's refusal to play on this connection, over the window.
    std::function<void()> presentCellularAlert = {};
    /// An alert with a title, a message and one OK button that runs `ok`.
    std::function<void(const QString& title, const QString& message, std::function<void()> ok)>
        presentTitledAlert = {};
    /// Asks the preview-pass service for its verdict on an activation link.
    std::function<void(const QString& email, const QString& signature, const std::optional<QString>& assetId,
                       std::function<void(Result<WexaActivationVerdict>)> done)>
        checkTrialActivation = {};
    /// The profile features are switched on; without the function they are.
    std::function<bool()> profilesEnabled = {};
};

/// Registers the brand's app scheme and its route table: the routes of every brand, those of
/// the sibling networks, and the brand's own web links.
void registerRoutes(Router& router, Brand brand, RouteServices services);

} // namespace ostrel
