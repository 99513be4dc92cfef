/*
 * Takes the container from the splash to its first screen. splashScreenCompleted() is where the
 * paths meet: a queued link is serviced if there is one, otherwise home shows, or is already there
 * from prepareInitialScreenBeneathSplash(), and the chrome plays its entrance. Flags shared by
 * these methods let the splash come and go once and keep home from being navigated to twice.
 */
#include "screens/navigation/NavigationContainer.h"

#include "platform/Clock.h"
#include "screens/navigation/ScreenTransitionAnimator.h"
#include "ui/navigation/AnimationPipeline.h"

#include <QPointer>

// The splash, the first screen beneath it and the chrome's entrance once it has gone.

namespace ostrel {

void NavigationContainer::resetUIStateToHomeAndPresent(Screen screen, bool animated,
                                                       std::function<void()> completion) {
    if (!m_hasPerformedInitialDisplay)
        navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, false);
    else
        goHomeClosingPlayer();
    // Set before the screen is presented over home, so a later presentInitialScreenIfNeeded()
    // returns false.
    m_hasPerformedInitialDisplay = true;
    present(std::move(screen), animated, std::move(completion));
}

bool NavigationContainer::presentInitialScreenIfNeeded() {
    if (m_hasPerformedInitialDisplay)
        return false;
    navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, false);
    // The flag is read again, not assumed: true means the navigation itself set it.
    return m_hasPerformedInitialDisplay;
}

void NavigationContainer::splashPresented() {
    if (m_didPresentSplash)
        return;
    m_didPresentSplash = true;
    emit splashChanged();
}

void NavigationContainer::splashScreenCompleted() {
    if (m_didDismissSplash)
        return;
    m_didDismissSplash = true;
    emit splashEnding();
    // Asked before the post-splash tasks run, so nothing they do to the queue changes the branch
    // taken below.
    const bool queued = m_hooks.hasQueuedLink && m_hooks.hasQueuedLink();
    if (m_hooks.postSplashTasks)
        m_hooks.postSplashTasks();
    if (queued && m_hooks.serviceQueuedLink) {
        m_hooks.serviceQueuedLink();
        // A link whose endpoint installed no screen must not leave the frame empty.
        if (m_entries.empty())
            presentInitialScreenIfNeeded();
    } else if (!m_hasPerformedInitialDisplay || m_initialScreenBeneathSplash) {
        // With home already beneath the splash only the entrance is left to play.
        if (!m_initialScreenBeneathSplash)
            navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, true);
        m_hasPerformedInitialDisplay = true;
        performInitialAppLaunchAnimation();
        emit initialLaunchAnimationRequested();
    }
    m_initialScreenBeneathSplash = false;
    m_splashRemoved = true;
    emit splashChanged();
}

void NavigationContainer::prepareInitialScreenBeneathSplash() {
    if (m_hasPerformedInitialDisplay || m_didDismissSplash || !m_entries.empty())
        return;
    navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, false);
    // Stays false when the navigation put no screen on the stack.
    m_initialScreenBeneathSplash = !m_entries.empty();
}

void NavigationContainer::performInitialAppLaunchAnimation() {
    auto pipeline = AnimationPipeline::make(QStringLiteral("Initial Load Animation"), *m_animationClock);
    // Raised before the pipeline starts and lowered by its last block, so the chrome counts as in
    // transition for the whole entrance.
    setTransitionAnimationRunning(true);
    QPointer<NavigationContainer> self(this);
    const bool vertical = m_menuPosition == MenuPosition::leftVertical;
    pipeline->addBlock([self] {
        if (!self)
            return;
        self->setHomeAndBackButtonsAlpha(0, 0);
        self->setMenuAlpha(0, 0);
        self->setHeaderSecondaryButtonsAlpha(0);
        self->setStatusBarVisible(false);
    });
    // A vertical menu is collapsed in zero seconds while still transparent, so that the expand
    // step below has something to open.
    if (vertical)
        addMenuCollapseStep(*pipeline, 0);
    pipeline->addAnimation(
        [self] {
            if (!self)
                return;
            self->setHomeAndBackButtonsAlpha(1, 1);
            self->setHeaderSecondaryButtonsAlpha(1);
            self->setStatusBarVisible(true);
        },
        0.5);
    // Does not block the pipeline, so a vertical menu expands while it fades in.
    pipeline->addAnimation(AnimationPipeline::Concurrency::doNotBlockPipeline,
                           ScreenTransitionAnimator::navMenuFadeInDuration, 0, [self] {
                               if (self)
                                   self->setMenuAlpha(1, 1);
                           });
    if (vertical)
        addMenuExpandStep(*pipeline, ScreenTransitionAnimator::navMenuExpandDuration);
    pipeline->addBlock([self] {
        if (self)
            self->setTransitionAnimationRunning(false);
    });
    pipeline->start();
}

} // namespace ostrel
