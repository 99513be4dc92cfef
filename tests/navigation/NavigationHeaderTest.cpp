/*
 * Drives a NavigationHeader through its public calls and the callables in its Parts, with a
 * hand-advanced clock, a recording URL opener and a recording error delegate. A test changes the
 * fixture's fields, then fires castChanged, the callback the header registers through Parts, so
 * that the header looks at them again. The introduction's timing follows from clock.advance, not
 * from real waiting. Two tests load the QML bar into a window to check key and mouse handling, so
 * they also depend on the bar's QML resources and its item names.
 */
#include "ui/navigation/NavigationHeader.h"
#include "foundation/AppError.h"
#include "foundation/ErrorReporter.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"

#include "support/ItemSearch.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// Keeps the details text of each reported error in arrival order, so a test can count the reports.
struct Reports : ErrorReporterDelegate {
    std::vector<std::string> codes;
    void report(const AppError& error) override { codes.push_back(error.details()); }
};

// Members are initialised in declaration order: reports must stay above reporter, which is built
// from it. Headers hold lambdas that capture the fixture, so none may outlive it.
class NavigationHeaderTest : public ::testing::Test {
protected:
    // The lambdas read the fields when called, so a test can change castEnabled, devices or modal
    // after the header exists. The trailing session query and device menu callables are left out
    // here; tests that need them build Parts themselves.
    std::unique_ptr<NavigationHeader> make() {
        return std::make_unique<NavigationHeader>(NavigationHeader::Parts{
            defaults,
            clock,
            reporter,
            opener,
            [this] { return castEnabled; },
            [this] { return devices; },
            [this] { return modal; },
            [this](const QUrl& url) {
                webPages.push_back(url);
                return true;
            },
            [this](QObject*, std::function<void(std::optional<unsigned>)> changed) { castChanged = changed; },
        });
    }

    FileUserDefaults defaults;
    ManualClock clock;
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    ErrorReporter reporter{reports};
    RecordingUrlOpener opener;
    bool castEnabled = true;
    // Both nullopt and an empty list hide the cast button; the tests use each.
    std::optional<std::vector<std::string>> devices;
    bool modal = false;
    std::vector<QUrl> webPages;
    // Belongs to the header built last, since each new header overwrites it. It takes an event
    // number or nullopt, and calling it before a header has registered would throw
    // std::bad_function_call.
    std::function<void(std::optional<unsigned>)> castChanged;
};

TEST_F(NavigationHeaderTest, CastButtonFollowsTheDevicesAndIsIntroducedOnce) {
    devices = std::vector<std::string>{};
    auto header = make();
    EXPECT_FALSE(header->castButtonShown()); // enabled, but no devices

    devices = std::vector<std::string>{"Living room"};
    // The devices field already holds a receiver, yet the button stays hidden after event 5 and
    // after nullopt. Event 1 is what makes the header read the list again.
    castChanged(5u); // not a device change
    castChanged(std::nullopt);
    EXPECT_FALSE(header->castButtonShown());
    castChanged(1u);
    EXPECT_TRUE(header->castButtonShown());
    clock.advance(5000);
    castChanged(9u); // the list changes meanwhile: the introduction keeps its time
    // The wait is 7000 ms from the button's appearance: 5000 + 1999 = 6999 is still too early, and
    // one more millisecond shows the introduction. Had event 9 restarted the wait, it would not
    // show until 12000.
    clock.advance(1999);
    EXPECT_FALSE(header->castIntroShown());
    clock.advance(1);
    EXPECT_TRUE(header->castIntroShown());
    // Checked before the introduction is closed, so the key must be written when it is shown, not
    // when it is dismissed.
    EXPECT_EQ(defaults.boolean(NavigationHeader::kHasSeenGoogleCastIntroKey), true);
    header->didCloseGoogleCastIntroView();

    castChanged(2u);
    devices.reset();
    castChanged(9u);
    EXPECT_FALSE(header->castButtonShown());
    devices = std::vector<std::string>{"Kitchen"};
    castChanged(9u);
    // 8000 ms is past the 7000 ms wait, so the stored key alone keeps the introduction away
    // although the button has come back with a new device.
    clock.advance(8000);
    EXPECT_FALSE(header->castIntroShown()) << "once per installation";
}

TEST_F(NavigationHeaderTest, IntroductionWaitsForTheRootScreenAndGoesWithTheDevices) {
    devices = std::vector<std::string>{"Living room"};
    // A modal screen holds back the introduction but not the button, which is shown as soon as
    // there are devices.
    modal = true;
    auto header = make();
    EXPECT_TRUE(header->castButtonShown());
    clock.advance(8000);
    EXPECT_FALSE(header->castIntroShown()) << "nothing prepared over a modal screen";

    modal = false;
    // Clearing modal is not enough by itself: this event makes the header look again and start the
    // wait. The devices go after 3000 ms, and the total of 8000 ms then passes with nothing shown.
    castChanged(9u);
    clock.advance(3000);
    devices.reset();
    castChanged(2u); // gone within the seven seconds
    clock.advance(5000);
    EXPECT_FALSE(header->castIntroShown());
    // The key must be absent, not just false: an introduction that was cancelled does not count as
    // seen and can still come later.
    EXPECT_FALSE(defaults.boolean(NavigationHeader::kHasSeenGoogleCastIntroKey).has_value());
}

// The introduction over the window takes the keys: Escape closes it, and Return answers its OK.
TEST_F(NavigationHeaderTest, TheIntroductionClosesOnEscapeAndOnReturn) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // With the fixture's defaults, the key stored in the Escape pass would suppress the
        // introduction in the Return pass.
        FileUserDefaults fresh; // a new installation each time
        devices = std::vector<std::string>{"Living room"};
        // Declared before the engine and the bar so that it is destroyed after them; the QML holds
        // a pointer to it through the header property.
        NavigationHeader header({fresh,
                                 clock,
                                 reporter,
                                 opener,
                                 [] { return true; },
                                 [this] { return devices; },
                                 [] { return false; },
                                 {},
                                 [this](QObject*, std::function<void(std::optional<unsigned>)> changed) {
                                     castChanged = changed;
                                 }});
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Ostrel/Ui/NavigationHeaderBar.qml")));
        std::unique_ptr<QObject> bar(component.createWithInitialProperties(
            {{QStringLiteral("header"), QVariant::fromValue(&header)}}));
        ASSERT_TRUE(bar) << component.errorString().toStdString();
        QQuickWindow window;
        window.resize(390, 844);
        // This sets the visual parent only. The unique_ptr still owns the bar, and the window,
        // declared later, is destroyed first.
        qobject_cast<QQuickItem*>(bar.get())->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        // The wait runs out after the bar is in the window, so the introduction appears in a live
        // scene. Events are then processed so that the QML can settle before the key arrives.
        clock.advance(7000);
        ASSERT_TRUE(header.castIntroShown());
        QCoreApplication::processEvents();
        QTest::keyClick(&window, key);
        QCoreApplication::processEvents();
        EXPECT_FALSE(header.castIntroShown()) << (key == Qt::Key_Escape ? "Escape" : "Return");
    }
}

TEST_F(NavigationHeaderTest, APressedCastButtonShowsTheSelectedIconOfItsState) {
    devices = std::vector<std::string>{"Living room"};
    bool connected = false;
    // The modal callable answers true, which keeps the introduction from being prepared over the
    // button. The last callable reads the local connected by reference, so a case can change the
    // session while the header lives.
    auto parts = NavigationHeader::Parts{
        defaults,
        clock,
        reporter,
        opener,
        [] { return true; },
        [this] { return devices; },
        [] { return true; },
        {},
        [this](QObject*, std::function<void(std::optional<unsigned>)> changed) { castChanged = changed; },
        [&connected] { return connected; }};
    NavigationHeader header(parts);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Ostrel/Ui/NavigationHeaderBar.qml")));
    std::unique_ptr<QObject> bar(
        component.createWithInitialProperties({{QStringLiteral("header"), QVariant::fromValue(&header)}}));
    ASSERT_TRUE(bar) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(390, 88);
    qobject_cast<QQuickItem*>(bar.get())->setParentItem(window.contentItem());
    window.show();
    QQuickItem* button = ostrel::testing::findItem(window.contentItem(), QStringLiteral("googleCastButton"));
    ASSERT_TRUE(button && button->isVisible());

    // For each state: the icon at rest and while pressed (connecting presses as disconnected).
    struct Case {
        const char* state;
        std::function<void()> enter;
        const char* rest;
        const char* pressed;
    };
    // The cases share one header and run in order, each starting from the state the last one left.
    // The third begins with connected still true, so it also checks that a new connection attempt
    // takes precedence over an existing session.
    const Case cases[] = {
        {"disconnected", [] {}, "GoogleCastIconSmall", "GoogleCastIconSmallSelected"},
        {"connected",
         [&] {
             connected = true;
             castChanged(4u);
         },
         "GoogleCastConnectedIconSmall", "GoogleCastConnectedIconSmallSelected"},
        {"connecting", [&] { header.willConnectToGoogleCastDevice(); }, "GoogleCastConnecting1IconSmall",
         "GoogleCastIconSmallSelected"},
    };
    for (const Case& c : cases) {
        c.enter();
        QCoreApplication::processEvents();
        EXPECT_EQ(button->property("iconName").toString().toStdString(), c.rest) << c.state;
        // Mouse events take window coordinates, so the button's centre is mapped to the scene. It
        // is worked out afresh for each state in case the layout has moved.
        const QPoint centre =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        // Press and release are sent separately so that the icon can be read while the button is
        // held; the release ends the press before the next state is entered.
        QTest::mousePress(&window, Qt::LeftButton, {}, centre);
        EXPECT_EQ(button->property("iconName").toString().toStdString(), c.pressed) << c.state;
        QTest::mouseRelease(&window, Qt::LeftButton, {}, centre);
    }
}

TEST_F(NavigationHeaderTest, StationLogoLeadsToTheAppLinkElseTheWebPage) {
    auto header = make();
    int told = 0;
    header->willNavigateToLocalAffiliateLink = [&told] { ++told; };
    header->updateAffiliateLogoButton(QUrl("http://127.0.0.1/logo.png"));
    EXPECT_FALSE(header->affiliateLogoShown()) << "shown once loaded";
    // A failed load leaves the logo hidden and produces one error report; a later successful load
    // can still show it.
    header->affiliateLogoLoaded(false);
    EXPECT_FALSE(header->affiliateLogoShown());
    ASSERT_EQ(reports->codes.size(), 1u);
    header->affiliateLogoLoaded(true);
    EXPECT_TRUE(header->affiliateLogoShown());

    header->didTapOnAffiliateLogoButton();
    EXPECT_EQ(told, 0) << "no links: nothing";
    header->updateLocalAffiliateWebLink(QUrl("https://station.example/"));
    EXPECT_TRUE(header->affiliateLogoEnabled());
    header->updateLocalAffiliateAppLink(QUrl("https://app.station.example/open"));
    header->didTapOnAffiliateLogoButton();
    EXPECT_EQ(opener.opened(), std::vector<QUrl>{QUrl("https://app.station.example/open")});
    EXPECT_TRUE(webPages.empty()) << "the app link wins";

    // With the app link cleared, the same tap falls back to the web link set earlier. The told
    // count reaches 2: one tap for the app link, one for the web page, none for the tap without
    // links.
    header->updateLocalAffiliateAppLink(std::nullopt);
    header->didTapOnAffiliateLogoButton();
    EXPECT_EQ(webPages, std::vector<QUrl>{QUrl("https://station.example/")});
    EXPECT_EQ(told, 2);

    // Links from the station's record that are not web addresses go nowhere.
    header->updateLocalAffiliateWebLink(QUrl("file:///etc/passwd"));
    header->didTapOnAffiliateLogoButton();
    // This link has no scheme, and the web link is still the file one, so neither may be opened.
    // Both counts stay at the 1 reached earlier.
    header->updateLocalAffiliateAppLink(QUrl("station.example/app"));
    header->didTapOnAffiliateLogoButton();
    EXPECT_EQ(webPages.size(), 1u);
    EXPECT_EQ(opener.opened().size(), 1u);

    header->updateAffiliateLogoButton(std::nullopt);
    EXPECT_FALSE(header->affiliateLogoShown());
}

} // namespace

TEST_F(NavigationHeaderTest, CastButtonShowsTheSessionAndAnimatesOnlyWhileConnecting) {
    devices = std::vector<std::string>{"Living room"};
    bool connected = false;
    std::function<void()> chosen;
    int menus = 0;
    auto header = std::make_unique<NavigationHeader>(NavigationHeader::Parts{
        defaults, clock, reporter, opener, [] { return true; }, [this] { return devices; },
        [] { return false; }, [](const QUrl&) { return true; },
        [this](QObject*, std::function<void(std::optional<unsigned>)> changed) { castChanged = changed; },
        [&] { return connected; },
        [&](std::function<void()> willConnect) {
            ++menus;
            chosen = std::move(willConnect);
        }});
    EXPECT_EQ(header->castState(), NavigationHeader::CastDisconnected);
    header->didTapGoogleCastButton();
    ASSERT_EQ(menus, 1);
    chosen(); // a receiver was picked in the menu
    // Rows: the event, whether the library then has a session, the button's state after it.
    struct Row {
        unsigned event;
        bool session;
        NavigationHeader::CastState shown;
    };
    // Each row starts from the state the previous one left. Event 9 without a session keeps
    // CastConnecting, while event 3, also without a session, ends it.
    const Row rows[] = {
        {9, false, NavigationHeader::CastConnecting},   // the list changing leaves the animation
        {3, false, NavigationHeader::CastDisconnected}, // the connection failed
        {4, true, NavigationHeader::CastConnected},
        {6, false, NavigationHeader::CastDisconnected}, // suspended
        {7, true, NavigationHeader::CastConnected},     // resumed
        {5, false, NavigationHeader::CastDisconnected},
    };
    EXPECT_EQ(header->castState(), NavigationHeader::CastConnecting);
    for (const Row& row : rows) {
        connected = row.session;
        castChanged(row.event);
        EXPECT_EQ(header->castState(), row.shown) << "after event " << row.event;
    }
    // A session found on a later look (a layout pass) shows as connected.
    connected = true;
    EXPECT_EQ(header->castState(), NavigationHeader::CastConnected);
}
