#pragma once

#include "screens/navigation/ConnectionBanner.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/NavigationScreenDelegate.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace ostrel {

/// The root container: turns menu items and destinations into the stack of screens of its
/// child area, presents modal screens, and owns the state of the chrome (title, back button,
/// menu). RootContainer.qml draws it and hands it its StackView.
class NavigationContainer : public QObject, public GlobalNavigation {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QVariantList menuItems READ menuItems NOTIFY menuChanged)
    Q_PROPERTY(QString selectedMenuItem READ selectedMenuItemName NOTIFY menuChanged)
    Q_PROPERTY(QString title READ title NOTIFY chromeChanged)
    Q_PROPERTY(bool secondLevel READ secondLevel NOTIFY chromeChanged)
    Q_PROPERTY(int depth READ depth NOTIFY chromeChanged)
    Q_PROPERTY(QString topDestination READ topDestination NOTIFY chromeChanged)
    Q_PROPERTY(bool splashVisible READ splashVisible NOTIFY splashChanged)
    Q_PROPERTY(qreal menuAlpha READ menuAlpha NOTIFY alphasChanged)
    Q_PROPERTY(qreal otherIconsAlpha READ otherIconsAlpha NOTIFY alphasChanged)
    Q_PROPERTY(qreal homeButtonAlpha READ homeButtonAlpha NOTIFY alphasChanged)
    Q_PROPERTY(qreal backButtonAlpha READ backButtonAlpha NOTIFY alphasChanged)
    Q_PROPERTY(qreal headerSecondaryButtonsAlpha READ headerSecondaryButtonsAlpha NOTIFY alphasChanged)
    Q_PROPERTY(bool statusBarHidden READ statusBarHidden NOTIFY alphasChanged)
    Q_PROPERTY(bool castControlsShown READ castControlsShown NOTIFY alphasChanged)
    Q_PROPERTY(ostrel::ConnectionBanner* connectionBanner READ connectionBanner CONSTANT)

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

    explicit NavigationContainer(ScreenRegistry& registry, QObject* parent = nullptr);
    ~NavigationContainer() override;

    void setLaunchHooks(LaunchHooks hooks) { m_hooks = std::move(hooks); }
    /// The no-connection notice the root view draws; set before the view is made.
    void setConnectionBanner(ConnectionBanner* banner) { m_connectionBanner = banner; }
    ConnectionBanner* connectionBanner() const { return m_connectionBanner; }
    /// The splash has been shown and has gone: links are routed at once.
    bool isReadyToNavigateToRoutes() const { return m_didPresentSplash && m_didDismissSplash; }
    bool splashVisible() const { return m_didPresentSplash && !m_splashRemoved; }
    /// The root view shows the splash (once).
    Q_INVOKABLE void splashPresented();
    /// The splash animation ended.
    Q_INVOKABLE void splashScreenCompleted();

    /// The chrome's geometry as the root view lays it out, in window coordinates.
    struct ChromeGeometry {
        qreal homeButtonVisibleBottomY = 0;
        qreal headerBottomY = 0;
        qreal leftVerticalMenuTopY = 0;
        qreal leftVerticalMenuBottomY = 0;
        qreal leftVerticalMenuTrailingX = 0;
        qreal bottomHorizontalMenuTopY = 0;
        qreal bottomHorizontalMenuHeight = 0;
    };
    /// Reported by the root view after every layout; `bottomMenu` is the menu position.
    Q_INVOKABLE void reportChromeGeometry(bool bottomMenu, qreal homeBottom, qreal headerBottom,
                                          qreal menuTop, qreal menuBottom, qreal menuTrailing,
                                          qreal bottomMenuTop, qreal bottomMenuHeight);
    qreal menuAlpha() const { return m_menuAlpha; }
    qreal otherIconsAlpha() const { return m_otherIconsAlpha; }
    qreal homeButtonAlpha() const { return m_homeAlpha; }
    qreal backButtonAlpha() const { return m_backAlpha; }
    qreal headerSecondaryButtonsAlpha() const { return m_headerSecondaryAlpha; }
    bool statusBarHidden() const { return m_statusBarHidden; }
    bool castControlsShown() const { return m_castControlsShown; }

    /// The view that shows the stack; set by RootContainer.qml when it is made.
    Q_INVOKABLE void attachStackView(QQuickItem* stackView);
    /// The stack view finished a transition: screens that left it may go.
    Q_INVOKABLE void transitionFinished();

    // From the chrome
    Q_INVOKABLE void menuItemSelected(const QString& name);
    Q_INVOKABLE void homeButtonTapped();
    Q_INVOKABLE void backButtonTapped();

    QVariantList menuItems() const;
    QString selectedMenuItemName() const { return QString::fromLatin1(menuItemName(m_selectedMenuItem)); }
    MenuItem selectedMenuItem() const { return m_selectedMenuItem; }
    QString title() const { return m_title; }
    bool secondLevel() const { return m_entries.size() > 1; }
    int depth() const { return static_cast<int>(m_entries.size()); }
    QString topDestination() const;
    /// The controller of the top screen of the stack, if any.
    QObject* topController() const;

    // GlobalNavigation
    bool isAvailable(Destination destination) const override;
    bool open(Destination destination, const QVariantMap& parameters = {}, bool animated = true) override;
    std::optional<Screen> makeScreen(Destination destination,
                                     const QVariantMap& parameters = {}) const override {
        return m_registry.make(destination, parameters);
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
    void navigateToVODPlayer(const QString& videoGuid, const QString& origin, bool suppressTrialUsePrompt,
                             bool animated) override;
    void navigateToVODPlayerWithResume(const QString& videoGuid, const QString& origin,
                                       bool suppressTrialUsePrompt, std::optional<int> resumeFrom,
                                       bool animated) override;
    void navigateToVODPlayerWithResume(const Video& video, const QString& origin, bool animated) override;
    void navigateToLivePlayer(const QString& origin, bool animated) override;
    void showCastControls(bool show) override;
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
    void alphasChanged();
    /// Home was shown after the splash: the chrome plays its launch animation.
    void initialLaunchAnimationRequested();
    /// For the stack view: show exactly these items (owned here), or push or pop one.
    void stackReplaced(const QVariantList& items, bool animated);
    void itemPushed(QQuickItem* item, bool animated);
    void itemPopped(bool animated);

private:
    struct Entry {
        Screen screen;
        std::unique_ptr<QQuickItem> item;
    };
    std::unique_ptr<Entry> makeEntry(Screen screen);
    void installStack(MenuItem item, std::vector<Screen> screens, std::optional<NavigationOptions> options,
                      bool animated);
    void applyPlayerOptions(const NavigationOptions& options);
    void updateChrome();
    bool openPlayer(Destination destination, const QVariantMap& parameters, bool animated, bool handlesExit);
    void playerWillClose(const PlayerExit& exit, bool animated);
    void goHomeClosingPlayer();

    ScreenRegistry& m_registry;
    QPointer<QQuickItem> m_stackView;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Entry>> m_retired;
    struct Presented {
        int modalId = 0;
        std::unique_ptr<QObject> controller;
    };
    std::vector<Presented> m_presented;
    MenuItem m_selectedMenuItem = MenuItem::home;
    MenuPosition m_menuPosition = MenuPosition::leftVertical;
    QString m_title;
    bool m_hasPerformedInitialDisplay = false;
    bool m_didPresentSplash = false;
    bool m_didDismissSplash = false;
    bool m_splashRemoved = false;
    LaunchHooks m_hooks;
    QPointer<ConnectionBanner> m_connectionBanner;
    ChromeGeometry m_geometry;
    qreal m_menuAlpha = 1;
    qreal m_otherIconsAlpha = 1;
    qreal m_homeAlpha = 1;
    qreal m_backAlpha = 1;
    qreal m_headerSecondaryAlpha = 1;
    bool m_statusBarHidden = false;
    bool m_castControlsShown = false;
};

} // namespace ostrel
