/*
 * Plays one animated switch between two pages together with the header and the menu. The steps are
 * spread over five pipelines: the main one fades the old page out, joins the collapse pipelines,
 * starts the expand ones and fades the new page in, while the others move the chrome.
 * animateTransition() builds all the steps before it starts anything. The steps hold guarded
 * pointers and copied handles rather than the animator itself.
 */
#include "screens/navigation/ScreenTransitionAnimator.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "screens/navigation/NavigationChrome.h"
#include "ui/navigation/AnimationPipeline.h"
#include "ui/navigation/NavigationScreenDelegate.h"
#include "ui/navigation/ViewAnimation.h"

#include <cmath>

namespace ostrel {

using Concurrency = AnimationPipeline::Concurrency;

ScreenTransitionAnimator::ScreenTransitionAnimator(NavigationChrome& chrome, Clock& clock, QQuickItem* from,
                                                   QQuickItem* to,
                                                   const NavigationScreenDelegate* destination,
                                                   bool isNavigatingHome, int depth)
    : m_chrome(&chrome)
    , m_clock(clock)
    , m_from(from)
    , m_to(to)
    , m_destination(destination)
    , m_isNavigatingHome(isNavigatingHome)
    , m_depth(depth) {
    // All five exist from the start, even those that stay empty, so hurry() and the steps can use
    // them without null checks.
    m_main = AnimationPipeline::make(QStringLiteral("mainAnimatorPipeline"), clock);
    m_headerCollapse = AnimationPipeline::make(QStringLiteral("headerCollapsePipeline"), clock);
    m_headerExpand = AnimationPipeline::make(QStringLiteral("headerExpandPipeline"), clock);
    m_menuCollapse = AnimationPipeline::make(QStringLiteral("navMenuCollapsePipeline"), clock);
    m_menuExpand = AnimationPipeline::make(QStringLiteral("navMenuExpandPipeline"), clock);
}

ScreenTransitionAnimator::~ScreenTransitionAnimator() = default;

void ScreenTransitionAnimator::hurry() {
    for (const auto& pipeline : {m_main, m_headerCollapse, m_headerExpand, m_menuCollapse, m_menuExpand})
        pipeline->hurry();
    // The chrome's restore runs outside the pipelines, so it has to be finished separately. It
    // exists only if restoreChromeAlongside() ran.
    if (m_opacityRestore)
        m_opacityRestore->finish();
}

// The chrome and the new page must both exist: otherwise nothing starts and the completion is not
// called.
void ScreenTransitionAnimator::animateTransition(std::function<void()> completed) {
    if (!m_chrome || !m_to)
        return;
    // Made transparent before it is made visible, so the page never shows at full opacity ahead of
    // its fade.
    m_to->setOpacity(0);
    m_to->setVisible(true);
    // The screen going takes no more taps, faded or not: a tap during the entrance is the new
    // screen's, and never reaches a control of the old one through it or over it.
    m_to->setEnabled(true);
    // If both are the same page, it must keep the input just enabled above.
    if (m_from && m_from != m_to)
        m_from->setEnabled(false);
    const bool verticalMenu = m_chrome->currentMenuPosition() == MenuPosition::leftVertical;

    // The main pipeline plays its steps in the order they are added, so these calls set the
    // sequence. Going home takes the menu out and back; a screen that does not fade the chrome on
    // scroll has the chrome restored alongside; one that does gets neither.
    addFadeOut();
    if (m_isNavigatingHome)
        addMenuRoundTrip(verticalMenu);
    else if (!m_destination || !m_destination->supportsFadeOnScroll())
        restoreChromeAlongside();
    addFadeIn(std::move(completed));

    m_main->start();
    // The main pipeline has joined this one and, on the way home, the menu collapse, so each must
    // be started or the new page would never fade in.
    m_headerCollapse->start();
    if (m_isNavigatingHome)
        m_menuCollapse->start();
}

void ScreenTransitionAnimator::addFadeOut() {
    QPointer<NavigationChrome> weak(m_chrome);
    QPointer<QQuickItem> from(m_from);
    m_main->addAnimation(
        [weak, from] {
            if (weak)
                weak->setHeaderAlpha(0);
            ViewAnimation::set(from, "opacity", 0.0);
        },
        fromViewFadeOutDuration);
    addHeaderCollapse(*m_headerCollapse, headerCollapseFadeOutDuration);
    // The old page's fade and the header's collapse overlap; the new page waits for whichever ends
    // last.
    m_main->join(m_headerCollapse);
}

void ScreenTransitionAnimator::addMenuRoundTrip(bool verticalMenu) {
    QPointer<NavigationChrome> weak(m_chrome);
    m_menuCollapse->addAnimation(Concurrency::doNotBlockPipeline, navMenuFadeOutDuration, 0, [weak] {
        if (!weak)
            return;
        weak->setMenuAlpha(0, 0);
        weak->setHeaderSecondaryButtonsAlpha(0);
    });
    if (verticalMenu)
        m_chrome->addMenuCollapseStep(*m_menuCollapse, navMenuCollapseDuration);
    // Holds the main pipeline until the menu is away, so the home button comes back only after
    // that.
    m_main->join(m_menuCollapse);
    m_main->addAnimation(
        [weak] {
            // The back button's alpha is read when the step runs and written back, so only the
            // home button changes.
            if (weak)
                weak->setHomeAndBackButtonsAlpha(1, weak->backButtonAlpha());
        },
        headerFadeInDuration);
    // Only queued here; the block in addFadeIn() starts this pipeline once the collapse is over.
    m_menuExpand->addAnimation(Concurrency::doNotBlockPipeline, navMenuFadeInDuration, 0, [weak] {
        if (!weak)
            return;
        weak->setMenuAlpha(1, 1);
        weak->setHeaderSecondaryButtonsAlpha(1);
    });
    if (verticalMenu)
        m_chrome->addMenuExpandStep(*m_menuExpand, navMenuExpandDuration);
}

void ScreenTransitionAnimator::restoreChromeAlongside() {
    NavigationChrome* chrome = m_chrome;
    // Outside the pipelines: the chrome comes back while the rest plays.
    m_opacityRestore =
        ViewAnimation::run(static_cast<int>(navAndHeaderOpacityFadeInDuration * 1000), [chrome] {
            chrome->setMenuAlpha(1, 1);
            chrome->setHomeAndBackButtonsAlpha(1, 1);
            chrome->setHeaderSecondaryButtonsAlpha(1);
        });
    // The handle is kept: dropping it would cancel the timer at once.
    auto restore = m_opacityRestore;
    m_opacityRestoreTimer = m_clock.after(static_cast<int>(navAndHeaderOpacityFadeInDuration * 1000), chrome,
                                          [restore] { restore->finish(); });
}

void ScreenTransitionAnimator::addFadeIn(std::function<void()> completed) {
    QPointer<NavigationChrome> weak(m_chrome);
    QPointer<QQuickItem> from(m_from);
    QPointer<QQuickItem> to(m_to);
    // The title is read now, while the steps are built, not when the header expands.
    addHeaderExpand(*m_headerExpand, m_destination ? m_destination->screenTitle() : std::nullopt,
                    headerExpandDuration);
    auto expand = m_headerExpand;
    auto menuExpand = m_menuExpand;
    // Nothing joins these two, so they play alongside the fade-in and the completion does not wait
    // for them.
    m_main->addBlock([expand, menuExpand] {
        expand->start();
        menuExpand->start();
    });
    // Copied into the step, which then never has to reach the destination's delegate while it
    // plays.
    std::optional<GradientColor> gradient =
        m_destination ? m_destination->navigationGradient() : std::optional<GradientColor>();
    m_main->addAnimation(
        [weak, to, gradient] {
            if (!weak)
                return;
            // The gradient changes at once; only the alphas animate.
            ViewAnimation::run(0, [&] { weak->setHeaderGradient(gradient); });
            weak->setHeaderAlpha(1);
            ViewAnimation::set(to, "opacity", 1.0);
        },
        toViewFadeInDuration);
    // The pipeline owns the block below, so a strong pointer in it would keep the pipeline alive
    // for good.
    std::weak_ptr<AnimationPipeline> main = m_main;
    m_main->addBlock([from, to, main, completed = std::move(completed)] {
        LOG_DEBUG("ScreenTransitionAnimator completing");
        // The old page may still be on the stack, so it is hidden but takes input again for when
        // it returns. If both are one page, hiding it would blank the screen.
        if (from && from != to) {
            from->setVisible(false);
            from->setEnabled(true);
        }
        if (auto pipeline = main.lock())
            LOG_VERBOSE("mainAnimatorPipeline: " + std::to_string(pipeline->elapsedTime()));
        if (completed)
            completed();
    });
}

void ScreenTransitionAnimator::addHeaderCollapse(AnimationPipeline& pipeline, double duration) {
    NavigationChrome* chrome = m_chrome;
    // A second-level header goes back to the first level instead of collapsing its title.
    if (chrome->headerDisplayState() == NavigationChrome::HeaderDisplayState::secondLevel) {
        chrome->addHeaderFirstLevelAnimation(pipeline, duration);
        return;
    }
    QPointer<NavigationChrome> weak(chrome);
    auto collapse = [weak] {
        if (weak)
            weak->collapseHeaderTitle();
    };
    // An empty title has nothing to animate, so its collapse runs as a block and the joined main
    // pipeline does not wait out the duration.
    if (!chrome->headerTitle().isEmpty())
        pipeline.addAnimation(collapse, duration);
    else
        pipeline.addBlock(collapse);
}

void ScreenTransitionAnimator::addHeaderExpand(AnimationPipeline& pipeline,
                                               const std::optional<QString>& title, double duration) {
    NavigationChrome* chrome = m_chrome;
    // The depth counts the new page: 1 is a root screen, which expands its title. From 2 on, the
    // second-level step is added only if the header stands at the first level as this is built;
    // otherwise nothing is added.
    if (m_depth == 1)
        chrome->addHeaderTitleExpand(pipeline, title, duration);
    else if (m_depth >= 2 && chrome->headerDisplayState() == NavigationChrome::HeaderDisplayState::firstLevel)
        chrome->addHeaderSecondLevelAnimation(pipeline, duration);
}

} // namespace ostrel
