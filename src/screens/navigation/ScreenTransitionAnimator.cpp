#include "screens/navigation/ScreenTransitionAnimator.h"

#include "foundation/Log.h"
#include "platform/Clock.h"
#include "screens/navigation/NavigationContainer.h"
#include "ui/navigation/AnimationPipeline.h"
#include "ui/navigation/NavigationScreenDelegate.h"
#include "ui/navigation/ViewAnimation.h"

#include <cmath>

namespace ostrel {

using Concurrency = AnimationPipeline::Concurrency;

ScreenTransitionAnimator::ScreenTransitionAnimator(NavigationContainer& container, QQuickItem* from,
                                                   QQuickItem* to,
                                                   const NavigationScreenDelegate* destination,
                                                   bool isNavigatingHome)
    : m_container(&container)
    , m_from(from)
    , m_to(to)
    , m_destination(destination)
    , m_isNavigatingHome(isNavigatingHome) {
    Clock& clock = container.animationClock();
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
    if (m_opacityRestore)
        m_opacityRestore->finish();
}

void ScreenTransitionAnimator::animateTransition(std::function<void()> completed) {
    if (!m_container || !m_to)
        return;
    NavigationContainer* container = m_container;
    container->setTransitionAnimationRunning(true);
    m_to->setOpacity(0);
    m_to->setVisible(true);
    // The screen going takes no more taps, faded or not: a tap during the entrance is the new
    // screen's, and never reaches a control of the old one through it or over it.
    m_to->setEnabled(true);
    if (m_from && m_from != m_to)
        m_from->setEnabled(false);
    const bool verticalMenu = container->currentMenuPosition() == MenuPosition::leftVertical;
    QPointer<NavigationContainer> weak(container);
    QPointer<QQuickItem> from(m_from);
    QPointer<QQuickItem> to(m_to);

    m_main->addAnimation(
        [weak, from] {
            if (weak)
                weak->setHeaderAlpha(0);
            ViewAnimation::set(from, "opacity", 0.0);
        },
        fromViewFadeOutDuration);
    addHeaderCollapse(*m_headerCollapse, headerCollapseFadeOutDuration);
    m_main->join(m_headerCollapse);

    if (m_isNavigatingHome) {
        m_menuCollapse->addAnimation(Concurrency::doNotBlockPipeline, navMenuFadeOutDuration, 0, [weak] {
            if (!weak)
                return;
            weak->setMenuAlpha(0, 0);
            weak->setHeaderSecondaryButtonsAlpha(0);
        });
        if (verticalMenu)
            container->addMenuCollapseStep(*m_menuCollapse, navMenuCollapseDuration);
        m_main->join(m_menuCollapse);
        m_main->addAnimation(
            [weak] {
                if (weak)
                    weak->setHomeAndBackButtonsAlpha(1, weak->backButtonAlpha());
            },
            headerFadeInDuration);
        m_menuExpand->addAnimation(Concurrency::doNotBlockPipeline, navMenuFadeInDuration, 0, [weak] {
            if (!weak)
                return;
            weak->setMenuAlpha(1, 1);
            weak->setHeaderSecondaryButtonsAlpha(1);
        });
        if (verticalMenu)
            container->addMenuExpandStep(*m_menuExpand, navMenuExpandDuration);
    } else if (!m_destination || !m_destination->supportsFadeOnScroll()) {
        // Outside the pipelines: the chrome comes back while the rest plays.
        m_opacityRestore =
            ViewAnimation::run(static_cast<int>(navAndHeaderOpacityFadeInDuration * 1000), [container] {
                container->setMenuAlpha(1, 1);
                container->setHomeAndBackButtonsAlpha(1, 1);
                container->setHeaderSecondaryButtonsAlpha(1);
            });
        // The handle is kept: dropping it would cancel the timer at once.
        auto restore = m_opacityRestore;
        m_opacityRestoreTimer =
            container->animationClock().after(static_cast<int>(navAndHeaderOpacityFadeInDuration * 1000),
                                              container, [restore] { restore->finish(); });
    }

    addHeaderExpand(*m_headerExpand, m_destination ? m_destination->screenTitle() : std::nullopt,
                    headerExpandDuration);
    auto expand = m_headerExpand;
    auto menuExpand = m_menuExpand;
    m_main->addBlock([expand, menuExpand] {
        expand->start();
        menuExpand->start();
    });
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
    std::weak_ptr<AnimationPipeline> main = m_main;
    m_main->addBlock([weak, from, to, main, completed = std::move(completed)] {
        LOG_DEBUG("ScreenTransitionAnimator completing");
        if (from && from != to) {
            from->setVisible(false);
            from->setEnabled(true);
        }
        if (weak)
            weak->setTransitionAnimationRunning(false);
        if (auto pipeline = main.lock())
            LOG_VERBOSE("mainAnimatorPipeline: " + std::to_string(pipeline->elapsedTime()));
        if (completed)
            completed();
    });

    m_main->start();
    m_headerCollapse->start();
    if (m_isNavigatingHome)
        m_menuCollapse->start();
}

void ScreenTransitionAnimator::addHeaderCollapse(AnimationPipeline& pipeline, double duration) {
    NavigationContainer* container = m_container;
    if (container->headerDisplayState() == NavigationContainer::HeaderDisplayState::secondLevel) {
        container->addHeaderFirstLevelAnimation(pipeline, duration);
        return;
    }
    QPointer<NavigationContainer> weak(container);
    auto collapse = [weak] {
        if (weak)
            weak->collapseHeaderTitle();
    };
    if (!container->headerTitle().isEmpty())
        pipeline.addAnimation(collapse, duration);
    else
        pipeline.addBlock(collapse);
}

void ScreenTransitionAnimator::addHeaderExpand(AnimationPipeline& pipeline,
                                               const std::optional<QString>& title, double duration) {
    NavigationContainer* container = m_container;
    const int depth = container->depth();
    if (depth == 1)
        container->addHeaderTitleExpand(pipeline, title, duration);
    else if (depth >= 2 &&
             container->headerDisplayState() == NavigationContainer::HeaderDisplayState::firstLevel)
        container->addHeaderSecondLevelAnimation(pipeline, duration);
}

} // namespace ostrel
