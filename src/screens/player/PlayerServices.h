#pragma once

#include "screens/player/EndCard.h"
#include "screens/player/NowPlaying.h"
#include "screens/player/PlaybackErrors.h"
#include "screens/player/PlayerAuthorisation.h"
#include "screens/player/PlayerErrorAlerts.h"
#include "screens/player/PlayerPresentation.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace ostrel {

class Clock;
class LiveVideoAvailabilityManager;
class LocalAffiliateManager;
class LocalAffiliateService;
class ModalStack;
class Nimbrel;
class PlaybackEngine;
class PlaybackReporter;
class PlayerContainerViewManager;
class VideoService;
class WatchRecorder;

/// How the player was closed: with the error that ended it, or none for a normal close.
struct PlayerExitStatus {
    std::optional<PlayerErrorType> error;
};

/// What the player screen works with. The app fills it; tests fill their own.
struct PlayerServices {
    Nimbrel* nimbrel = nullptr;
    /// The shared player under the library, read for captions and the picture; may be none.
    PlaybackEngine* engine = nullptr;
    /// The view the library draws into, lent to the page while it plays; none shows no picture.
    PlayerContainerViewManager* containerViews = nullptr;
    Clock* clock = nullptr;
    VideoService* videos = nullptr;
    WatchRecorder* watches = nullptr;
    PlaybackReporter* reporter = nullptr;
    LocalAffiliateService* stationService = nullptr;
    LocalAffiliateManager* affiliates = nullptr;
    LiveVideoAvailabilityManager* availability = nullptr;
    QNetworkAccessManager* network = nullptr;
    ModalStack* modals = nullptr;
    /// Video may play on the current connection (cellular only when the user allows it).
    std::function<bool()> playbackAllowed = [] { return true; };
    /// Location services are on and allowed for the app.
    std::function<bool()> locationAllowed = [] { return true; };
    /// Opens the system's settings (location services).
    std::function<void()> openSettings;
    /// Opens the app's settings at the playback-over-cellular switch; none while the app has no
    /// settings screen, and the alert then offers no way there.
    std::function<void()> openCellularSetting;
    /// Hands a link to the system (station and store links).
    std::function<void(const QUrl&)> openUrl;
    /// Shows a web page inside the app; `closed` runs once the viewer has closed it. False when
    /// no page could be shown.
    std::function<bool(const QUrl&, std::function<void()> closed)> presentWebPage;
    /// Opens the cast menu over the player; none shows no cast button.
    std::function<void()> presentCastMenu;
    /// Offers a link to share (the share sheet).
    std::function<void(const QString& link, const QString& title)> share;
    /// Runs a grown-up feature behind the parental gate, once the gate has gone.
    std::function<void(std::function<void()>)> gated = [](std::function<void()> feature) { feature(); };
    /// The TV provider's wording of a failure; none keeps the default texts.
    std::function<void(const std::optional<std::string>&, const std::optional<std::string>&,
                       const std::string&, ErrorWording, std::function<void(ErrorWording)>)>
        wordProviderFailure;
    /// The share link's configured pieces, and the live stream's link.
    ShareLinkSettings shareLinks;
    std::string liveShareLink;
    /// The id of the TV provider the viewer signed in with, when there is one.
    std::function<std::optional<std::string>()> providerId = [] { return std::nullopt; };
    /// Attempts allowed under the preview pass before the viewer is asked to sign in.
    int trialRetries = 0;
    /// The viewer watches under the preview pass.
    std::function<bool()> inTrial = [] { return false; };
    /// The preview pass of a viewer without a TV provider: a paid episode plays under it while
    /// credits are left, after the viewer agreed to spend one.
    struct Pass {
        /// Credits left; none left or no address: the pass is not offered.
        std::function<std::int64_t()> credits = [] { return std::int64_t(0); };
        /// The address the pass is held under.
        std::function<std::string()> email = [] { return std::string(); };
        /// Asks whether to spend a credit on the episode; exactly one of the two runs.
        std::function<void(const std::string& guid, std::function<void()> watch,
                           std::function<void()> cancel)>
            prompt;
        /// The episode played under the pass: spends its credit (once per episode).
        std::function<void(const std::string& guid)> spend = [](const std::string&) {};
    } pass;
    /// The build is the network's main brand.
    bool mainBrand = true;
    /// Opens TV-provider sign-in over the player and answers whether the viewer signed in.
    SignInOpener signIn;
    /// The player is done; the presenter takes it off screen.
    std::function<void(PlayerExitStatus)> closed;
    /// Takes this player's page away, wherever it lies among the presented screens (a minimised
    /// player lies beneath those opened after it), and the cast mini-controls with it.
    std::function<void(const QObject* player)> dismiss;
    /// Minimised while casting: shows the cast mini-controls, which stand in for the hidden
    /// page, and answers whether they do; none, or false, and the page stays.
    std::function<bool()> minimized;
    /// Seconds the end card counts down.
    std::function<int()> autoNextSeconds = [] { return 10; };
    /// What the end card chooses the next video or show from; its video service defaults to `videos`.
    EndCardSources endCard;
    /// The system's now-playing information; may be none.
    NowPlayingCentre* nowPlaying = nullptr;
    /// The user id of the TV provider the viewer signed in with, when there is one.
    std::function<std::optional<std::string>()> providerUserId = [] { return std::nullopt; };
    /// Opens a show's page; the player has closed by then.
    std::function<void(const EndCardShow&)> openShow;
    /// Opens the station's schedule over the live player; none offers no schedule button.
    std::function<void()> openSchedule;
    /// Makes the schedule shown under the live picture: its QML page (which takes the object as
    /// its `controller`) and the object. None, or a theme that hides it, shows none.
    std::function<std::pair<QUrl, std::unique_ptr<QObject>>()> makeSchedule;
    bool hidesExpandableSchedule = true;
    std::string channelId = "ostrel";
    bool tablet = false;
    double idleThresholdSeconds = 14400;
    int waitScreenMsec = 10000;
};

} // namespace ostrel
