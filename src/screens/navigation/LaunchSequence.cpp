/*
 * Runs the launch from splash to first screen. Home may be made beneath the splash; when the
 * splash completes, either a waiting link is routed or home is shown with the chrome's entrance.
 * One-way flags make repeated calls harmless, and splashChanged is emitted last, once the screen
 * beneath is settled.
 */
#include "screens/navigation/LaunchSequence.h"

#include "platform/Clock.h"
#include "screens/navigation/NavigationChrome.h"
#include "screens/navigation/ScreenStack.h"
#include "screens/navigation/ScreenTransitionAnimator.h"
#include "ui/navigation/AnimationPipeline.h"
#include "ui/navigation/GlobalNavigation.h"

#include <QPointer>

namespace ostrel {

LaunchSequence::LaunchSequence(GlobalNavigation& navigation, const ScreenStack& stack,
                               NavigationChrome& chrome, Clock& animationClock, QObject* parent)
    : QObject(parent)
    , m_navigation(navigation)
    , m_stack(stack)
    , m_chrome(chrome)
    , m_animationClock(animationClock) {}

bool LaunchSequence::presentInitialScreenIfNeeded() {
    if (m_hasPerformedInitialDisplay)
        return false;
    m_navigation.navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, false);
    // The flag is read again because this method does not set it: the result is true if the
    // navigation led to initialDisplayPerformed().
    return m_hasPerformedInitialDisplay;
}

void LaunchSequence::splashPresented() {
    if (m_didPresentSplash)
        return;
    m_didPresentSplash = true;
    emit splashChanged();
}

void LaunchSequence::splashScreenCompleted() {
    if (m_didDismissSplash)
        return;
    m_didDismissSplash = true;
    emit splashEnding();
    // Asked before the post-splash tasks run, so nothing they do to the queue changes which branch
    // is taken.
    const bool queued = m_hooks.hasQueuedLink && m_hooks.hasQueuedLink();
    if (m_hooks.postSplashTasks)
        m_hooks.postSplashTasks();
    if (queued && m_hooks.serviceQueuedLink) {
        m_hooks.serviceQueuedLink();
        // A link whose endpoint installed no screen must not leave the frame empty.
        if (m_stack.empty())
            presentInitialScreenIfNeeded();
    } else if (!m_hasPerformedInitialDisplay || m_initialScreenBeneathSplash) {
        // If home was already made beneath the splash it is not navigated to again, and just the
        // entrance is played.
        if (!m_initialScreenBeneathSplash)
            m_navigation.navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, true);
        m_hasPerformedInitialDisplay = true;
        performInitialAppLaunchAnimation();
        emit initialLaunchAnimationRequested();
    }
    m_initialScreenBeneathSplash = false;
    m_splashRemoved = true;
    emit splashChanged();
}

void LaunchSequence::prepareInitialScreenBeneathSplash() {
    if (m_hasPerformedInitialDisplay || m_didDismissSplash || !m_stack.empty())
        return;
    m_navigation.navigateToMenuItem(MenuItem::home, std::nullopt, std::nullopt, false);
    // Taken from the stack, since the navigation may not have installed a screen; in that case
    // completion navigates again.
    m_initialScreenBeneathSplash = !m_stack.empty();
}

void LaunchSequence::performInitialAppLaunchAnimation() {
    auto pipeline = AnimationPipeline::make(QStringLiteral("Initial Load Animation"), m_animationClock);
    m_chrome.setTransitionAnimationRunning(true);
    // The pipeline's steps run later and may outlive the chrome, so each checks this pointer
    // first.
    QPointer<NavigationChrome> self(&m_chrome);
    // Read once, so the collapse and expand steps are added as a pair even if the menu moves
    // during the animation.
    const bool vertical = m_chrome.currentMenuPosition() == MenuPosition::leftVertical;
    pipeline->addBlock([self] {
        if (!self)
            return;
        self->setHomeAndBackButtonsAlpha(0, 0);
        self->setMenuAlpha(0, 0);
        self->setHeaderSecondaryButtonsAlpha(0);
        self->setStatusBarVisible(false);
    });
    if (vertical)
        m_chrome.addMenuCollapseStep(*pipeline, 0);
    pipeline->addAnimation(
        [self] {
            if (!self)
                return;
            self->setHomeAndBackButtonsAlpha(1, 1);
            self->setHeaderSecondaryButtonsAlpha(1);
            self->setStatusBarVisible(true);
        },
        0.5);
    // The fade does not hold up the pipeline, so a left menu expands while it is still fading in.
    pipeline->addAnimation(AnimationPipeline::Concurrency::doNotBlockPipeline,
                           ScreenTransitionAnimator::navMenuFadeInDuration, 0, [self] {
                               if (self)
                                   self->setMenuAlpha(1, 1);
                           });
    if (vertical)
        m_chrome.addMenuExpandStep(*pipeline, ScreenTransitionAnimator::navMenuExpandDuration);
    // Added last, so the running flag set above is cleared after the steps that block the
    // pipeline.
    pipeline->addBlock([self] {
        if (self)
            self->setTransitionAnimationRunning(false);
    });
    pipeline->start();
}

} // namespace ostrel
