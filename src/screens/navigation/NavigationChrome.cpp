#include "screens/navigation/NavigationContainer.h"

#include "platform/Clock.h"
#include "ui/navigation/AnimationPipeline.h"
#include "ui/navigation/ViewAnimation.h"
#include "ui/style/ScreenStyleObject.h"

#include <QPointer>

// The chrome's state: the header's level, title and gradients, the animated alphas, the
// message bar and the geometry the root view reports.

namespace ostrel {

void NavigationContainer::showCastControls(bool show) {
    // Without mini-controls there is nothing to show.
    m_castControlsShown = show && m_castControls;
    if (m_castControlsShown && m_castControlsRefresh)
        m_castControlsRefresh();
    emit alphasChanged();
}

void NavigationContainer::setStatusBarVisible(bool visible) {
    m_statusBarHidden = !visible;
    emit alphasChanged();
}

void NavigationContainer::setMenuAlpha(qreal menuAlpha, qreal otherIconsAlpha) {
    ViewAnimation::set(this, "menuAlpha", menuAlpha);
    ViewAnimation::set(this, "otherIconsAlpha", otherIconsAlpha);
}

void NavigationContainer::setHomeAndBackButtonsAlpha(qreal homeAlpha, qreal backAlpha) {
    ViewAnimation::set(this, "homeButtonAlpha", homeAlpha);
    ViewAnimation::set(this, "backButtonAlpha", backAlpha);
}

void NavigationContainer::setHeaderSecondaryButtonsAlpha(qreal alpha) {
    ViewAnimation::set(this, "headerSecondaryButtonsAlpha", alpha);
}

void NavigationContainer::setHeaderAlpha(qreal alpha) {
    ViewAnimation::set(this, "headerAlpha", alpha);
}

namespace {
void write(NavigationContainer* container, qreal& field, qreal value) {
    if (qFuzzyCompare(field + 1, value + 1))
        return;
    field = value;
    emit container->alphasChanged();
}
} // namespace

void NavigationContainer::writeHeaderAlpha(qreal value) {
    write(this, m_headerAlpha, value);
}
void NavigationContainer::writeMenuAlpha(qreal value) {
    write(this, m_menuAlpha, value);
}
void NavigationContainer::writeOtherIconsAlpha(qreal value) {
    write(this, m_otherIconsAlpha, value);
}
void NavigationContainer::writeHomeButtonAlpha(qreal value) {
    write(this, m_homeAlpha, value);
}
void NavigationContainer::writeBackButtonAlpha(qreal value) {
    write(this, m_backAlpha, value);
}
void NavigationContainer::writeHeaderSecondaryButtonsAlpha(qreal value) {
    write(this, m_headerSecondaryAlpha, value);
}
void NavigationContainer::writeTitleAlpha(qreal value) {
    write(this, m_titleAlpha, value);
}
void NavigationContainer::writeTitleExpansion(qreal value) {
    write(this, m_titleExpansion, value);
}
void NavigationContainer::writeHomeButtonShift(qreal value) {
    write(this, m_homeShift, value);
}
void NavigationContainer::writeMenuCollapse(qreal value) {
    write(this, m_menuCollapse, value);
}

void NavigationContainer::writeMessageBarAlpha(qreal value) {
    write(this, m_messageBarAlpha, value);
}

void NavigationContainer::setGlobalMessageBar(bool visible, bool animated) {
    if (m_messageBarShown == visible)
        return;
    if (m_messageBar)
        m_messageBar->update();
    m_messageBarShown = visible;
    emit headerChanged();
    ViewAnimation::run(animated ? 300 : 0,
                       [this, visible] { ViewAnimation::set(this, "messageBarAlpha", visible ? 1.0 : 0.0); });
}

void NavigationContainer::setBackButtonShown(bool shown) {
    if (m_backShown == shown)
        return;
    m_backShown = shown;
    emit headerChanged();
}

void NavigationContainer::setTransitionAnimationRunning(bool running) {
    if (m_transitionRunning == running)
        return;
    m_transitionRunning = running;
    emit transitionChanged();
}

void NavigationContainer::setHeaderToInitialDisplayState() {
    m_headerState = HeaderDisplayState::firstLevel;
    // What a transition still has to play of the header is for a layout no longer wanted; the
    // changes go through the animator, which stops any animation of them still running.
    ++m_headerGeneration;
    ViewAnimation::run(0, [this] {
        ViewAnimation::set(this, "homeButtonShift", 0.0);
        setHeaderTitle(std::nullopt);
        expandHeaderTitle();
        ViewAnimation::set(this, "backButtonAlpha", 1.0);
    });
    setBackButtonShown(false);
    emit headerChanged();
}

void NavigationContainer::setHeaderToSecondLevel() {
    ++m_headerGeneration;
    auto pipeline =
        AnimationPipeline::make(QStringLiteral("header second level without animation"), *m_animationClock);
    addHeaderSecondLevelAnimation(*pipeline, 0);
    pipeline->start();
    // The level is drawn now, not a turn later.
    setBackButtonShown(true);
    ViewAnimation::run(0, [this] {
        ViewAnimation::set(this, "backButtonAlpha", 1.0);
        ViewAnimation::set(this, "homeButtonShift", 1.0);
        collapseHeaderTitle();
    });
}

void NavigationContainer::collapseHeaderTitle() {
    ViewAnimation::set(this, "titleExpansion", 0.0);
    ViewAnimation::set(this, "titleAlpha", 0.0);
}

void NavigationContainer::expandHeaderTitle() {
    ViewAnimation::set(this, "titleExpansion", 1.0);
    ViewAnimation::set(this, "titleAlpha", 1.0);
}

void NavigationContainer::setHeaderTitle(const std::optional<QString>& title) {
    const QString text = title.value_or(QString());
    if (text == m_headerTitle)
        return;
    m_headerTitle = text;
    emit headerChanged();
}

void NavigationContainer::setHeaderGradient(const std::optional<GradientColor>& gradient) {
    m_headerGradient = ScreenStyleObject::gradientValue(gradient);
    emit headerChanged();
}

void NavigationContainer::setBottomMenuGradient(const std::optional<GradientColor>& gradient) {
    // Only the bottom menu draws one; at the left the setting waits for the next change.
    if (m_menuPosition != MenuPosition::bottomHorizontal)
        return;
    m_bottomMenuGradient = ScreenStyleObject::gradientValue(gradient);
    emit headerChanged();
}

void NavigationContainer::addHeaderFirstLevelAnimation(AnimationPipeline& pipeline, double duration) {
    m_headerState = HeaderDisplayState::firstLevel;
    emit headerChanged();
    QPointer<NavigationContainer> self(this);
    const int generation = m_headerGeneration;
    pipeline.addAnimation(
        [self, generation] {
            if (!self || self->m_headerGeneration != generation)
                return;
            ViewAnimation::set(self, "backButtonAlpha", 0.0);
            ViewAnimation::set(self, "homeButtonShift", 0.0);
        },
        duration,
        [self, generation](bool) {
            if (self && self->m_headerGeneration == generation)
                self->setBackButtonShown(false);
        });
}

void NavigationContainer::addHeaderSecondLevelAnimation(AnimationPipeline& pipeline, double duration) {
    m_headerState = HeaderDisplayState::secondLevel;
    emit headerChanged();
    QPointer<NavigationContainer> self(this);
    const int generation = m_headerGeneration;
    pipeline.addBlock([self, generation] {
        if (!self || self->m_headerGeneration != generation)
            return;
        self->setBackButtonShown(true);
        self->writeBackButtonAlpha(1);
    });
    pipeline.addAnimation(
        [self, generation] {
            if (!self || self->m_headerGeneration != generation)
                return;
            ViewAnimation::set(self, "homeButtonShift", 1.0);
            self->collapseHeaderTitle();
        },
        duration);
}

void NavigationContainer::addHeaderTitleExpand(AnimationPipeline& pipeline,
                                               const std::optional<QString>& title, double duration) {
    QPointer<NavigationContainer> self(this);
    const int generation = m_headerGeneration;
    pipeline.addBlock([self, generation, title] {
        if (self && self->m_headerGeneration == generation)
            self->setHeaderTitle(title);
    });
    pipeline.addAnimation(
        [self, generation] {
            if (self && self->m_headerGeneration == generation)
                self->expandHeaderTitle();
        },
        duration);
}

void NavigationContainer::addMenuCollapseStep(AnimationPipeline& pipeline, double duration) {
    QPointer<NavigationContainer> self(this);
    pipeline.addAnimation([self] { ViewAnimation::set(self, "menuCollapse", 1.0); }, duration);
}

void NavigationContainer::addMenuExpandStep(AnimationPipeline& pipeline, double duration) {
    QPointer<NavigationContainer> self(this);
    pipeline.addAnimation([self] { ViewAnimation::set(self, "menuCollapse", 0.0); }, duration);
}

void NavigationContainer::reportChromeGeometry(bool bottomMenu, qreal homeBottom, qreal headerBottom,
                                               qreal menuTop, qreal menuBottom, qreal menuTrailing,
                                               qreal bottomMenuTop, qreal bottomMenuHeight,
                                               qreal settingsIconBottom, qreal searchIconBottom) {
    const MenuPosition position = bottomMenu ? MenuPosition::bottomHorizontal : MenuPosition::leftVertical;
    const bool moved = position != m_menuPosition;
    m_menuPosition = position;
    m_geometry = {homeBottom,       headerBottom,       menuTop,
                  menuBottom,       menuTrailing,       bottomMenuTop,
                  bottomMenuHeight, settingsIconBottom, searchIconBottom};
    if (moved && !m_entries.empty()) {
        auto* last = screenDelegate(m_entries.back()->screen.controller.get());
        setBottomMenuGradient(last ? last->bottomMenuGradient() : std::nullopt);
    }
}

qreal NavigationContainer::homeButtonVisibleBottomY() const {
    return m_geometry.homeButtonVisibleBottomY;
}
qreal NavigationContainer::headerBottomY() const {
    return m_geometry.headerBottomY;
}
qreal NavigationContainer::leftVerticalMenuBottomY() const {
    return m_menuPosition == MenuPosition::bottomHorizontal ? 0 : m_geometry.leftVerticalMenuBottomY;
}
qreal NavigationContainer::leftVerticalMenuTrailingX() const {
    return m_menuPosition == MenuPosition::bottomHorizontal ? 0 : m_geometry.leftVerticalMenuTrailingX;
}
qreal NavigationContainer::bottomHorizontalMenuTopY() const {
    return m_menuPosition == MenuPosition::leftVertical ? 0 : m_geometry.bottomHorizontalMenuTopY;
}
qreal NavigationContainer::bottomHorizontalMenuHeight() const {
    return m_menuPosition == MenuPosition::leftVertical ? 0 : m_geometry.bottomHorizontalMenuHeight;
}
qreal NavigationContainer::leftVerticalMenuTopY() const {
    return m_geometry.leftVerticalMenuTopY;
}

} // namespace ostrel
