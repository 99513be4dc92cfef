#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/navigation/ConnectionBanner.h"
#include "screens/navigation/GlobalMessageBar.h"
#include "ui/navigation/ChromeControl.h"
#include "ui/navigation/NavigationHeader.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace ostrel {

class AnimationPipeline;
class Clock;

/// The chrome around the stack of screens: the header's level, title and gradients, the
/// animated alphas of the header and the menu, the message bar, the cast mini-controls and the
/// geometry the root view reports. Screens never write the animated values; the transitions,
/// the launch animation and the scroll faders do, through the operations here.
class NavigationChrome : public QObject, public ChromeControl {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of the navigation container")
    // The header as drawn: its level, title and gradient change when the transition gets there.
    Q_PROPERTY(bool secondLevel READ secondLevel NOTIFY headerChanged FINAL)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY headerChanged FINAL)
    Q_PROPERTY(QVariant headerGradient READ headerGradient NOTIFY headerChanged FINAL)
    Q_PROPERTY(QVariant bottomMenuGradient READ bottomMenuGradient NOTIFY headerChanged FINAL)
    Q_PROPERTY(bool backButtonShown READ backButtonShown NOTIFY headerChanged FINAL)
    Q_PROPERTY(bool transitionAnimationRunning READ transitionAnimationRunning NOTIFY transitionChanged FINAL)
    // Animated values, written through ViewAnimation.
    Q_PROPERTY(qreal headerAlpha READ headerAlpha WRITE writeHeaderAlpha NOTIFY alphasChanged FINAL)
    Q_PROPERTY(qreal menuAlpha READ menuAlpha WRITE writeMenuAlpha NOTIFY alphasChanged FINAL)
    Q_PROPERTY(
        qreal otherIconsAlpha READ otherIconsAlpha WRITE writeOtherIconsAlpha NOTIFY alphasChanged FINAL)
    Q_PROPERTY(
        qreal homeButtonAlpha READ homeButtonAlpha WRITE writeHomeButtonAlpha NOTIFY alphasChanged FINAL)
    Q_PROPERTY(
        qreal backButtonAlpha READ backButtonAlpha WRITE writeBackButtonAlpha NOTIFY alphasChanged FINAL)
    Q_PROPERTY(qreal headerSecondaryButtonsAlpha READ headerSecondaryButtonsAlpha WRITE
                   writeHeaderSecondaryButtonsAlpha NOTIFY alphasChanged FINAL)
    Q_PROPERTY(qreal titleAlpha READ titleAlpha WRITE writeTitleAlpha NOTIFY alphasChanged FINAL)
    /// 1 with the title beside the home button, 0 with it pushed out of view.
    Q_PROPERTY(qreal titleExpansion READ titleExpansion WRITE writeTitleExpansion NOTIFY alphasChanged FINAL)
    /// 0 with the home button at the leading edge, 1 with it right of the back button.
    Q_PROPERTY(
        qreal homeButtonShift READ homeButtonShift WRITE writeHomeButtonShift NOTIFY alphasChanged FINAL)
    /// 0 with the menu buttons in place, 1 with them moved up out of the menu.
    Q_PROPERTY(qreal menuCollapse READ menuCollapse WRITE writeMenuCollapse NOTIFY alphasChanged FINAL)
    Q_PROPERTY(bool statusBarHidden READ statusBarHidden NOTIFY alphasChanged FINAL)
    Q_PROPERTY(bool castControlsShown READ castControlsShown NOTIFY alphasChanged FINAL)
    /// The cast mini-controls: the page that draws them and its controller, none without them.
    Q_PROPERTY(QUrl castControlsPage READ castControlsPage CONSTANT FINAL)
    Q_PROPERTY(QObject* castControls READ castControls CONSTANT FINAL)
    Q_PROPERTY(ostrel::ConnectionBanner* connectionBanner READ connectionBanner CONSTANT FINAL)
    Q_PROPERTY(ostrel::GlobalMessageBar* messageBar READ messageBar CONSTANT FINAL)
    Q_PROPERTY(ostrel::NavigationHeader* header READ header CONSTANT FINAL)
    Q_PROPERTY(bool messageBarShown READ messageBarShown NOTIFY headerChanged FINAL)
    Q_PROPERTY(
        qreal messageBarAlpha READ messageBarAlpha WRITE writeMessageBarAlpha NOTIFY alphasChanged FINAL)

public:
    /// `animationClock` times the header's steps set without a transition.
    explicit NavigationChrome(Clock& animationClock, QObject* parent = nullptr);

    /// The no-connection notice the root view draws; set before the view is made.
    void setConnectionBanner(ConnectionBanner* banner) { m_connectionBanner = banner; }
    ConnectionBanner* connectionBanner() const { return m_connectionBanner; }
    /// The preview-pass strip under the header; set before the view is made. `animated` is
    /// whether hiding it after menu actions animates.
    void setGlobalMessageBar(GlobalMessageBar* bar, bool animated) {
        m_messageBar = bar;
        m_messageBarAnimated = animated;
    }
    GlobalMessageBar* messageBar() const { return m_messageBar; }
    /// Refreshes the bar, then shows or hides it. The container itself only ever hides it.
    void setGlobalMessageBar(bool visible, bool animated);
    /// After a menu action the bar hides, animated as configured and as `animated` allows.
    void hideMessageBarAfterMenuAction(bool animated = true) {
        setGlobalMessageBar(false, m_messageBarAnimated && animated);
    }
    bool messageBarShown() const { return m_messageBarShown; }
    qreal messageBarAlpha() const { return m_messageBarAlpha; }
    /// The cast mini-controls that stand in for a minimised player, drawn by `page` over
    /// `controls`; `refresh` brings them up to date each time they show. Set before the view is
    /// made.
    void setCastControls(const QUrl& page, QObject* controls, std::function<void()> refresh) {
        m_castControlsPage = page;
        m_castControls = controls;
        m_castControlsRefresh = std::move(refresh);
    }
    QUrl castControlsPage() const { return m_castControlsPage; }
    QObject* castControls() const { return m_castControls; }
    void showCastControls(bool show);
    bool castControlsShown() const { return m_castControlsShown; }
    /// The station logo and cast button among the header's secondary buttons; set before the
    /// view is made.
    void setNavigationHeader(NavigationHeader* header) { m_header = header; }
    NavigationHeader* header() const { return m_header; }

    /// The chrome's geometry as the root view lays it out, in window coordinates.
    struct Geometry {
        qreal homeButtonVisibleBottomY = 0;
        qreal headerBottomY = 0;
        qreal leftVerticalMenuTopY = 0;
        qreal leftVerticalMenuBottomY = 0;
        qreal leftVerticalMenuTrailingX = 0;
        qreal bottomHorizontalMenuTopY = 0;
        qreal bottomHorizontalMenuHeight = 0;
        /// Visible bottoms of the settings and search icons (none drawn: the menu's top).
        qreal settingsIconBottomY = 0;
        qreal searchIconBottomY = 0;
    };
    /// Reported by the root view after every layout; `bottomMenu` is the menu position.
    Q_INVOKABLE void reportChromeGeometry(bool bottomMenu, qreal homeBottom, qreal headerBottom,
                                          qreal menuTop, qreal menuBottom, qreal menuTrailing,
                                          qreal bottomMenuTop, qreal bottomMenuHeight,
                                          qreal settingsIconBottom, qreal searchIconBottom);
    const Geometry& geometry() const { return m_geometry; }

    qreal headerAlpha() const { return m_headerAlpha; }
    qreal titleAlpha() const { return m_titleAlpha; }
    qreal titleExpansion() const { return m_titleExpansion; }
    qreal homeButtonShift() const { return m_homeShift; }
    qreal menuCollapse() const { return m_menuCollapse; }
    qreal menuAlpha() const { return m_menuAlpha; }
    qreal otherIconsAlpha() const { return m_otherIconsAlpha; }
    qreal homeButtonAlpha() const { return m_homeAlpha; }
    qreal backButtonAlpha() const { return m_backAlpha; }
    qreal headerSecondaryButtonsAlpha() const { return m_headerSecondaryAlpha; }
    bool statusBarHidden() const { return m_statusBarHidden; }

    // The header, for the transitions. Each add… operation changes the level at once and adds
    // the steps that draw it to the caller's pipeline.
    enum class HeaderDisplayState { firstLevel, secondLevel };
    HeaderDisplayState headerDisplayState() const { return m_headerState; }
    bool secondLevel() const { return m_headerState == HeaderDisplayState::secondLevel; }
    QString headerTitle() const { return m_headerTitle; }
    QVariant headerGradient() const { return m_headerGradient; }
    QVariant bottomMenuGradient() const { return m_bottomMenuGradient; }
    bool backButtonShown() const { return m_backShown; }
    void setTransitionAnimationRunning(bool running);
    void setHeaderToInitialDisplayState();
    void setHeaderToSecondLevel();
    void collapseHeaderTitle();
    void expandHeaderTitle();
    void setHeaderTitle(const std::optional<QString>& title);
    void setHeaderGradient(const std::optional<GradientColor>& gradient);
    void setBottomMenuGradient(const std::optional<GradientColor>& gradient);
    void setHeaderAlpha(qreal alpha);
    void addHeaderFirstLevelAnimation(AnimationPipeline& pipeline, double duration);
    void addHeaderSecondLevelAnimation(AnimationPipeline& pipeline, double duration);
    void addHeaderTitleExpand(AnimationPipeline& pipeline, const std::optional<QString>& title,
                              double duration);
    /// The menu view's two steps: its buttons move up out of the menu, and back.
    void addMenuCollapseStep(AnimationPipeline& pipeline, double duration);
    void addMenuExpandStep(AnimationPipeline& pipeline, double duration);

    // ChromeControl
    MenuPosition currentMenuPosition() const override { return m_menuPosition; }
    void setStatusBarVisible(bool visible) override;
    void setMenuAlpha(qreal menuAlpha, qreal otherIconsAlpha) override;
    void setHomeAndBackButtonsAlpha(qreal homeAlpha, qreal backAlpha) override;
    void setHeaderSecondaryButtonsAlpha(qreal alpha) override;
    qreal menuIconAlpha() const override { return m_menuAlpha; }
    bool transitionAnimationRunning() const override { return m_transitionRunning; }
    qreal homeButtonVisibleBottomY() const override { return m_geometry.homeButtonVisibleBottomY; }
    qreal headerBottomY() const override { return m_geometry.headerBottomY; }
    qreal leftVerticalMenuBottomY() const override;
    qreal leftVerticalMenuTrailingX() const override;
    qreal bottomHorizontalMenuTopY() const override;
    qreal bottomHorizontalMenuHeight() const override;
    qreal leftVerticalMenuTopY() const override { return m_geometry.leftVerticalMenuTopY; }
    qreal settingsIconVisibleBottomY() const override { return m_geometry.settingsIconBottomY; }
    qreal searchIconVisibleBottomY() const override { return m_geometry.searchIconBottomY; }

signals:
    void alphasChanged();
    void headerChanged();
    void transitionChanged();
    /// The menu moved between the leading edge and the bottom.
    void menuPositionChanged();

private:
    void write(qreal& field, qreal value);
    void writeHeaderAlpha(qreal value) { write(m_headerAlpha, value); }
    void writeMenuAlpha(qreal value) { write(m_menuAlpha, value); }
    void writeOtherIconsAlpha(qreal value) { write(m_otherIconsAlpha, value); }
    void writeHomeButtonAlpha(qreal value) { write(m_homeAlpha, value); }
    void writeBackButtonAlpha(qreal value) { write(m_backAlpha, value); }
    void writeHeaderSecondaryButtonsAlpha(qreal value) { write(m_headerSecondaryAlpha, value); }
    void writeTitleAlpha(qreal value) { write(m_titleAlpha, value); }
    void writeTitleExpansion(qreal value) { write(m_titleExpansion, value); }
    void writeHomeButtonShift(qreal value) { write(m_homeShift, value); }
    void writeMenuCollapse(qreal value) { write(m_menuCollapse, value); }
    void writeMessageBarAlpha(qreal value) { write(m_messageBarAlpha, value); }
    void setBackButtonShown(bool shown);

    Clock& m_animationClock;
    bool m_transitionRunning = false;
    HeaderDisplayState m_headerState = HeaderDisplayState::firstLevel;
    QString m_headerTitle;
    QVariant m_headerGradient;
    QVariant m_bottomMenuGradient;
    bool m_backShown = false;
    qreal m_headerAlpha = 1;
    qreal m_titleAlpha = 1;
    qreal m_titleExpansion = 1;
    qreal m_homeShift = 0;
    qreal m_menuCollapse = 0;
    qreal m_menuAlpha = 1;
    qreal m_otherIconsAlpha = 1;
    qreal m_homeAlpha = 1;
    qreal m_backAlpha = 1;
    qreal m_headerSecondaryAlpha = 1;
    bool m_statusBarHidden = false;
    MenuPosition m_menuPosition = MenuPosition::leftVertical;
    Geometry m_geometry;
    QPointer<ConnectionBanner> m_connectionBanner;
    QPointer<GlobalMessageBar> m_messageBar;
    QPointer<NavigationHeader> m_header;
    bool m_messageBarAnimated = false;
    bool m_messageBarShown = false;
    qreal m_messageBarAlpha = 0;
    bool m_castControlsShown = false;
    QUrl m_castControlsPage;
    QPointer<QObject> m_castControls;
    std::function<void()> m_castControlsRefresh;
    /// Superseded by every header layout set at once: a transition's header steps for an
    /// earlier one do nothing.
    LifetimeGuard m_headerSteps;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
