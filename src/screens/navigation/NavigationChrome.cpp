/*
 * Holds the visual state of the header, menu, message bar and cast controls, and changes it either
 * at once or as steps added to a caller's pipeline. Values that can animate are written by
 * property name through ViewAnimation, while plain state is set directly and followed by a signal.
 * Header steps are bound to m_headerSteps, so a direct jump to a header layout can supersede those
 * still waiting; menu steps are bound to the object's lifetime alone.
 */
#include "screens/navigation/NavigationChrome.h"

#include "platform/Clock.h"
#include "ui/navigation/AnimationPipeline.h"
#include "ui/navigation/ViewAnimation.h"
#include "ui/style/ScreenStyleObject.h"

namespace ostrel {

NavigationChrome::NavigationChrome(Clock& animationClock, QObject* parent)
    : QObject(parent)
    , m_animationClock(animationClock) {}

void NavigationChrome::showCastControls(bool show) {
    // Without mini-controls there is nothing to show.
    m_castControlsShown = show && m_castControls;
    // The refresh comes before the signal, so listeners react to controls that are up to date.
    if (m_castControlsShown && m_castControlsRefresh)
        m_castControlsRefresh();
    emit alphasChanged();
}

void NavigationChrome::setStatusBarVisible(bool visible) {
    m_statusBarHidden = !visible;
    emit alphasChanged();
}

void NavigationChrome::setMenuAlpha(qreal menuAlpha, qreal otherIconsAlpha) {
    ViewAnimation::set(this, "menuAlpha", menuAlpha);
    ViewAnimation::set(this, "otherIconsAlpha", otherIconsAlpha);
}

void NavigationChrome::setHomeAndBackButtonsAlpha(qreal homeAlpha, qreal backAlpha) {
    ViewAnimation::set(this, "homeButtonAlpha", homeAlpha);
    ViewAnimation::set(this, "backButtonAlpha", backAlpha);
}

void NavigationChrome::setHeaderSecondaryButtonsAlpha(qreal alpha) {
    ViewAnimation::set(this, "headerSecondaryButtonsAlpha", alpha);
}

void NavigationChrome::setHeaderAlpha(qreal alpha) {
    ViewAnimation::set(this, "headerAlpha", alpha);
}

void NavigationChrome::write(qreal& field, qreal value) {
    // The comparison is relative and would be useless near zero, hence the shift by 1. From 0 to
    // 1e-14 it compares 1 with 1.00000000000001, which counts as equal, so nothing is written or
    // signalled.
    if (qFuzzyCompare(field + 1, value + 1))
        return;
    field = value;
    emit alphasChanged();
}

void NavigationChrome::setGlobalMessageBar(bool visible, bool animated) {
    if (m_messageBarShown == visible)
        return;
    // The texts are refreshed before the bar's state changes, so it does not appear with an old
    // message.
    if (m_messageBar)
        m_messageBar->update();
    m_messageBarShown = visible;
    emit headerChanged();
    // The flag above changes at once and the alpha follows over 300 ms, or immediately when not
    // animated.
    ViewAnimation::run(animated ? 300 : 0,
                       [this, visible] { ViewAnimation::set(this, "messageBarAlpha", visible ? 1.0 : 0.0); });
}

void NavigationChrome::setBackButtonShown(bool shown) {
    if (m_backShown == shown)
        return;
    m_backShown = shown;
    emit headerChanged();
}

// This is a flag and not a count: after two calls with true, a single false ends the running
// state.
void NavigationChrome::setTransitionAnimationRunning(bool running) {
    if (m_transitionRunning == running)
        return;
    m_transitionRunning = running;
    emit transitionChanged();
}

void NavigationChrome::setHeaderToInitialDisplayState() {
    m_headerState = HeaderDisplayState::firstLevel;
    // What a transition still has to play of the header is for a layout no longer wanted; the
    // changes go through the animator, which stops any animation of them still running.
    m_headerSteps.supersede();
    // A duration of zero applies the values at once. The back button's alpha returns to 1 although
    // the button is hidden below, so no faded value is left over for its next showing.
    ViewAnimation::run(0, [this] {
        ViewAnimation::set(this, "homeButtonShift", 0.0);
        setHeaderTitle(std::nullopt);
        expandHeaderTitle();
        ViewAnimation::set(this, "backButtonAlpha", 1.0);
    });
    setBackButtonShown(false);
    // Emitted here for the header state too, since setBackButtonShown() stays silent when the
    // button was already hidden.
    emit headerChanged();
}

void NavigationChrome::setHeaderToSecondLevel() {
    // Must come before the new steps are bound, or it would discard them along with the old ones.
    m_headerSteps.supersede();
    auto pipeline =
        AnimationPipeline::make(QStringLiteral("header second level without animation"), m_animationClock);
    // Sets the header state and queues steps whose end values are the same as those written
    // directly below, so playing them later leaves the layout as it is.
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

void NavigationChrome::collapseHeaderTitle() {
    ViewAnimation::set(this, "titleExpansion", 0.0);
    ViewAnimation::set(this, "titleAlpha", 0.0);
}

void NavigationChrome::expandHeaderTitle() {
    ViewAnimation::set(this, "titleExpansion", 1.0);
    ViewAnimation::set(this, "titleAlpha", 1.0);
}

void NavigationChrome::setHeaderTitle(const std::optional<QString>& title) {
    // No title and an empty title are the same here: both clear the text, and neither signals if
    // it was already empty.
    const QString text = title.value_or(QString());
    if (text == m_headerTitle)
        return;
    m_headerTitle = text;
    emit headerChanged();
}

void NavigationChrome::setHeaderGradient(const std::optional<GradientColor>& gradient) {
    m_headerGradient = ScreenStyleObject::gradientValue(gradient);
    emit headerChanged();
}

void NavigationChrome::setBottomMenuGradient(const std::optional<GradientColor>& gradient) {
    // Only the bottom menu draws one; at the left the setting waits for the next change.
    if (m_menuPosition != MenuPosition::bottomHorizontal)
        return;
    m_bottomMenuGradient = ScreenStyleObject::gradientValue(gradient);
    emit headerChanged();
}

void NavigationChrome::addHeaderFirstLevelAnimation(AnimationPipeline& pipeline, double duration) {
    // The state changes when the step is added, not when it plays, so readers see the target level
    // while the animation is still waiting.
    m_headerState = HeaderDisplayState::firstLevel;
    emit headerChanged();
    pipeline.addAnimation(m_headerSteps.bind([this] {
        ViewAnimation::set(this, "backButtonAlpha", 0.0);
        // The button stays shown during the fade and is hidden in the completion; hiding it first
        // would cut the fade short.
        ViewAnimation::set(this, "homeButtonShift", 0.0);
    }),
                          duration, m_headerSteps.bind([this](bool) { setBackButtonShown(false); }));
}

void NavigationChrome::addHeaderSecondLevelAnimation(AnimationPipeline& pipeline, double duration) {
    m_headerState = HeaderDisplayState::secondLevel;
    emit headerChanged();
    // The reverse order of the first-level step: the button is shown and made opaque in a block,
    // and then the home button shifts while the title collapses.
    pipeline.addBlock(m_headerSteps.bind([this] {
        setBackButtonShown(true);
        writeBackButtonAlpha(1);
    }));
    pipeline.addAnimation(m_headerSteps.bind([this] {
        ViewAnimation::set(this, "homeButtonShift", 1.0);
        collapseHeaderTitle();
    }),
                          duration);
}

void NavigationChrome::addHeaderTitleExpand(AnimationPipeline& pipeline, const std::optional<QString>& title,
                                            double duration) {
    // The text is set in a block ahead of the expansion, so the new title is what opens. It is
    // captured by value because the block runs after this call has returned.
    pipeline.addBlock(m_headerSteps.bind([this, title] { setHeaderTitle(title); }));
    pipeline.addAnimation(m_headerSteps.bind([this] { expandHeaderTitle(); }), duration);
}

void NavigationChrome::addMenuCollapseStep(AnimationPipeline& pipeline, double duration) {
    // Bound to m_lifetime and not to m_headerSteps, so resetting the header does not drop a menu
    // step and leave the menu collapsed.
    pipeline.addAnimation(m_lifetime.bind([this] { ViewAnimation::set(this, "menuCollapse", 1.0); }),
                          duration);
}

void NavigationChrome::addMenuExpandStep(AnimationPipeline& pipeline, double duration) {
    pipeline.addAnimation(m_lifetime.bind([this] { ViewAnimation::set(this, "menuCollapse", 0.0); }),
                          duration);
}

void NavigationChrome::reportChromeGeometry(bool bottomMenu, qreal homeBottom, qreal headerBottom,
                                            qreal menuTop, qreal menuBottom, qreal menuTrailing,
                                            qreal bottomMenuTop, qreal bottomMenuHeight,
                                            qreal settingsIconBottom, qreal searchIconBottom) {
    const MenuPosition position = bottomMenu ? MenuPosition::bottomHorizontal : MenuPosition::leftVertical;
    // Compared before the position is overwritten, and signalled after the geometry is stored, so
    // a handler of menuPositionChanged reads the new measurements.
    const bool moved = position != m_menuPosition;
    m_menuPosition = position;
    // The values are matched by position, so their order must follow the member order of the
    // geometry type.
    m_geometry = {homeBottom,       headerBottom,       menuTop,
                  menuBottom,       menuTrailing,       bottomMenuTop,
                  bottomMenuHeight, settingsIconBottom, searchIconBottom};
    if (moved)
        emit menuPositionChanged();
}

// Measurements of the menu not in use are reported as 0, whatever was last stored. With the menu
// at the bottom, a stored left-menu bottom of 400 still gives 0.
qreal NavigationChrome::leftVerticalMenuBottomY() const {
    return m_menuPosition == MenuPosition::bottomHorizontal ? 0 : m_geometry.leftVerticalMenuBottomY;
}
qreal NavigationChrome::leftVerticalMenuTrailingX() const {
    return m_menuPosition == MenuPosition::bottomHorizontal ? 0 : m_geometry.leftVerticalMenuTrailingX;
}
// The opposite case: the bottom menu's values read as 0 while the menu is at the left.
qreal NavigationChrome::bottomHorizontalMenuTopY() const {
    return m_menuPosition == MenuPosition::leftVertical ? 0 : m_geometry.bottomHorizontalMenuTopY;
}
qreal NavigationChrome::bottomHorizontalMenuHeight() const {
    return m_menuPosition == MenuPosition::leftVertical ? 0 : m_geometry.bottomHorizontalMenuHeight;
}

} // namespace ostrel
