#pragma once

#include "screens/navigation/ConnectionBanner.h"
#include "screens/navigation/GlobalMessageBar.h"
#include "ui/navigation/ChromeControl.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/NavigationHeader.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace ostrel {

class AnimationPipeline;
class Clock;
class ModalStack;
class ScreenTransitionAnimator;

/// The root container: turns menu items and destinations into the stack of screens of its
/// child area, presents modal screens, and owns the state of the chrome (title, back button,
/// menu). RootContainer.qml draws it and hands it its StackView.
class NavigationContainer : public QObject, public GlobalNavigation, public ChromeControl {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QVariantList menuItems READ menuItems NOTIFY menuChanged FINAL)
    Q_PROPERTY(QString selectedMenuItem READ selectedMenuItemName NOTIFY menuChanged FINAL)
    /// The stored value of the selected item, which is its button's slot in the menu.
    Q_PROPERTY(int selectedMenuSlot READ selectedMenuSlot NOTIFY menuChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY chromeChanged FINAL)
    Q_PROPERTY(int depth READ depth NOTIFY chromeChanged FINAL)
    Q_PROPERTY(QString topDestination READ topDestination NOTIFY chromeChanged FINAL)
    Q_PROPERTY(bool splashVisible READ splashVisible NOTIFY splashChanged FINAL)
    // The header as drawn: its level, title and gradient change when the transition gets there.
    Q_PROPERTY(bool secondLevel READ secondLevel NOTIFY headerChanged FINAL)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY headerChanged FINAL)
    Q_PROPERTY(QVariant headerGradient READ headerGradient NOTIFY headerChanged FINAL)
    Q_PROPERTY(QVariant bottomMenuGradient READ bottomMenuGradient NOTIFY headerChanged FINAL)
    Q_PROPERTY(bool backButtonShown READ backButtonShown NOTIFY headerChanged FINAL)
    Q_PROPERTY(bool transitionAnimationRunning READ transitionAnimationRunning NOTIFY transitionChanged FINAL)
    // Animated values; screens never write them, the container's operations do.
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
    /// What the launch sequence asks of the app once the splash has gone.
    struct LaunchHooks {
        /// A link arrived during the splash and waits.
        std::function<bool()> hasQueuedLink;
        /// Routes the waiting link.
        std::function<void()> serviceQueuedLink;
        /// One-time work after the splash: connectivity, the location check.
        std::function<void()> postSplashTasks;
    };

    /// Presents its modal screens on `modals`; `animationClock` times the transitions and the
    /// launch animation.
    NavigationContainer(ScreenRegistry& registry, ModalStack& modals, Clock* animationClock = nullptr,
                        QObject* parent = nullptr);
    ~NavigationContainer() override;
    /// Takes down every page and every screen presented over them, top first. The engine that
    /// made them must still exist: its owner calls this before destroying it.
    void releaseScreens();

    void setLaunchHooks(LaunchHooks hooks) { m_hooks = std::move(hooks); }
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
    /// The station logo and cast button among the header's secondary buttons; set before the
    /// view is made.
    void setNavigationHeader(NavigationHeader* header) { m_header = header; }
    NavigationHeader* header() const { return m_header; }
    bool messageBarShown() const { return m_messageBarShown; }
    qreal messageBarAlpha() const { return m_messageBarAlpha; }
    /// Refreshes the bar, then shows or hides it. The container itself only ever hides it.
    void setGlobalMessageBar(bool visible, bool animated);
    /// The splash has been shown and has gone: links are routed at once.
    bool isReadyToNavigateToRoutes() const { return m_didPresentSplash && m_didDismissSplash; }
    bool splashVisible() const { return m_didPresentSplash && !m_splashRemoved; }
    /// The root view shows the splash (once).
    Q_INVOKABLE void splashPresented();
    /// The splash animation ended.
    Q_INVOKABLE void splashScreenCompleted();
    /// The window has made the chrome (header, menu, stack), which it loads after the splash's
    /// first frame.
    Q_INVOKABLE void chromeLoaded() { emit chromeReady(); }
    /// Makes home beneath the splash, so that it has loaded and drawn its pictures when the
    /// splash goes; the launch animation still plays then. Nothing once a screen is shown.
    void prepareInitialScreenBeneathSplash();

    /// The chrome's geometry as the root view lays it out, in window coordinates.
    struct ChromeGeometry {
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
    const ChromeGeometry& chromeGeometry() const { return m_geometry; }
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
    bool castControlsShown() const override { return m_castControlsShown; }

    /// The area that shows the stack; set by RootContainer.qml when it is made.
    Q_INVOKABLE void attachStackView(QQuickItem* stackView);
    /// How far the header (with the message bar) and the bottom bars reach into the stack's
    /// area; set by RootContainer.qml as they change. A page that extends under the bars fills
    /// the area and keeps its content clear of them by these insets; any other page is laid out
    /// between them.
    Q_INVOKABLE void reportContentInsets(qreal top, qreal bottom);
    /// The header and the menu play their one-time entrance (after the splash).
    void performInitialAppLaunchAnimation();

    // The header, for the transition animator. Each add… operation changes the level at once
    // and adds the steps that draw it to the caller's pipeline.
    enum class HeaderDisplayState { firstLevel, secondLevel };
    HeaderDisplayState headerDisplayState() const { return m_headerState; }
    bool transitionAnimationRunning() const override { return m_transitionRunning; }
    qreal settingsIconVisibleBottomY() const override { return m_geometry.settingsIconBottomY; }
    qreal searchIconVisibleBottomY() const override { return m_geometry.searchIconBottomY; }
    qreal menuIconAlpha() const override { return m_menuAlpha; }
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
    Clock& animationClock() const { return *m_animationClock; }
    /// The page now drawn in the child area.
    QQuickItem* shownItem() const { return m_shownItem; }

    // From the chrome
    /// A menu button was tapped: `slot` is its place in the menu, the item's stored value.
    Q_INVOKABLE void menuItemSelected(int slot);
    Q_INVOKABLE void homeButtonTapped();
    Q_INVOKABLE void backButtonTapped();

    QVariantList menuItems() const;
    QString selectedMenuItemName() const { return QString::fromLatin1(menuItemName(m_selectedMenuItem)); }
    MenuItem selectedMenuItem() const { return m_selectedMenuItem; }
    int selectedMenuSlot() const { return static_cast<int>(m_selectedMenuItem); }
    QString title() const { return m_title; }
    bool secondLevel() const { return m_headerState == HeaderDisplayState::secondLevel; }
    QString headerTitle() const { return m_headerTitle; }
    QVariant headerGradient() const { return m_headerGradient; }
    QVariant bottomMenuGradient() const { return m_bottomMenuGradient; }
    bool backButtonShown() const { return m_backShown; }
    int depth() const { return static_cast<int>(m_entries.size()); }
    QString topDestination() const;
    /// The controller of the top screen of the stack, if any.
    QObject* topController() const;

    // GlobalNavigation and ChromeControl
    bool isAvailable(Destination destination) const override;
    bool open(ScreenRequest request, bool animated = true) override;
    std::optional<Screen> makeScreen(ScreenRequest request) const override {
        return m_registry.make(request);
    }
    void push(Screen screen, bool animated = true) override;
    void pop(bool animated = true) override;
    void present(Screen screen, bool animated = true, std::function<void()> completion = {}) override;
    void dismissPresented(bool animated = true, std::function<void()> completion = {}) override;
    void navigateToMenuItem(MenuItem item, std::optional<NavigationOptions> options, bool animated) override;
    void navigateToMenuItem(MenuItem item, std::optional<Screen> configured,
                            std::optional<NavigationOptions> options, bool animated) override;
    void navigateToShowsMenuItem(Screen pushing, std::optional<NavigationOptions> options,
                                 bool animated) override;
    void navigateToSettings(const QString& setting) override;
    void resetUIStateToHomeAndPresent(Screen screen, bool animated,
                                      std::function<void()> completion) override;
    bool presentInitialScreenIfNeeded() override;
    MenuPosition currentMenuPosition() const override { return m_menuPosition; }
    void showCastControls(bool show) override;
    void dismissScreen(const QObject* controller) override;
    void setStatusBarVisible(bool visible) override;
    void setMenuAlpha(qreal menuAlpha, qreal otherIconsAlpha) override;
    void setHomeAndBackButtonsAlpha(qreal homeAlpha, qreal backAlpha) override;
    void setHeaderSecondaryButtonsAlpha(qreal alpha) override;
    qreal homeButtonVisibleBottomY() const override;
    qreal headerBottomY() const override;
    qreal leftVerticalMenuBottomY() const override;
    qreal leftVerticalMenuTrailingX() const override;
    qreal bottomHorizontalMenuTopY() const override;
    qreal bottomHorizontalMenuHeight() const override;
    qreal leftVerticalMenuTopY() const override;

signals:
    void menuChanged();
    void chromeChanged();
    void splashChanged();
    /// The splash animation has ended; the first screen is made next.
    void splashEnding();
    /// The chrome around the stack has been made; screens can be shown in it.
    void chromeReady();
    void alphasChanged();
    void headerChanged();
    void transitionChanged();
    /// Home was shown after the splash: the chrome plays its launch animation.
    void initialLaunchAnimationRequested();

private:
    struct Entry {
        Screen screen;
        std::unique_ptr<QQuickItem> item;
    };
    static NavigationScreenDelegate* screenDelegate(QObject* controller);
    std::unique_ptr<Entry> makeEntry(Screen screen);
    void layOutPage(QQuickItem* item) const;
    void installStack(MenuItem item, std::vector<Screen> screens, std::optional<NavigationOptions> options,
                      bool animated);
    void applyPlayerOptions(const NavigationOptions& options);
    /// Screens presented over the stack's screens go before a new stack shows.
    void dismissScreenPresentations();
    void updateChrome();
    /// Draws the top screen: at once, or through a transition; one arriving while another
    /// plays hurries that one and follows it.
    void showTop(bool animated);
    void switchImmediately(QQuickItem* target);
    void transitionCompleted();
    void adopt(QQuickItem* item);
    void writeHeaderAlpha(qreal value);
    void writeMenuAlpha(qreal value);
    void writeOtherIconsAlpha(qreal value);
    void writeHomeButtonAlpha(qreal value);
    void writeBackButtonAlpha(qreal value);
    void writeHeaderSecondaryButtonsAlpha(qreal value);
    void writeTitleAlpha(qreal value);
    void writeTitleExpansion(qreal value);
    void writeHomeButtonShift(qreal value);
    void writeMenuCollapse(qreal value);
    void setBackButtonShown(bool shown);
    void writeMessageBarAlpha(qreal value);
    /// After a menu action: the bar hides, animated as configured.
    void updateMessageBarAfterMenuAction() { setGlobalMessageBar(false, m_messageBarAnimated); }
    bool showPlayer(ScreenRequest player, PlayerReturn exit, bool animated) override;
    void playerWillClose(const PlayerExit& exit, bool animated);
    void goHomeClosingPlayer();

    ScreenRegistry& m_registry;
    ModalStack& m_modals;
    QPointer<QQuickItem> m_stackView;
    qreal m_insetTop = 0;
    qreal m_insetBottom = 0;
    Clock* m_animationClock;
    QPointer<QQuickItem> m_shownItem;
    std::unique_ptr<ScreenTransitionAnimator> m_transition;
    bool m_transitionPending = false;
    bool m_pendingAnimated = false;
    bool m_transitionRunning = false;
    /// The pages are being shown or hidden without a transition (their own code may run).
    bool m_switching = false;
    HeaderDisplayState m_headerState = HeaderDisplayState::firstLevel;
    /// Counts the header layouts set at once; a transition's header steps for an earlier one
    /// do nothing.
    int m_headerGeneration = 0;
    QString m_headerTitle;
    QVariant m_headerGradient;
    QVariant m_bottomMenuGradient;
    bool m_backShown = false;
    qreal m_headerAlpha = 1;
    qreal m_titleAlpha = 1;
    qreal m_titleExpansion = 1;
    qreal m_homeShift = 0;
    qreal m_menuCollapse = 0;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Entry>> m_retired;
    /// Retired screens dropped without a transition, destroyed once the event that dropped them
    /// is over: it may be a handler of the very page going (a tile's tap that opens the player).
    std::vector<std::unique_ptr<Entry>> m_discarded;
    struct Presented {
        int modalId = 0;
        std::unique_ptr<QObject> controller;
    };
    std::vector<Presented> m_presented;
    /// Controllers of dismissed pages, deleted a turn after their pages.
    std::vector<QPointer<QObject>> m_closing;
    MenuItem m_selectedMenuItem = MenuItem::home;
    MenuPosition m_menuPosition = MenuPosition::leftVertical;
    QString m_title;
    bool m_hasPerformedInitialDisplay = false;
    bool m_initialScreenBeneathSplash = false;
    bool m_didPresentSplash = false;
    bool m_didDismissSplash = false;
    bool m_splashRemoved = false;
    LaunchHooks m_hooks;
    QPointer<ConnectionBanner> m_connectionBanner;
    QPointer<GlobalMessageBar> m_messageBar;
    QPointer<NavigationHeader> m_header;
    bool m_messageBarAnimated = false;
    bool m_messageBarShown = false;
    qreal m_messageBarAlpha = 0;
    ChromeGeometry m_geometry;
    qreal m_menuAlpha = 1;
    qreal m_otherIconsAlpha = 1;
    qreal m_homeAlpha = 1;
    qreal m_backAlpha = 1;
    qreal m_headerSecondaryAlpha = 1;
    bool m_statusBarHidden = false;
    bool m_castControlsShown = false;
    QUrl m_castControlsPage;
    QPointer<QObject> m_castControls;
    std::function<void()> m_castControlsRefresh;
};

} // namespace ostrel
