// The app as a user meets it: splash, the frame, the no-connection notice and links.

#include "app/LinkIntake.h"
#include "foundation/Log.h"
#include "screens/navigation/ConnectionBanner.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/Journey.h"
#include "ui/modal/ModalStack.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(ShellJourney, PhoneLaunchesThroughTheSplashAndShowsTheNoConnectionNotice) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    // Waits for the item alone, not for the launch, because the splash has to be seen and pictured
    // before the launch is over.
    ASSERT_TRUE(journey.waitForItem(QStringLiteral("splash")));
    EXPECT_TRUE(journey.find(QStringLiteral("splash"))->isVisible());
    journey.screenshot(QStringLiteral("journey-phone-splash"));
    ASSERT_TRUE(journey.waitUntilLaunched());
    // The splash item is hidden after launch but still found, so its visibility can be read here.
    EXPECT_FALSE(journey.find(QStringLiteral("splash"))->isVisible());
    EXPECT_TRUE(journey.find(QStringLiteral("navigationHomeButton"))->isVisible());
    EXPECT_TRUE(journey.tap(QStringLiteral("navigationHomeButton")));
    journey.screenshot(QStringLiteral("journey-phone-frame"));
    // The menu's place follows the window's shape: at the bottom while the phone is upright, on
    // the left once it is 844 by 390.
    EXPECT_EQ(journey.app().navigation().chrome().currentMenuPosition(), MenuPosition::bottomHorizontal);
    journey.resize(QSize(844, 390));
    EXPECT_TRUE(journey.waitFor([&] {
        return journey.app().navigation().chrome().currentMenuPosition() == MenuPosition::leftVertical;
    }));
    journey.screenshot(QStringLiteral("journey-phone-landscape"));
    journey.resize(QSize(390, 844));

    journey.device().setConnection(ReachabilityStatus::notReachable);
    auto* notice = journey.find(QStringLiteral("noConnectionBanner"));
    ASSERT_TRUE(notice);
    // An opacity of exactly 1.0 means the notice has finished fading in, not merely begun, so the
    // picture shows it whole.
    EXPECT_TRUE(journey.waitFor([notice] { return notice->opacity() == 1.0; }));
    journey.screenshot(QStringLiteral("journey-phone-offline"));
    // Moves the journey on by one recheck period. The connection is still down, so the recheck
    // must leave the notice up.
    journey.advance(ConnectionBanner::kRecheckMsec); // re-checked while offline
    EXPECT_TRUE(journey.app().connectionBanner().shown());
    journey.device().setConnection(ReachabilityStatus::reachableViaWiFi);
    // The notice is expected to end invisible, while the item itself is kept: the pointer found
    // earlier is still read here.
    EXPECT_TRUE(journey.waitFor([notice] { return !notice->isVisible(); }));
}

// No route is checked for any of these links, the launch link without a video included. What
// counts is that the app still answers afterwards: the splash stays hidden, and the window can be
// turned and pictured.
TEST(ShellJourney, BadLinksWhateverTheyHoldLeaveTheAppRunning) {
    Journey journey({DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://video/")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    // Each entry is odd in its own way: empty, no scheme, nothing after the scheme, another
    // scheme, a local file, an encoded @ in a query, a NUL and a byte that is not valid UTF-8, and
    // a resume time too large for a 32-bit integer.
    for (const char* link : {"", "not a link", "ostreltve://", "trelletve://home", "file:///etc/passwd",
                             "ostreltve://activate?email=a%40b.example", "ostreltve://shows/%00%ff",
                             "https://x/video/1?resumeTime=99999999999999"})
        journey.app().links().enqueueOrRoute(QUrl(QString::fromLatin1(link)));
    EXPECT_FALSE(journey.find(QStringLiteral("splash"))->isVisible());
    journey.screenshot(QStringLiteral("journey-tablet-landscape"));
    journey.resize(QSize(820, 1180));
    journey.screenshot(QStringLiteral("journey-tablet-portrait"));
}

TEST(ShellJourney, QuittingTakesThePagesDownBeforeTheEngineThatMadeThem) {
    Journey journey({DeviceIdiom::tablet});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    QQuickItem* stack = journey.find(QStringLiteral("navigationStack"));
    ASSERT_TRUE(stack && !stack->childItems().isEmpty());
    // A QPointer turns null by itself when the page is destroyed, so it can still be asked after
    // the relaunch, when a plain pointer would dangle.
    QPointer<QQuickItem> page(stack->childItems().constFirst());
    // Gives the engine whose context the page was made in. It is null for an item not made through
    // QML, and then there would be no order to check.
    QQmlEngine* engine = qmlEngine(page.data());
    ASSERT_TRUE(engine);
    bool pageOutlivedEngine = false;
    // destroyed is emitted while the engine is being torn down. If the page pointer is not yet
    // null at that moment, the page has outlived its engine.
    QObject::connect(engine, &QObject::destroyed, [&] { pageOutlivedEngine = !page.isNull(); });
    // The relaunch takes the old app down and starts a new one. After it, stack and engine point
    // to objects of the old app and must not be used; only the QPointer and the flag may be read.
    ASSERT_TRUE(journey.relaunch()) << journey.error().toStdString();
    EXPECT_TRUE(page.isNull());
    EXPECT_FALSE(pageOutlivedEngine);
    EXPECT_TRUE(journey.waitUntilLaunched());
}

TEST(ShellJourney, PushAndBackPlayTheTransitionEvenWhileTheWindowTurns) {
    // Starting from the show list's link makes that list the bottom of the stack, which is why the
    // depth is expected to be 1 after going back.
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows-all")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    NavigationContainer& navigation = journey.app().navigation();
    // Where live video is offered its tile takes the first place, and the offer can arrive at any
    // moment: the first show is chosen as the tap is made.
    ASSERT_TRUE(journey.waitFor([&] {
        // The poll both looks for the live tile and taps, so no wait lies between the choice and
        // the tap. tap has to return true to end the polling, so a tile that is not there yet is
        // simply tried again on the next round.
        const bool liveOffered = journey.find(QStringLiteral("liveTile")) != nullptr;
        return journey.tap(liveOffered ? QStringLiteral("showTile_1") : QStringLiteral("showTile_0"));
    }));
    // Has to be asked straight after the tap, while the push is still playing. Any wait before it
    // could let the transition finish.
    EXPECT_TRUE(navigation.chrome().transitionAnimationRunning());
    QTest::qWait(500);
    journey.resize(QSize(844, 390)); // turned mid-transition
    journey.screenshot(QStringLiteral("journey-phone-landscape-show"));
    EXPECT_FALSE(navigation.chrome().transitionAnimationRunning());
    EXPECT_TRUE(navigation.chrome().secondLevel());
    // The home button's shift has its own wait, as it may still be moving when the page transition
    // is over. 1.0 is the value it must come to rest at.
    EXPECT_TRUE(journey.waitFor([&] { return navigation.chrome().homeButtonShift() == 1.0; }, 3000));
    auto* back = journey.find(QStringLiteral("navigationBackButton"));
    ASSERT_TRUE(back && back->isVisible());
    journey.resize(QSize(390, 844));
    ASSERT_TRUE(journey.tap(QStringLiteral("navigationBackButton")));
    journey.screenshot(QStringLiteral("journey-phone-back-to-shows"));
    // Going back must undo everything the push changed: one page left, no second level, a fully
    // opaque header and no back button. The button pointer was found before the pop, so the button
    // has to belong to the frame and not to the page that left.
    EXPECT_EQ(navigation.depth(), 1);
    EXPECT_FALSE(navigation.chrome().secondLevel());
    EXPECT_EQ(navigation.chrome().headerAlpha(), 1.0);
    EXPECT_FALSE(back->isVisible());
}

TEST(ShellJourney, ScrollingHomeTheShowListOrAShowPageFadesTheChromeAndScrollingBackBringsItBack) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    NavigationContainer& navigation = journey.app().navigation();
    // The order matters, as each round starts from the screen the last one left: home is there
    // after launch, the menu leads from it to the grid, and a tile in the grid leads to the show
    // page.
    for (const char* listName : {"homeShelves", "showsGrid", "showScroll"}) {
        SCOPED_TRACE(listName);
        const QString name = QString::fromLatin1(listName);
        if (name == QLatin1String("showsGrid")) {
            ASSERT_TRUE(journey.tap(QStringLiteral("menuButton_shows")));
        } else if (name == QLatin1String("showScroll")) {
            // Puts the grid back at its start, so that the menu is fully shown and the tile is
            // within reach before it is tapped.
            journey.find(QStringLiteral("showsGrid"))->setProperty("contentY", 0);
            ASSERT_TRUE(journey.waitFor([&] { return navigation.chrome().menuAlpha() == 1.0; }, 2000));
            ASSERT_TRUE(journey.tap(QStringLiteral("showTile_1")));
        }
        // The list is looked up on each poll because its screen may still be on the way. It must
        // have more than 200 to scroll, so the furthest step of 120 stays clear of the end: a list
        // 700 high needs content of over 900.
        ASSERT_TRUE(journey.waitFor([&] {
            auto* list = journey.find(name);
            return list && list->isVisible() &&
                   list->property("contentHeight").toReal() > list->height() + 200 &&
                   !navigation.chrome().transitionAnimationRunning();
        }));
        QQuickItem* list = journey.find(name);
        // The resting position need not be zero, so all steps are counted from it. With a top of
        // -60 the list goes to -50, -40 and 60, and at the end back to -60.
        const qreal top = list->property("contentY").toReal();
        // The motion rule starts a run, then fades the bar as the list moves on.
        for (qreal step : {10.0, 20.0, 120.0})
            list->setProperty("contentY", top + step);
        // Half faded is enough to prove the fade, so the check does not depend on where exactly
        // the bar's alpha comes to rest.
        EXPECT_TRUE(journey.waitFor([&] { return navigation.chrome().menuAlpha() < 0.5; }, 2000))
            << navigation.chrome().menuAlpha();
        journey.screenshot(QStringLiteral("journey-phone-%1-scrolled").arg(name));
        // The same path backwards: from 120 to 110 and 100, which turns the direction, and then to
        // the top, where the menu must be fully opaque again. The next round needs it in that
        // state to tap the menu.
        for (qreal step : {110.0, 100.0, 0.0})
            list->setProperty("contentY", top + step);
        EXPECT_TRUE(journey.waitFor([&] { return navigation.chrome().menuAlpha() == 1.0; }, 2000))
            << navigation.chrome().menuAlpha();
    }
}

// Turned on its side with home scrolled, a phone's menu moves to the left and keeps its buttons,
// which the bottom bar's fade had taken away.
TEST(ShellJourney, TheMenuKeepsItsButtonsWhenAPhoneTurnsOnItsSideOverAScrolledHome) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    NavigationContainer& navigation = journey.app().navigation();
    // Same condition as for the scrolling test: without enough content below the window, the steps
    // could not move home far enough to fade the bar.
    ASSERT_TRUE(journey.waitFor([&] {
        auto* list = journey.find(QStringLiteral("homeShelves"));
        return list && list->isVisible() && list->property("contentHeight").toReal() > list->height() + 200 &&
               !navigation.chrome().transitionAnimationRunning();
    }));
    QQuickItem* list = journey.find(QStringLiteral("homeShelves"));
    const qreal top = list->property("contentY").toReal();
    for (qreal step : {10.0, 20.0, 120.0})
        list->setProperty("contentY", top + step);
    // An ASSERT, because the turn proves nothing unless the bottom bar has really faded first.
    ASSERT_TRUE(journey.waitFor([&] { return navigation.chrome().menuAlpha() < 0.5; }, 2000));
    journey.resize(QSize(844, 390));
    // The buttons are looked at only once the menu has moved to the left, so that the faded bottom
    // bar is not judged by mistake.
    ASSERT_TRUE(journey.waitFor([&] {
        return journey.app().navigation().chrome().currentMenuPosition() == MenuPosition::leftVertical;
    }));
    QQuickItem* shows = journey.find(QStringLiteral("menuButton_shows"));
    ASSERT_TRUE(shows);
    // Opacity and enabled state are both asked for, as a button could be visible again and yet
    // refuse taps. The tap that follows proves it by opening the show list.
    EXPECT_TRUE(journey.waitFor([&] { return shows->opacity() > 0.5 && shows->isEnabled(); }, 2000))
        << shows->opacity();
    journey.screenshot(QStringLiteral("journey-phone-landscape-scrolled-home"));
    EXPECT_TRUE(journey.tap(QStringLiteral("menuButton_shows")));
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("showsGrid")));
}

// Escape and Alt+Left go back where the back button would; with a sheet over the screen, Escape
// is the sheet's.
TEST(ShellJourney, EscapeAndAltLeftGoBackWhereBackWould) {
    Journey journey({DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows-all")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    NavigationContainer& navigation = journey.app().navigation();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Each round begins and ends on the show list: the last expectation of one key is the starting
    // point of the next.
    for (const Case c : {Case{Qt::Key_Escape, Qt::NoModifier}, Case{Qt::Key_Left, Qt::AltModifier}}) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("showTile_1")));
        ASSERT_TRUE(journey.waitFor([&] { return !navigation.chrome().transitionAnimationRunning(); }));
        ASSERT_TRUE(journey.tap(QStringLiteral("showTile_1")));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("showPage")));
        // The key is pressed only when the back button is shown and the push is over. Pressed
        // earlier, it would test a moment when back may not be on offer.
        ASSERT_TRUE(journey.waitFor([&] {
            return navigation.chrome().backButtonShown() && !navigation.chrome().transitionAnimationRunning();
        }));
        QTest::keyClick(journey.window(), c.key, c.modifiers);
        // The page may be destroyed or just hidden after going back, so either counts. The back
        // button must be gone as well.
        EXPECT_TRUE(journey.waitFor([&] {
            QQuickItem* page = journey.find(QStringLiteral("showPage"));
            return (!page || !page->isVisible()) && !navigation.chrome().backButtonShown();
        }));
        EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("showsGrid")));
    }
}

// The share sheet belongs to the screen it was opened over: a link that leaves that screen takes
// the sheet with it.
TEST(ShellJourney, ALinkThatLeavesAScreenClosesTheShareSheetItLeftOpen) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("shareButton")));
    // The share button can be visible while its page is still moving in, so the tap waits for the
    // transition to end.
    ASSERT_TRUE(
        journey.waitFor([&] { return !journey.app().navigation().chrome().transitionAnimationRunning(); }));
    ASSERT_TRUE(journey.tap(QStringLiteral("shareButton")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("shareSheetTarget")));
    // The link is routed from inside the app while the sheet is up, with nothing closing the sheet
    // first.
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://shows-all")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("showsGrid")));
    // A visible grid does not prove the sheet is gone, since a sheet lies above the screen. Only
    // an empty modal stack does.
    EXPECT_TRUE(journey.waitFor([&] { return journey.modals().depth() == 0; }))
        << "the share sheet stayed over the show list";
}

TEST(ShellJourney, ForcedUpdateAlertReturnsWithTheForegroundButNeverTwice) {
    for (DeviceIdiom device : {DeviceIdiom::phone, DeviceIdiom::tablet}) {
        const QString kind =
            device == DeviceIdiom::phone ? QStringLiteral("phone") : QStringLiteral("tablet");
        Journey journey({device});
        ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
        // All four environments get the same minimum version, so the test does not need to know
        // which one the app reads. For dev the path is /config/ostrel/dev/app_config.json.
        for (const char* environment : {"dev", "acc", "stage", "prod"})
            journey.sandbox().control("PATCH",
                                      std::string("/config/ostrel/") + environment + "/app_config.json",
                                      R"({"min_version_number": "99.0", "updated": 1898900000})");
        // The first launch came before the change, so the app is started again to meet the new
        // minimum version from the beginning.
        ASSERT_TRUE(journey.relaunch());
        ASSERT_TRUE(journey.waitUntilLaunched());
        ModalStack& modals = journey.modals();
        ASSERT_TRUE(journey.waitFor([&] { return modals.depth() == 1; }))
            << kind.toStdString() << " " << modals.depth();
        journey.screenshot(QStringLiteral("journey-%1-forced-update").arg(kind));
        // Back from the background: shown again only once it has gone.
        journey.window()->showMinimized();
        journey.window()->showNormal();
        // A plain wait instead of waitFor: the depth is already 1, so polling for it would succeed
        // at once and miss a second alert that arrives a moment later.
        QTest::qWait(300);
        EXPECT_EQ(modals.depth(), 1);
        // Turns each device to its other orientation, the phone onto its side and the tablet
        // upright, with the alert still up.
        journey.resize(device == DeviceIdiom::phone ? QSize(844, 390) : QSize(820, 1180));
        journey.screenshot(QStringLiteral("journey-%1-forced-update-turned").arg(kind));
        modals.dismissAll();
    }
}

/// When each log line that holds `text` was written, in milliseconds of `since`.
struct LineTimes : LogSink {
    // Listening starts with construction, so since has to be started right after it, before a line
    // that matters can arrive.
    LineTimes() { Log::addSink(this); }
    ~LineTimes() override { Log::removeSink(this); }
    // The log is given this object's address. A copy would never have been added as a sink, yet
    // its destructor would still ask for removal.
    LineTimes(const LineTimes&) = delete;
    LineTimes& operator=(const LineTimes&) = delete;
    // Only texts that already have an entry in seen are looked for, so they must be entered
    // beforehand. A line is matched by substring and counts for each text it holds.
    void write(LogLevel, const std::string& line) override {
        for (auto& [text, times] : seen)
            if (line.find(text) != std::string::npos)
                times.push_back(since.elapsed());
    }
    // elapsed means nothing until start has been called.
    QElapsedTimer since;
    std::map<std::string, std::vector<qint64>> seen;
};

// Provider and station checks wait in one queue, opened no sooner than three seconds after the
// video library has loaded; the station lookup of the launch goes through it too.
TEST(ShellJourney, StationAndProviderChecksWaitForTheQueuesReleaseAfterTheLibraryLoads) {
    // The app's log service takes the log's sinks when it starts: listen once the app runs.
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    // The filter is shared by the whole process, so the old one is kept to be put back at the end.
    // Verbose lets lines of every level reach the sink.
    const LogLevelFilter previous = Log::filter();
    Log::setFilter(LogLevelFilter::verbose);
    LineTimes lines;
    lines.since.start();
    // Indexing the map is enough to create an empty list, and that is what makes write look for
    // the text. The lookups below must use exactly the same strings, or they would create new
    // entries that stay empty.
    for (const char* text :
         {"The video library's configuration has loaded", "#### queuedCheckEstimatedStation queueing",
          "#### queuedCheckEstimatedStation starting", "#### queuedCheckAuthentication starting"})
        lines.seen[text];
    // The station is looked up once the device may tell where it is; the queue lets both checks go
    // at its release, one after the other.
    journey.device().setLocationPermission(LocationPermission::authorized);
    // Waits for both checks to start, up to 30 seconds, because the release is the earlier of the
    // two and cannot be known from one alone.
    ASSERT_TRUE(journey.waitFor(
        [&] {
            return !lines.seen["#### queuedCheckEstimatedStation starting"].empty() &&
                   !lines.seen["#### queuedCheckAuthentication starting"].empty();
        },
        30'000));
    // front on an empty vector is undefined, so each list is checked before its first time is
    // read.
    ASSERT_FALSE(lines.seen["The video library's configuration has loaded"].empty());
    const qint64 loadedAt = lines.seen["The video library's configuration has loaded"].front();
    // Shows that the station check went into the queue and was not started directly.
    EXPECT_FALSE(lines.seen["#### queuedCheckEstimatedStation queueing"].empty());
    ASSERT_FALSE(lines.seen["#### queuedCheckAuthentication starting"].empty());
    // The checks run one after the other in an order the test leaves open, so the earlier start
    // marks the release. With the library loaded at 1200 ms and starts at 4250 and 4900, the
    // release is 4250 and the gap 3050, which passes; a first start at 4100 would give 2900 and
    // fail.
    const qint64 released = std::min(lines.seen["#### queuedCheckAuthentication starting"].front(),
                                     lines.seen["#### queuedCheckEstimatedStation starting"].front());
    EXPECT_GE(released - loadedAt, 3000) << "the queue opened early";
    Log::setFilter(previous);
}

} // namespace
} // namespace ostrel::testing
