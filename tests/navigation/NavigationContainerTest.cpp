#include "screens/navigation/NavigationContainer.h"
#include "platform/Clock.h"
#include "screens/navigation/NavigationChrome.h"
#include "support/ItemSearch.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/Sharing.h"
#include "ui/modal/UiServices.h"
#include "ui/navigation/AnimationPipeline.h"
#include "ui/navigation/NavigationScreenDelegate.h"
#include "ui/theme/Theme.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_NavigationPlugin)

using namespace ostrel;
using ostrel::testing::findItem;

namespace {

class TitledController : public QObject, public NavigationScreenDelegate {
public:
    explicit TitledController(QString title)
        : m_title(std::move(title)) {}
    std::optional<QString> screenTitle() const override { return m_title; }

private:
    QString m_title;
};

ScreenFactory pageFactory(const char* name, std::optional<QString> title = std::nullopt,
                          Destination destination = Destination::home) {
    return [name, title, destination](const ScreenRequest&) -> std::optional<Screen> {
        std::unique_ptr<QObject> controller =
            title ? std::make_unique<TitledController>(*title) : std::make_unique<QObject>();
        controller->setObjectName(QString::fromLatin1(name));
        return Screen{destination, QUrl(QStringLiteral("qrc:/Ostrel/NavigationTest/TestPage.qml")),
                      std::move(controller)};
    };
}

class NavigationContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ostrel.Navigation\n"
                          "RootContainer { width: 390; height: 844 }",
                          QUrl());
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"container", QVariant::fromValue(&container)}})));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        window.resize(390, 844);
        window.show();
    }
    QQuickItem* find(const QString& name) { return findItem(root.get(), name); }

    /// Moves the animation clock in small steps, letting each step hand over.
    void play(int msec) {
        for (int t = 0; t < msec; t += 50) {
            clock.advance(std::min(50, msec - t));
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
        }
    }

    ManualClock clock;
    ScreenRegistry registry;
    QQmlEngine engine;
    NavigationContainer container{registry, UiServices::of(engine).modals(), &clock};
    NavigationChrome& chrome = container.chrome();
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

// A header layout set at once drops the steps a transition still had to play for the one before.
TEST(NavigationChromeHeader, StepsLeftForAnEarlierLayoutDoNothing) {
    ManualClock clock;
    NavigationChrome chrome(clock);
    auto replaced = AnimationPipeline::make(QStringLiteral("replaced"), clock);
    chrome.addHeaderSecondLevelAnimation(*replaced, 0);
    chrome.setHeaderToInitialDisplayState();
    replaced->start();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(chrome.backButtonShown());
    auto kept = AnimationPipeline::make(QStringLiteral("kept"), clock);
    chrome.addHeaderSecondLevelAnimation(*kept, 0);
    kept->start();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(chrome.backButtonShown());
}

TEST_F(NavigationContainerTest, MenuShowsOnlyRegisteredDestinations) {
    registry.registerScreen(Destination::shows, pageFactory("shows"));
    registry.registerScreen(Destination::settings, pageFactory("settings"));
    const auto items = container.menuItems();
    ASSERT_EQ(items.size(), 2);
    // Each button keeps its item's slot, whichever buttons are left out before it.
    EXPECT_EQ(items[0].toMap().value("slot").toInt(), 0);
    EXPECT_EQ(items[1].toMap().value("slot").toInt(), 4);
    EXPECT_EQ(items[1].toMap().value("titleKey").toString(),
              "Navigation-Settings-Button-Accessibility-Label");
    EXPECT_FALSE(container.open(Destination::search));
}

TEST_F(NavigationContainerTest, MenuTapsAreReadBySlot) {
    registry.registerScreen(Destination::home, pageFactory("home"));
    registry.registerScreen(Destination::settings, pageFactory("settings"));
    container.presentInitialScreenIfNeeded();
    for (int slot : {-1, 5, 6}) {
        container.menuItemSelected(slot);
        EXPECT_EQ(container.selectedMenuSlot(), 5) << slot;
    }
    container.menuItemSelected(4);
    EXPECT_EQ(container.selectedMenuItem(), MenuItem::settings);
    EXPECT_EQ(container.selectedMenuSlot(), 4);
    EXPECT_EQ(container.topDestination(), "settings");
}

TEST_F(NavigationContainerTest, InitialScreenIsHomeOnceAndPushesShowBackButton) {
    registry.registerScreen(Destination::home, pageFactory("home", QStringLiteral("Home")));
    registry.registerScreen(Destination::showDetail, pageFactory("detail", QStringLiteral("A Show")));
    EXPECT_TRUE(container.presentInitialScreenIfNeeded());
    EXPECT_FALSE(container.presentInitialScreenIfNeeded());
    EXPECT_EQ(container.title(), "Home");
    EXPECT_FALSE(chrome.secondLevel());
    EXPECT_NE(find("page_home"), nullptr);

    EXPECT_TRUE(container.open(Destination::showDetail, false));
    EXPECT_EQ(container.depth(), 2);
    EXPECT_EQ(container.title(), "A Show");
    EXPECT_TRUE(chrome.secondLevel());
    container.pop(false);
    container.pop(false); // never the last screen
    EXPECT_EQ(container.depth(), 1);
    EXPECT_EQ(container.topDestination(), "home");
}

// A list screen lies under the header and the bottom bar and learns how far they reach; any other
// screen stands between them. Both follow a turn, where the menu moves to the left.
TEST_F(NavigationContainerTest, AListScreenLiesUnderTheBarsWithTheirInsetsAndOthersBetweenThem) {
    registry.registerScreen(Destination::home, pageFactory("list-home"));
    registry.registerScreen(Destination::showDetail, pageFactory("detail"));
    container.presentInitialScreenIfNeeded();
    container.open(Destination::showDetail, false);
    QQuickItem* list = find("page_list-home");
    QQuickItem* other = find("page_detail");
    ASSERT_TRUE(list && other);
    const qreal header = find("navigationHeader")->height();
    struct Window {
        QSize size;
        qreal bottomBar;
    };
    for (const Window w : {Window{{390, 844}, 72}, Window{{844, 390}, 0}, Window{{390, 844}, 72}}) {
        SCOPED_TRACE(w.size.width());
        window.resize(w.size);
        root->setSize(w.size);
        QCoreApplication::processEvents();
        const QQuickItem* stack = find("navigationStack");
        EXPECT_EQ(list->property("insetTop").toReal(), header);
        EXPECT_EQ(list->property("insetBottom").toReal(), w.bottomBar);
        EXPECT_EQ(list->position(), QPointF(0, 0));
        EXPECT_EQ(list->size(), stack->size());
        EXPECT_EQ(stack->height(), w.size.height()) << "the stack reaches under both bars";
        EXPECT_EQ(other->position(), QPointF(0, header));
        EXPECT_EQ(other->height(), w.size.height() - header - w.bottomBar);
        EXPECT_EQ(other->property("insetTop").toReal(), 0) << "a screen between the bars needs no insets";
    }
}

// A phone on its side has less height beside the header than five full buttons: the rail shares it
// out, every button still a touch target, the last one in the window.
TEST_F(NavigationContainerTest, TheMenuRailFitsAShortWindowWithEveryButtonWhole) {
    for (Destination d : {Destination::home, Destination::shows, Destination::schedule,
                          Destination::favorites, Destination::search, Destination::settings})
        registry.registerScreen(d, pageFactory(destinationName(d).data()));
    container.presentInitialScreenIfNeeded();
    for (const QSize size : {QSize(844, 390), QSize(1194, 834)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        root->setSize(size);
        QCoreApplication::processEvents();
        QQuickItem* settings = find("menuButton_settings");
        QQuickItem* shows = find("menuButton_shows");
        ASSERT_TRUE(settings && shows);
        EXPECT_LE(settings->mapToScene(QPointF(0, settings->height())).y(), size.height());
        EXPECT_GE(settings->height(), 44);
        EXPECT_EQ(shows->height(), settings->height());
    }
    EXPECT_EQ(find("menuButton_settings")->height(), 72) << "a tall window keeps the full buttons";
}

TEST_F(NavigationContainerTest, MenuItemWithoutScreenLeavesStack) {
    registry.registerScreen(Destination::home, pageFactory("home"));
    container.presentInitialScreenIfNeeded();
    container.navigateToMenuItem(MenuItem::schedule, std::nullopt, false);
    EXPECT_EQ(container.selectedMenuItem(), MenuItem::home);
    EXPECT_EQ(container.topDestination(), "home");
}

TEST_F(NavigationContainerTest, QueuedLinkThatInstallsNoScreenStillLeavesHomeShown) {
    registry.registerScreen(Destination::home, pageFactory("home"));
    int serviced = 0;
    container.setLaunchHooks({[] { return true; }, [&serviced] { ++serviced; }, [] {}});
    container.splashPresented(); // the window shows the splash at once
    EXPECT_TRUE(container.splashVisible());
    container.splashScreenCompleted();
    EXPECT_EQ(serviced, 1);
    EXPECT_EQ(container.topDestination(), "home");
    EXPECT_FALSE(container.splashVisible());
}

TEST_F(NavigationContainerTest, PushPlaysTheTransitionAndPopHomeGathersTheMenu) {
    registry.registerScreen(Destination::home, pageFactory("home", QStringLiteral("Home")));
    registry.registerScreen(Destination::showDetail,
                            pageFactory("detail", QStringLiteral("A Show"), Destination::showDetail));
    container.presentInitialScreenIfNeeded();
    chrome.reportChromeGeometry(false, 44, 64, 64, 200, 72, 0, 0, 64, 64); // menu at the left
    QQuickItem* home = find("page_home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(chrome.headerTitle(), "Home");

    container.open(Destination::showDetail);
    QQuickItem* detail = find("page_detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(chrome.transitionAnimationRunning());
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->opacity(), 0);
    // A tap during the entrance is the new screen's, never the old one's beneath it.
    EXPECT_TRUE(detail->isEnabled());
    EXPECT_FALSE(home->isEnabled());
    play(350);
    EXPECT_EQ(chrome.headerAlpha(), 0); // old screen and header faded out
    EXPECT_EQ(home->opacity(), 0);
    EXPECT_TRUE(chrome.secondLevel()); // the level changes when the step is added
    EXPECT_FALSE(chrome.backButtonShown());
    EXPECT_EQ(chrome.menuAlpha(), 1); // not towards home: the menu stays
    play(500);                        // header collapsed at 0.7 s, now expanding to the second level
    EXPECT_TRUE(chrome.backButtonShown());
    play(400);
    EXPECT_FALSE(chrome.transitionAnimationRunning()); // 1.2 s
    EXPECT_EQ(detail->opacity(), 1);
    EXPECT_EQ(chrome.headerAlpha(), 1);
    EXPECT_FALSE(home->isVisible());
    play(300); // the header's expansion outlasts the transition
    EXPECT_EQ(chrome.homeButtonShift(), 1);
    EXPECT_EQ(chrome.titleExpansion(), 0);

    // Back to home: the menu fades and gathers, then returns; 1.6 s in all.
    container.pop(true);
    EXPECT_TRUE(home->isEnabled());
    EXPECT_FALSE(detail->isEnabled()) << "the screen going, over the one coming, takes no taps";
    play(400);
    EXPECT_EQ(chrome.menuAlpha(), 0);
    EXPECT_EQ(chrome.otherIconsAlpha(), 0);
    play(600);
    EXPECT_FALSE(chrome.secondLevel());
    EXPECT_EQ(chrome.menuCollapse(), 1);
    EXPECT_TRUE(chrome.transitionAnimationRunning());
    play(900);
    EXPECT_FALSE(chrome.transitionAnimationRunning());
    EXPECT_EQ(chrome.menuAlpha(), 1);
    EXPECT_EQ(chrome.menuCollapse(), 0);
    EXPECT_EQ(chrome.headerTitle(), "Home");
    EXPECT_EQ(chrome.titleExpansion(), 1);
    EXPECT_FALSE(chrome.backButtonShown());
    EXPECT_TRUE(home->isVisible());
    EXPECT_EQ(home->opacity(), 1);
}

TEST_F(NavigationContainerTest, ChromeFadedByTheLastScreenIsWholeAgainOneSecondIntoAPush) {
    registry.registerScreen(Destination::home, pageFactory("home", QStringLiteral("Home")));
    registry.registerScreen(Destination::showDetail,
                            pageFactory("detail", QStringLiteral("A Show"), Destination::showDetail));
    container.presentInitialScreenIfNeeded();
    // As a screen that fades the chrome while it scrolls leaves it.
    chrome.setMenuAlpha(0, 0);
    chrome.setHeaderSecondaryButtonsAlpha(0);

    container.open(Destination::showDetail);
    play(1050);
    // The fade-in is put at its end by the animation clock, not left to the frame timer.
    ASSERT_TRUE(chrome.transitionAnimationRunning());
    EXPECT_EQ(chrome.menuAlpha(), 1);
    EXPECT_EQ(chrome.otherIconsAlpha(), 1);
    EXPECT_EQ(chrome.headerSecondaryButtonsAlpha(), 1);
}

TEST_F(NavigationContainerTest, NavigationDuringATransitionFinishesItAndShowsTheLatestScreen) {
    registry.registerScreen(Destination::home, pageFactory("home", QStringLiteral("Home")));
    registry.registerScreen(Destination::showDetail,
                            pageFactory("detail", QStringLiteral("A Show"), Destination::showDetail));
    registry.registerScreen(Destination::shows,
                            pageFactory("shows", QStringLiteral("Shows"), Destination::shows));
    container.presentInitialScreenIfNeeded();
    container.open(Destination::showDetail);
    play(100);
    container.navigateToMenuItem(MenuItem::shows, std::nullopt, true);
    play(100); // the first one has played out at once
    QQuickItem* shows = find("page_shows");
    ASSERT_NE(shows, nullptr);
    play(1300);
    EXPECT_FALSE(chrome.transitionAnimationRunning());
    EXPECT_TRUE(shows->isVisible());
    EXPECT_EQ(shows->opacity(), 1);
    EXPECT_EQ(find("page_detail"), nullptr); // the screen that left is gone
    EXPECT_EQ(chrome.headerTitle(), "Shows");
    EXPECT_FALSE(chrome.secondLevel());
}

// Once the chrome says no transition runs, the top screen is the one shown: a navigation that waited
// for that, in the very next turn, finds the pages where they are and shows its own at once.
TEST_F(NavigationContainerTest, ATransitionIsOverOnlyOnceItsScreenIsTheOneShown) {
    registry.registerScreen(Destination::home, pageFactory("home", QStringLiteral("Home")));
    registry.registerScreen(Destination::showDetail,
                            pageFactory("detail", QStringLiteral("A Show"), Destination::showDetail));
    registry.registerScreen(Destination::settings,
                            pageFactory("settings", QStringLiteral("Settings"), Destination::settings));
    container.presentInitialScreenIfNeeded();
    container.open(Destination::showDetail);
    ASSERT_TRUE(chrome.transitionAnimationRunning());
    QPointer<QQuickItem> detail = find("page_detail");
    bool topShownWhenOver = false;
    bool settingsShownAtOnce = false;
    bool detailHiddenAtOnce = false;
    QObject::connect(&chrome, &NavigationChrome::transitionChanged, &window, [&] {
        if (chrome.transitionAnimationRunning() || container.topDestination() != QLatin1String("showDetail"))
            return;
        topShownWhenOver = detail && detail->isVisible() && container.shownItem() == detail;
        QMetaObject::invokeMethod(
            &window,
            [&] {
                container.navigateToMenuItem(MenuItem::settings, std::nullopt, false);
                QQuickItem* settings = find("page_settings");
                settingsShownAtOnce = settings && settings->isVisible();
                detailHiddenAtOnce = !detail || !detail->isVisible();
            },
            Qt::QueuedConnection);
    });
    play(1500);
    EXPECT_TRUE(topShownWhenOver);
    EXPECT_TRUE(settingsShownAtOnce);
    EXPECT_TRUE(detailHiddenAtOnce);
    EXPECT_FALSE(chrome.transitionAnimationRunning());
    EXPECT_EQ(container.topDestination(), "settings");
}

TEST_F(NavigationContainerTest, LaunchAnimationBringsTheChromeInAndHoldsTheFader) {
    chrome.reportChromeGeometry(false, 44, 64, 64, 200, 72, 0, 0, 64, 64);
    container.performInitialAppLaunchAnimation();
    EXPECT_TRUE(chrome.transitionAnimationRunning());
    play(50);
    EXPECT_EQ(chrome.menuCollapse(), 1);
    EXPECT_EQ(chrome.homeButtonAlpha(), 0);
    play(1600);
    EXPECT_FALSE(chrome.transitionAnimationRunning());
    EXPECT_EQ(chrome.homeButtonAlpha(), 1);
    EXPECT_EQ(chrome.menuAlpha(), 1);
    EXPECT_EQ(chrome.menuCollapse(), 0);
}

/// A screen that asks the bottom menu for a gradient of its own.
class GradientController : public QObject, public NavigationScreenDelegate {
public:
    std::optional<GradientColor> bottomMenuGradient() const override {
        return GradientColor{0.5F, {QColor(Qt::black), QColor(Qt::white)}};
    }
};

// Only the bottom menu draws the top screen's gradient: a menu that moves there from the left
// takes it then.
TEST_F(NavigationContainerTest, AMenuThatMovesToTheBottomTakesTheTopScreensGradient) {
    registry.registerScreen(Destination::home, [](const ScreenRequest&) -> std::optional<Screen> {
        auto controller = std::make_unique<GradientController>();
        controller->setObjectName(QStringLiteral("home"));
        return Screen{Destination::home, QUrl(QStringLiteral("qrc:/Ostrel/NavigationTest/TestPage.qml")),
                      std::move(controller)};
    });
    chrome.reportChromeGeometry(false, 44, 64, 64, 200, 72, 0, 0, 64, 64);
    container.presentInitialScreenIfNeeded();
    EXPECT_FALSE(chrome.bottomMenuGradient().isValid());
    chrome.reportChromeGeometry(true, 44, 64, 0, 0, 0, 772, 72, 0, 0);
    EXPECT_EQ(chrome.bottomMenuGradient().toMap().value("opacity").toFloat(), 0.5F);
}

/// A screen that opens another as soon as its page shows, as a settings row that a link names.
class OpensOnAppearance : public QObject {
    Q_OBJECT
public:
    std::function<void()> opens;
    Q_INVOKABLE void appear() {
        if (auto open = std::exchange(opens, {}))
            open();
    }
};

// Showing a stack at once shows its page, whose own code may push another screen right then: the
// push follows the switch, with its transition, instead of changing the stack under it.
TEST_F(NavigationContainerTest, APageThatOpensAnotherAsItShowsIsFollowedByThatScreen) {
    registry.registerScreen(Destination::home, pageFactory("home", QStringLiteral("Home")));
    registry.registerScreen(Destination::showDetail,
                            pageFactory("detail", QStringLiteral("A Show"), Destination::showDetail));
    registry.registerScreen(Destination::settings, [this](const ScreenRequest&) -> std::optional<Screen> {
        auto controller = std::make_unique<OpensOnAppearance>();
        controller->setObjectName(QStringLiteral("settings"));
        controller->opens = [this] { container.open(Destination::showDetail, true); };
        return Screen{Destination::settings,
                      QUrl(QStringLiteral("qrc:/Ostrel/NavigationTest/AppearingPage.qml")),
                      std::move(controller)};
    });
    container.presentInitialScreenIfNeeded();
    container.navigateToMenuItem(MenuItem::settings, std::nullopt, NavigationOptions::closePlayer(), false);
    EXPECT_EQ(container.depth(), 2);
    EXPECT_EQ(container.topDestination(), "showDetail");
    play(1700);
    QQuickItem* detail = find("page_detail");
    QQuickItem* settings = find("page_settings");
    ASSERT_TRUE(detail && settings);
    EXPECT_EQ(container.shownItem(), detail);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->opacity(), 1);
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(chrome.transitionAnimationRunning());
    EXPECT_TRUE(chrome.backButtonShown());
    EXPECT_EQ(container.selectedMenuItem(), MenuItem::settings);
}

// A gate or a share sheet a screen put up belongs to that screen: a new stack takes it away, and
// what the gate held (the first show's share) is dropped, not run over the next screen.
TEST_F(NavigationContainerTest, ANewStackTakesTheOldScreensGateAndSheetAwayWithWhatTheyHeld) {
    registry.registerScreen(Destination::home, pageFactory("home", QStringLiteral("Home")));
    registry.registerScreen(Destination::shows,
                            pageFactory("shows", QStringLiteral("Shows"), Destination::shows));
    container.presentInitialScreenIfNeeded();
    UiServices& ui = UiServices::of(engine);
    ui.setTheme(Brand::Mirenda, Theme::fromDocument(nlohmann::json::parse(R"({"color_palette": {},
        "font_styles": {}, "screen_styles": {"common": {"custom_properties": {"uses_parental_gating": true}}}})"))
                                    .value());
    ParentalGate& gate = ui.gate();
    gate.setClock(&clock);
    gate.setAnimalPicker([] { return ParentalGate::Owl; });
    ModalStack& modals = ui.modals();
    int shared = 0;
    gate.prompt(nullptr, true, [&shared] { ++shared; });
    ASSERT_EQ(modals.depth(), 1);
    const int gateId = modals.data(modals.index(0), ModalStack::IdRole).toInt();
    int answered = 0;
    ui.sharing().share(
        ShareParameters{QStringLiteral("A Show"), QStringLiteral("https://example.com/a"), {}, {}, {}},
        [&answered](bool) { ++answered; });
    ASSERT_EQ(modals.depth(), 2);

    container.navigateToMenuItem(MenuItem::shows, NavigationOptions::minimizeOrClosePlayer(), false);
    EXPECT_EQ(modals.depth(), 0);
    EXPECT_EQ(gate.animal(gateId), -1) << "the gate holds nothing more";
    EXPECT_EQ(answered, 1) << "the sheet answers that nothing was shared";
    gate.press(gateId, ParentalGate::Owl);
    clock.advance(ParentalGate::kHoldMsec + 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(shared, 0);
    gate.setClock(nullptr);
}

// A peek a page opened over the window is that page's: a new stack closes it at once, before the
// new screens slide in, rather than leaving it over them until the old page goes.
TEST_F(NavigationContainerTest, ANewStackClosesThePeekTheOldPageOpened) {
    registry.registerScreen(Destination::home, [](const ScreenRequest&) -> std::optional<Screen> {
        auto controller = std::make_unique<QObject>();
        controller->setObjectName(QStringLiteral("home"));
        return Screen{Destination::home, QUrl(QStringLiteral("qrc:/Ostrel/NavigationTest/PeekingPage.qml")),
                      std::move(controller)};
    });
    registry.registerScreen(Destination::shows,
                            pageFactory("shows", QStringLiteral("Shows"), Destination::shows));
    container.presentInitialScreenIfNeeded();
    play(1700);
    QQuickItem* home = find("page_home");
    ASSERT_TRUE(home);
    auto* peek = home->findChild<QObject*>(QStringLiteral("peek"));
    ASSERT_TRUE(peek);
    QMetaObject::invokeMethod(peek, "open");
    ASSERT_TRUE(QTest::qWaitFor([peek] { return peek->property("opened").toBool(); }));

    container.navigateToMenuItem(MenuItem::shows, std::nullopt, true);
    EXPECT_TRUE(container.chrome().transitionAnimationRunning());
    EXPECT_FALSE(peek->property("visible").toBool()) << "closed without its fade";
    play(1700);
}

/// A player as the container sees it: casting or not, minimised or not, and what it was asked.
class FakePlayer : public QObject, public PlayerScreenDelegate {
public:
    bool casting = false;
    bool minimised = false;
    int minimises = 0, closes = 0;
    bool isCasting() const override { return casting; }
    void minimize() override {
        ++minimises;
        minimised = true;
    }
    bool isMinimized() const override { return minimised; }
    void close(bool, bool, bool) override { ++closes; }
};

Screen playerScreen(std::unique_ptr<FakePlayer> player) {
    return Screen{Destination::vodPlayer, QUrl(QStringLiteral("qrc:/Ostrel/NavigationTest/TestPage.qml")),
                  std::move(player)};
}

/// Presents a player held by the container: casting or not, minimised or not.
FakePlayer* presentPlayer(NavigationContainer& container, bool casting, bool minimised) {
    auto player = std::make_unique<FakePlayer>();
    player->casting = casting;
    player->minimised = minimised;
    FakePlayer* held = player.get();
    container.present(playerScreen(std::move(player)), false);
    return held;
}

TEST_F(NavigationContainerTest, NavigatingMinimisesACastingPlayerOnceAndClosesAnyOther) {
    registry.registerScreen(Destination::home, pageFactory("home", QStringLiteral("Home")));
    struct Case {
        const char* what;
        bool casting, minimised;
        std::optional<NavigationOptions> options;
        int minimises, closes;
    } cases[] = {
        {"casting, on screen", true, false, NavigationOptions::minimizeOrClosePlayer(), 1, 0},
        {"casting, already minimised", true, true, NavigationOptions::minimizeOrClosePlayer(), 0, 0},
        {"not casting", false, false, NavigationOptions::minimizeOrClosePlayer(), 0, 1},
        {"casting, told to close", true, false, NavigationOptions::closePlayer(), 0, 1},
        {"no options", true, false, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlayer* p = presentPlayer(container, c.casting, c.minimised);
        container.navigateToMenuItem(MenuItem::home, c.options, false);
        EXPECT_EQ(p->minimises, c.minimises);
        EXPECT_EQ(p->closes, c.closes);
        container.dismissScreen(p);
        QCoreApplication::processEvents();
    }
}

// The app holds one player: a new one closes the one held, wherever it opens, and a player
// minimised while it casts is held too.
TEST_F(NavigationContainerTest, APlayerOpeningClosesTheHeldOneWhereverItOpens) {
    registry.registerScreen(Destination::home, pageFactory("home", QStringLiteral("Home")));
    bool makes = true;
    registry.registerScreen([&makes](const VideoPlayerRequest&) -> std::optional<Screen> {
        if (!makes)
            return std::nullopt;
        return playerScreen(std::make_unique<FakePlayer>());
    });
    struct Case {
        const char* what;
        PlayerReturn exit;
        bool casting, minimised, makes;
        int closes;
    } cases[] = {
        {"over its opener, held minimised while casting", PlayerReturn::toOpener, true, true, true, 1},
        {"over its opener, held on screen", PlayerReturn::toOpener, false, false, true, 1},
        {"over home, held minimised while casting", PlayerReturn::toHome, true, true, true, 1},
        {"over its opener, no new player made", PlayerReturn::toOpener, true, true, false, 0},
    };
    ModalStack& modals = UiServices::of(engine).modals();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlayer* h = presentPlayer(container, c.casting, c.minimised);
        makes = c.makes;
        EXPECT_EQ(container.openPlayer(VideoPlayerRequest{QStringLiteral("next")}, c.exit, false), c.makes);
        EXPECT_EQ(h->closes, c.closes);
        EXPECT_EQ(h->minimises, 0);
        for (int left = modals.depth(); left > 0; --left)
            container.dismissPresented(false);
        QCoreApplication::processEvents();
        ASSERT_EQ(modals.depth(), 0);
    }
}

TEST(NavigationContainerLifetime, PresentedPagesLeaveTheModalStackBeforeTheirControllersGo) {
    // The modal stack is shared by every window of the process; a container that has gone must
    // leave no page behind that names its deleted controller.
    ScreenRegistry registry;
    ModalStack modals{nullptr};
    QPointer<QObject> controller;
    {
        NavigationContainer container(registry, modals);
        auto screen = pageFactory("player")(ScreenRequest(Destination::vodPlayer));
        controller = screen->controller.get();
        container.present(std::move(*screen), false);
        EXPECT_EQ(modals.depth(), 1);
    }
    EXPECT_TRUE(controller.isNull());
    EXPECT_EQ(modals.depth(), 0);
}

} // namespace

#include "NavigationContainerTest.moc"
