#pragma once

#include "ui/navigation/MenuItem.h"
#include "ui/navigation/NavigationOptions.h"
#include "ui/navigation/Screen.h"

#include <QString>

#include <functional>
#include <optional>

namespace ostrel {

struct Video;

/// How the rest of the app drives the root container. Screen families hold a reference to
/// it (handed to their factories) and never include one another: they open destinations by
/// name. All operations run on the GUI thread; none reports failure to its caller, a screen
/// that cannot be made is logged and leaves the container as it was.
class GlobalNavigation {
public:
    virtual ~GlobalNavigation() = default;

    // Destinations

    /// A screen family registered the destination (its menu entry and links are live).
    virtual bool isAvailable(Destination destination) const = 0;
    /// Pushes a stacked destination onto the current menu item's stack, or presents a modal
    /// one. False when the destination is not registered or its factory gave no screen.
    virtual bool open(Destination destination, const QVariantMap& parameters = {}, bool animated = true) = 0;
    /// Builds a registered destination's screen without showing it; none when unregistered.
    virtual std::optional<Screen> makeScreen(Destination destination,
                                             const QVariantMap& parameters = {}) const = 0;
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
    virtual MenuPosition currentMenuPosition() const = 0;

    // Player. `origin` is the play-mode origin's tracking name ("Deeplink", "Menu").

    virtual void navigateToVODPlayer(const QString& videoGuid, const QString& origin,
                                     bool suppressTrialUsePrompt, bool animated) = 0;
    /// `resumeFrom` in whole seconds; none when the link's position was unreadable.
    virtual void navigateToVODPlayerWithResume(const QString& videoGuid, const QString& origin,
                                               bool suppressTrialUsePrompt, std::optional<int> resumeFrom,
                                               bool animated) = 0;
    virtual void navigateToVODPlayerWithResume(const Video& video, const QString& origin, bool animated) = 0;
    virtual void navigateToLivePlayer(const QString& origin, bool animated) = 0;
    virtual void showCastControls(bool show) = 0;

    // Chrome

    virtual void setStatusBarVisible(bool visible) = 0;
    virtual void setMenuAlpha(qreal menuAlpha, qreal otherIconsAlpha) = 0;
    virtual void setHomeAndBackButtonsAlpha(qreal homeAlpha, qreal backAlpha) = 0;
    virtual void setHeaderSecondaryButtonsAlpha(qreal alpha) = 0;
    /// Chrome geometry in the window's logical pixels.
    virtual qreal homeButtonVisibleBottomY() const = 0;
    virtual qreal headerBottomY() const = 0;
    virtual qreal leftVerticalMenuBottomY() const = 0;
    virtual qreal leftVerticalMenuTrailingX() const = 0;
    virtual qreal bottomHorizontalMenuTopY() const = 0;
    virtual qreal bottomHorizontalMenuHeight() const = 0;
    virtual qreal leftVerticalMenuTopY() const = 0;
    /// Visible bottoms of the settings and search icons of the menu, in window coordinates.
    virtual qreal settingsIconVisibleBottomY() const { return 0; }
    virtual qreal searchIconVisibleBottomY() const { return 0; }
    /// The settings icon's alpha (the menu's own alpha).
    virtual qreal menuIconAlpha() const { return 1; }
    /// A screen transition or the launch animation plays; faders leave the chrome alone.
    virtual bool transitionAnimationRunning() const { return false; }
};

} // namespace ostrel
