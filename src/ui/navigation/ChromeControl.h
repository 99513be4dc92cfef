#pragma once

#include "ui/navigation/MenuItem.h"

#include <QtGlobal>

namespace ostrel {

/// The chrome around the screens as a screen that scrolls under it sees it: the alphas it fades
/// and the geometry it fades them against. The root container's chrome implements it; scroll
/// faders take it. All operations run on the GUI thread.
class ChromeControl {
public:
    virtual ~ChromeControl() = default;

    virtual MenuPosition currentMenuPosition() const = 0;

    // Fades
    virtual void setStatusBarVisible(bool visible) = 0;
    virtual void setMenuAlpha(qreal menuAlpha, qreal otherIconsAlpha) = 0;
    virtual void setHomeAndBackButtonsAlpha(qreal homeAlpha, qreal backAlpha) = 0;
    virtual void setHeaderSecondaryButtonsAlpha(qreal alpha) = 0;
    /// The settings icon's alpha (the menu's own alpha).
    virtual qreal menuIconAlpha() const { return 1; }
    /// A screen transition or the launch animation plays; faders leave the chrome alone.
    virtual bool transitionAnimationRunning() const { return false; }

    // Geometry, in the window's logical pixels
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
};

} // namespace ostrel
