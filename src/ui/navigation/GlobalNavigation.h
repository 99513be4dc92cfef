#pragma once

#include "ui/navigation/DestinationRequests.h"
#include "ui/navigation/MenuItem.h"
#include "ui/navigation/NavigationOptions.h"
#include "ui/navigation/Screen.h"

#include <QString>

#include <functional>
#include <optional>

namespace ostrel {

struct Video;

/// Where the viewer is once a player opened by `GlobalNavigation::openPlayer` closes.
enum class PlayerReturn {
    /// The player opens over the screen that opened it, which shows again when it closes.
    toOpener,
    /// The stack goes home first, closing any open player; closing the player leaves home.
    toHome,
    /// The stack goes home first, closing any open player; a normal close lands on the video's
    /// show page under the shows item, a close on an error on home.
    toShowPage,
};

/// How the rest of the app opens, presents and dismisses screens in the root container. Screen
/// families hold a reference to it (handed to their factories) and never include one another:
/// they open destinations by their requests (`DestinationRequests.h`). The chrome's fades and
/// geometry are `ChromeControl`'s. All operations run on the GUI thread; a screen that cannot
/// be made is logged and leaves the container as it was.
class GlobalNavigation {
public:
    virtual ~GlobalNavigation() = default;

    // Destinations

    /// A screen family registered the destination (its menu entry and links are live).
    virtual bool isAvailable(Destination destination) const = 0;
    /// Pushes a stacked destination onto the current menu item's stack, or presents a modal
    /// one: `open(ShowDetailRequest{alias})`, `open(Destination::profileSignIn)`. False when the
    /// destination is not registered or its factory gave no screen. Players open through
    /// `openPlayer`.
    virtual bool open(ScreenRequest request, bool animated = true) = 0;
    /// Builds a registered destination's screen without showing it; none when unregistered.
    virtual std::optional<Screen> makeScreen(ScreenRequest request) const = 0;
    /// Pushes a ready screen onto the current stack.
    virtual void push(Screen screen, bool animated = true) = 0;
    /// Pops the top screen of the current stack (never the last).
    virtual void pop(bool animated = true) = 0;
    /// Presents a ready screen modally over everything.
    virtual void present(Screen screen, bool animated = true, std::function<void()> completion = {}) = 0;
    /// Dismisses the top modal screen; the completion always runs.
    virtual void dismissPresented(bool animated = true, std::function<void()> completion = {}) = 0;

    // Menu

    /// Shows a menu item with a new screen, then hides the message bar.
    virtual void navigateToMenuItem(MenuItem item, std::optional<NavigationOptions> options,
                                    bool animated) = 0;
    /// Shows a menu item with the given screen, or a new one when none is given.
    virtual void navigateToMenuItem(MenuItem item, std::optional<Screen> configured,
                                    std::optional<NavigationOptions> options, bool animated) = 0;
    /// The shows item with the given screen pushed on a new show listing.
    virtual void navigateToShowsMenuItem(Screen pushing, std::optional<NavigationOptions> options,
                                         bool animated) = 0;
    /// Settings opened at one setting (its raw name).
    virtual void navigateToSettings(const QString& setting) = 0;
    /// Home, then presents the screen modally.
    virtual void resetUIStateToHomeAndPresent(Screen screen, bool animated,
                                              std::function<void()> completion) = 0;
    /// Shows home once after launch; answers whether it did.
    virtual bool presentInitialScreenIfNeeded() = 0;

    // Player. `origin` is the play-mode origin's tracking name ("Deeplink", "Menu").

    /// Opens a player: the one way every screen family and the container do. `exit` is where
    /// closing it leads. False, logged, when its screen could not be made.
    bool openPlayer(VideoPlayerRequest request, PlayerReturn exit, bool animated = true) {
        return showPlayer(std::move(request), exit, animated);
    }
    bool openPlayer(LivePlayerRequest request, PlayerReturn exit, bool animated = true) {
        return showPlayer(std::move(request), exit, animated);
    }
    /// The container's roads to an on-demand player (links, the end card): over home, landing
    /// on the video's show page when it closes normally.
    void navigateToVODPlayer(const QString& videoGuid, const QString& origin, bool suppressTrialUsePrompt,
                             bool animated);
    /// `resumeFrom` in whole seconds; none (the link's position was unreadable) goes home instead.
    void navigateToVODPlayerWithResume(const QString& videoGuid, const QString& origin,
                                       bool suppressTrialUsePrompt, std::optional<int> resumeFrom,
                                       bool animated);
    void navigateToVODPlayerWithResume(const Video& video, const QString& origin, bool animated);
    /// The live player over home; closing it leaves home.
    void navigateToLivePlayer(const QString& origin, bool animated);
    virtual void showCastControls(bool show) = 0;
    /// The cast mini-controls show.
    virtual bool castControlsShown() const { return false; }
    /// Takes away the presented page of that controller, wherever it lies among the presented
    /// screens (a minimised player lies beneath the screens opened after it).
    virtual void dismissScreen(const QObject* controller) {
        (void)controller;
        dismissPresented(true);
    }

protected:
    /// Shows a player's screen (`VideoPlayerRequest` or `LivePlayerRequest`) as `exit` says.
    virtual bool showPlayer(ScreenRequest player, PlayerReturn exit, bool animated) = 0;
};

} // namespace ostrel
