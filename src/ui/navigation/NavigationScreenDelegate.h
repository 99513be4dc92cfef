#pragma once

#include "ui/theme/ColorSets.h"

#include <QString>

#include <functional>
#include <optional>

namespace ostrel {

/// Adopted by the controller of a top-level screen (home, show listing, show detail, ...)
/// to tell the container's chrome its title, gradients and scroll behaviour. A controller
/// that does not adopt it gives the header no title and no gradients.
class NavigationScreenDelegate {
public:
    virtual ~NavigationScreenDelegate() = default;

    /// The title shown in the header.
    virtual std::optional<QString> screenTitle() const { return std::nullopt; }
    /// None: the navigation gradient of the screen's style.
    virtual std::optional<GradientColor> navigationGradient() const { return std::nullopt; }
    /// None: the bottom-menu gradient of the screen's style.
    virtual std::optional<GradientColor> bottomMenuGradient() const { return std::nullopt; }
    /// The screen fades the chrome itself while it scrolls.
    virtual bool supportsFadeOnScroll() const { return false; }
    /// The raw name of the screen style the page sets on itself ("home", "show_detail").
    virtual QString styleName() const { return {}; }

    /// Call when the title or a gradient changed after the screen was shown.
    void chromeDidChange() const {
        if (m_chromeObserver)
            m_chromeObserver();
    }
    /// Set by the container while it shows the screen.
    void setChromeObserver(std::function<void()> observer) { m_chromeObserver = std::move(observer); }

private:
    std::function<void()> m_chromeObserver;
};

/// How a player closed: on success with the show of the video it played, so that the user
/// lands on that show's page.
struct PlayerExit {
    bool success = false;
    std::optional<QString> showName;
};

/// Adopted by the player screen's controller, so that navigating with options can minimise
/// or close it, and so that the container hears how it closed.
class PlayerScreenDelegate {
public:
    virtual ~PlayerScreenDelegate() = default;
    /// Set by the container when it presents an on-demand player; call it once as the
    /// player closes, before dismissing its page.
    std::function<void(const PlayerExit&)> willClose;
    /// The player plays to a cast receiver.
    virtual bool isCasting() const = 0;
    /// Shrinks the player to the cast mini-controls.
    virtual void minimize() = 0;
    /// The player is minimised: its page is hidden and the mini-controls stand in for it.
    virtual bool isMinimized() const { return false; }
    /// Ends playback and closes the player; `trackProgress` saves the watched position.
    virtual void close(bool animated, bool forceClose, bool trackProgress) = 0;
};

} // namespace ostrel
