#pragma once

#include <QObject>

#include <functional>

namespace ostrel {

class Clock;
class GlobalNavigation;
class NavigationChrome;
class ScreenStack;

/// The container's part of the launch: the splash, home made beneath it, and the chrome's
/// entrance once it has gone. Until then links wait; afterwards they are routed at once.
class LaunchSequence : public QObject {
    Q_OBJECT

public:
    /// What the launch sequence asks of the app once the splash has gone.
    struct Hooks {
        /// A link arrived during the splash and waits.
        std::function<bool()> hasQueuedLink;
        /// Routes the waiting link.
        std::function<void()> serviceQueuedLink;
        /// One-time work after the splash: connectivity, the location check.
        std::function<void()> postSplashTasks;
    };

    LaunchSequence(GlobalNavigation& navigation, const ScreenStack& stack, NavigationChrome& chrome,
                   Clock& animationClock, QObject* parent = nullptr);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    bool isReadyToNavigateToRoutes() const { return m_didPresentSplash && m_didDismissSplash; }
    bool splashVisible() const { return m_didPresentSplash && !m_splashRemoved; }
    /// Home has been shown once; the first screen is not made again.
    bool hasPerformedInitialDisplay() const { return m_hasPerformedInitialDisplay; }
    void initialDisplayPerformed() { m_hasPerformedInitialDisplay = true; }

    void splashPresented();
    void splashScreenCompleted();
    void prepareInitialScreenBeneathSplash();
    bool presentInitialScreenIfNeeded();
    /// The header and the menu play their one-time entrance.
    void performInitialAppLaunchAnimation();

signals:
    void splashChanged();
    void splashEnding();
    void initialLaunchAnimationRequested();

private:
    GlobalNavigation& m_navigation;
    const ScreenStack& m_stack;
    NavigationChrome& m_chrome;
    Clock& m_animationClock;
    Hooks m_hooks;
    bool m_hasPerformedInitialDisplay = false;
    bool m_initialScreenBeneathSplash = false;
    bool m_didPresentSplash = false;
    bool m_didDismissSplash = false;
    bool m_splashRemoved = false;
};

} // namespace ostrel
