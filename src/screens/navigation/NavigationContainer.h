#pragma once

#include "screens/navigation/LaunchSequence.h"
#include "screens/navigation/NavigationChrome.h"
#include "ui/navigation/GlobalNavigation.h"

#include <QObject>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace ostrel {

class Clock;
class ModalStack;
class PlayerPresentation;
class PresentedScreens;
class ScreenStack;

/// The root container: turns menu items and destinations into the stack of screens of its
/// child area and presents modal screens over it. Its collaborators keep the parts: the stack
/// and its switching, the chrome, the screens presented over the stack, the players and the
/// launch. RootContainer.qml draws it and hands it its StackView.
class NavigationContainer : public QObject, public GlobalNavigation {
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
    Q_PROPERTY(ostrel::NavigationChrome* chrome READ chromeObject CONSTANT FINAL)

public:
    using LaunchHooks = LaunchSequence::Hooks;

    /// Presents its modal screens on `modals`; `animationClock` times the transitions and the
    /// launch animation.
    NavigationContainer(ScreenRegistry& registry, ModalStack& modals, Clock* animationClock = nullptr,
                        QObject* parent = nullptr);
    ~NavigationContainer() override;
    /// Takes down every page and every screen presented over them, top first. The engine that
    /// made them must still exist: its owner calls this before destroying it.
    void releaseScreens();

    /// The header, the menu and what else is drawn around the stack.
    NavigationChrome& chrome() { return m_chrome; }
    const NavigationChrome& chrome() const { return m_chrome; }

    void setLaunchHooks(LaunchHooks hooks) { m_launch.setHooks(std::move(hooks)); }
    /// The splash has been shown and has gone: links are routed at once.
    bool isReadyToNavigateToRoutes() const { return m_launch.isReadyToNavigateToRoutes(); }
    bool splashVisible() const { return m_launch.splashVisible(); }
    /// The root view shows the splash (once).
    Q_INVOKABLE void splashPresented() { m_launch.splashPresented(); }
    /// The splash animation ended.
    Q_INVOKABLE void splashScreenCompleted() { m_launch.splashScreenCompleted(); }
    /// The window has made the chrome (header, menu, stack), which it loads after the splash's
    /// first frame.
    Q_INVOKABLE void chromeLoaded() { emit chromeReady(); }
    /// Makes home beneath the splash, so that it has loaded and drawn its pictures when the
    /// splash goes; the launch animation still plays then. Nothing once a screen is shown.
    void prepareInitialScreenBeneathSplash() { m_launch.prepareInitialScreenBeneathSplash(); }
    /// The header and the menu play their one-time entrance (after the splash).
    void performInitialAppLaunchAnimation() { m_launch.performInitialAppLaunchAnimation(); }

    /// The area that shows the stack; set by RootContainer.qml when it is made.
    Q_INVOKABLE void attachStackView(QQuickItem* stackView);
    /// How far the header (with the message bar) and the bottom bars reach into the stack's
    /// area; set by RootContainer.qml as they change. A page that extends under the bars fills
    /// the area and keeps its content clear of them by these insets; any other page is laid out
    /// between them.
    Q_INVOKABLE void reportContentInsets(qreal top, qreal bottom);
    /// The page now drawn in the child area.
    QQuickItem* shownItem() const;

    // From the chrome
    /// A menu button was tapped: `slot` is its place in the menu, the item's stored value.
    Q_INVOKABLE void menuItemSelected(int slot);
    Q_INVOKABLE void homeButtonTapped();
    Q_INVOKABLE void backButtonTapped();

    QVariantList menuItems() const;
    QString selectedMenuItemName() const { return QString::fromLatin1(menuItemName(m_selectedMenuItem)); }
    MenuItem selectedMenuItem() const { return m_selectedMenuItem; }
    int selectedMenuSlot() const { return static_cast<int>(m_selectedMenuItem); }
    QString title() const;
    int depth() const;
    QString topDestination() const;
    /// The controller of the top screen of the stack, if any.
    QObject* topController() const;

    // GlobalNavigation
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
    bool presentInitialScreenIfNeeded() override { return m_launch.presentInitialScreenIfNeeded(); }
    void showCastControls(bool show) override { m_chrome.showCastControls(show); }
    bool castControlsShown() const override { return m_chrome.castControlsShown(); }
    void dismissScreen(const QObject* controller) override;

signals:
    void menuChanged();
    void chromeChanged();
    void splashChanged();
    /// The splash animation has ended; the first screen is made next.
    void splashEnding();
    /// The chrome around the stack has been made; screens can be shown in it.
    void chromeReady();
    /// Home was shown after the splash: the chrome plays its launch animation.
    void initialLaunchAnimationRequested();

private:
    NavigationChrome* chromeObject() { return &m_chrome; }
    void installStack(MenuItem item, std::vector<Screen> screens, std::optional<NavigationOptions> options,
                      bool animated);
    /// The top screen's gradient for the bottom menu, which only the bottom menu draws.
    void updateBottomMenuGradient();
    bool showPlayer(ScreenRequest player, PlayerReturn exit, bool animated) override;

    ScreenRegistry& m_registry;
    NavigationChrome m_chrome;
    std::unique_ptr<PresentedScreens> m_presented;
    std::unique_ptr<ScreenStack> m_stack;
    LaunchSequence m_launch;
    std::unique_ptr<PlayerPresentation> m_players;
    MenuItem m_selectedMenuItem = MenuItem::home;
};

} // namespace ostrel
