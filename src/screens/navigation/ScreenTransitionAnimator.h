#pragma once

#include <QPointer>
#include <QQuickItem>

#include <functional>
#include <memory>

namespace ostrel {

class AnimationPipeline;
class Clock;
class NavigationChrome;
class NavigationScreenDelegate;
class TimerHandle;

/// Plays one push, pop or stack change of the container's child area. The old screen and the
/// header fade out while the header collapses; towards home the menu also fades and gathers,
/// then comes back; the header expands into the level of the new stack with the new screen's
/// title, takes its gradient, and the new screen fades in. Push and pop look the same. Five
/// pipelines choreograph it; every transition runs to its end.
class ScreenTransitionAnimator {
public:
    static constexpr double fromViewFadeOutDuration = 0.3;
    static constexpr double headerCollapseFadeOutDuration = 0.7;
    static constexpr double headerExpandDuration = 0.7;
    static constexpr double headerFadeInDuration = 0.4;
    static constexpr double navMenuFadeOutDuration = 0.3;
    static constexpr double navMenuCollapseDuration = 0.5;
    static constexpr double navAndHeaderOpacityFadeInDuration = 1.0;
    static constexpr double toViewFadeInDuration = 0.5;
    static constexpr double navMenuFadeInDuration = 0.3;
    static constexpr double navMenuExpandDuration = 0.7;

    /// `destination` is the incoming screen's controller as the chrome sees it, if it is one;
    /// `depth` is the stack's depth with the incoming screen on top.
    ScreenTransitionAnimator(NavigationChrome& chrome, Clock& clock, QQuickItem* from, QQuickItem* to,
                             const NavigationScreenDelegate* destination, bool isNavigatingHome, int depth);
    ~ScreenTransitionAnimator();

    /// What the stack's owner is told the transition takes, in seconds.
    double transitionDuration() const { return m_isNavigatingHome ? 1.9 : 1.2; }
    /// Builds and starts the pipelines; `completed` runs once, as the last step. The stack tells
    /// the chrome whether a transition runs, since it alone knows when its page is shown.
    void animateTransition(std::function<void()> completed);
    /// Plays what is left without waiting.
    void hurry();

private:
    /// The old screen and the header fade out while the header collapses.
    void addFadeOut();
    /// Towards home the menu fades and gathers, then comes back with the header.
    void addMenuRoundTrip(bool verticalMenu);
    /// Elsewhere the chrome comes back while the rest plays, unless the new screen fades it.
    void restoreChromeAlongside();
    /// The header expands into the new level, then the new screen fades in and `completed` runs.
    void addFadeIn(std::function<void()> completed);
    void addHeaderCollapse(AnimationPipeline& pipeline, double duration);
    void addHeaderExpand(AnimationPipeline& pipeline, const std::optional<QString>& title, double duration);

    QPointer<NavigationChrome> m_chrome;
    Clock& m_clock;
    QPointer<QQuickItem> m_from;
    QPointer<QQuickItem> m_to;
    const NavigationScreenDelegate* m_destination;
    bool m_isNavigatingHome;
    int m_depth;
    std::shared_ptr<AnimationPipeline> m_main;
    std::shared_ptr<AnimationPipeline> m_headerCollapse;
    std::shared_ptr<AnimationPipeline> m_headerExpand;
    std::shared_ptr<AnimationPipeline> m_menuCollapse;
    std::shared_ptr<AnimationPipeline> m_menuExpand;
    std::shared_ptr<class ViewAnimation> m_opacityRestore;
    std::unique_ptr<TimerHandle> m_opacityRestoreTimer;
};

} // namespace ostrel
