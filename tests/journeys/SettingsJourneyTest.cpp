// The settings screen through the real window: each row, the parental gate passed and failed,
// the help pages in the web engine, and contact requests the help desk takes or refuses.

#include "account/AuthenticationManager.h"
#include "app/LinkIntake.h"
#include "app/SignInServices.h"
#include "config/UserDefaultsManager.h"
#include "context/AppContext.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/DeviceProviderAccount.h"
#include "support/Journey.h"
#include "support/ProviderPage.h"
#include "ui/kit/ContentState.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/UiServices.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ostrel::testing {
namespace {

// Runs the app in a Journey and works its settings screen by object name, tapping and typing as a
// viewer would. The fixture's open() starts a brand on a device, gives the parental gate the
// journey's clock and walks from the menu to the settings; each test goes on from there. Results
// are read from the scene, from the app's own objects, or from the sandbox's journal of the
// requests it answered. Two kinds of time are in play: advance() moves the app's clock, while
// QTest::qWait lets real time pass and runs the event loop. The constant below is set before any
// test body runs, and open() stops if it is false.
const bool webPagesPrepared = prepareWebPagesForJourneys();

/// The app on its settings screen; the gate's hold is timed by the journey's clock.
class SettingsJourney : public ::testing::Test {
protected:
    // A failed ASSERT returns from this helper alone, which is why it and the other helpers that
    // assert return void.
    void open(Brand brand, DeviceIdiom device = DeviceIdiom::phone) {
        ASSERT_TRUE(webPagesPrepared);
        // The new Journey is built before the assignment destroys an earlier one, so a test that
        // opens twice resets the pointer first.
        journey = std::make_unique<Journey>(Journey::Options{device, brand, {}});
        ASSERT_TRUE(journey->ok()) << journey->error().toStdString();
        // The gate is handed a pointer to a clock the journey owns; TearDown takes it back before
        // the journey goes.
        journey->app().ui().gate().setClock(&journey->clock());
        enterSettings();
    }
    /// From the menu, as a viewer opens it.
    void enterSettings() {
        // The launch is awaited here, so this can follow a relaunch directly as well as a first
        // start.
        ASSERT_TRUE(journey->waitUntilLaunched());
        ASSERT_TRUE(
            journey->openFromMenu(QStringLiteral("menuButton_settings"), QStringLiteral("settingsPage")));
        // Clicks go to a point worked out from the item's place in the scene, so the rows must
        // have stopped moving before a test aims at one.
        ASSERT_TRUE(journey->waitUntilAtRest(QStringLiteral("settingRow_contact")));
    }
    /// Back from a pushed page once its transition has played.
    void back() {
        NavigationContainer& navigation = journey->app().navigation();
        ASSERT_TRUE(journey->waitFor([&] { return !navigation.chrome().transitionAnimationRunning(); }));
        ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("navigationBackButton")));
        ASSERT_TRUE(journey->tap(QStringLiteral("navigationBackButton")));
        ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("settingsPage")));
    }
    void TearDown() override {
        // The journey is null if open() stopped at its first check, and not ok if it could not be
        // set up; the app is reached for only when neither is so.
        if (journey && journey->ok())
            journey->app().ui().gate().setClock(nullptr);
        // This needs only the journey, not a running app. Deleting the rules also lets go an
        // answer that a delay rule still holds.
        if (journey)
            journey->sandbox().control("DELETE", "/sandbox/faults");
    }

    // The item's middle in window coordinates: one 100 by 40 whose corner is at (20, 300) gives
    // (70, 320). The item must be in the scene already, so callers wait for it first.
    QPoint centre(const QString& name) const {
        QQuickItem* item = journey->find(name);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    /// Presses on the item, lets `msec` pass on the app's clock and lifts the finger.
    void hold(const QString& name, int msec) {
        // The point is taken once, so the release lands where the press did even if the item moves
        // or goes in between.
        const QPoint at = centre(name);
        QTest::mousePress(journey->window(), Qt::LeftButton, Qt::NoModifier, at);
        journey->advance(msec);
        // Running the event loop here lets whatever the advance set off be handled while the
        // finger is still down. A hold of 3000 ms on the app's clock thus costs some 40 ms of real
        // time.
        QTest::qWait(20);
        QTest::mouseRelease(journey->window(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(20);
    }
    // False both for an item that is hidden and for one that is not in the scene. A test that
    // needs the item gone altogether checks find() for null instead.
    bool visible(const char* name) const {
        QQuickItem* item = journey->find(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    /// Requests the sandbox answered on that path with that status.
    int answered(const std::string& method, const std::string& path, int status) const {
        // Method, path and status must all match, so a submission refused with 503 and then sent
        // again with success counts as 1 for 201. Returning the number lets tests insist on
        // exactly one request.
        int count = 0;
        for (const auto& entry : journey->sandbox().journal())
            if (entry.method == method && entry.path == path && entry.status == status)
                ++count;
        return count;
    }
    // Looked up afresh at each call, since every opened page brings its own screen; null while
    // none is in the scene.
    QObject* webController() const {
        QQuickItem* screen = journey->find(QStringLiteral("webPageScreen"));
        return screen ? screen->property("controller").value<QObject*>() : nullptr;
    }
    /// The web page of that path has loaded and been styled.
    bool pageLoaded(const char* path) {
        return journey->waitFor(
            [this, path] {
                // Both lookups are made again at each poll, because the screen may not exist yet
                // when the wait begins. Only the path of the address is compared: the query is
                // left out, so /support/nielsen/opt-out?choice=out also counts as
                // /support/nielsen/opt-out.
                QObject* controller = webController();
                QQuickItem* view = journey->find(QStringLiteral("webPageView"));
                return controller && controller->property("state").toInt() == ContentState::Ready && view &&
                       !view->property("loading").toBool() &&
                       view->property("url").toUrl().path() == QLatin1String(path);
            },
            20'000);
    }
    /// Clicks the page's element of that id; the page may go on to load another, so no answer is awaited.
    static void click(QQuickItem* view, const char* id) {
        // The id is pasted between single quotes in the script, so it must hold no quote itself.
        QMetaObject::invokeMethod(
            view, "runJavaScript",
            Q_ARG(QString,
                  QStringLiteral("document.getElementById('%1').click()").arg(QString::fromLatin1(id))));
    }
    void typeInto(const QString& name, const QString& text) {
        // The keys are sent to the window and reach whichever item has the focus, so the click has
        // to come first.
        QTest::mouseClick(journey->window(), Qt::LeftButton, Qt::NoModifier, centre(name));
        // Each character goes through Latin-1, and one outside that range would become a null key;
        // the text must keep to Latin-1, as the addresses and sentences here do.
        for (const QChar c : text)
            QTest::keyClick(journey->window(), c.toLatin1());
    }
    void fillContactForm(const QString& description) {
        ASSERT_TRUE(journey->tap(QStringLiteral("contactTopicField")));
        ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("contactTopicPicker")));
        // Real time for the picker to settle, since the click below is aimed at its centre as it
        // stands at that moment.
        QTest::qWait(400);
        // A tap on the picker's selected row chooses it: the first topic.
        QTest::mouseClick(journey->window(), Qt::LeftButton, Qt::NoModifier,
                          centre(QStringLiteral("contactTopicPicker")));
        // The email and description are typed only once this part shows, which follows the choice
        // of a topic.
        ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("contactLowerForm")));
        typeInto(QStringLiteral("contactEmail"), QStringLiteral("viewer@ostrel.test"));
        typeInto(QStringLiteral("contactDescription"), description);
    }
    /// Fills in the contact form and sends it into that fault rule of the help desk (the rule's
    /// own members after method and path); the alert that follows comes over the form, which
    /// keeps its text, and nothing is filed.
    void sendContactRequestInto(const std::string& fault, const QString& description) {
        // Starts the app itself, so a test calls this in place of open().
        open(Brand::Ostrel);
        ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_contact")));
        ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("contactForm")));
        fillContactForm(description);
        // The rule is pasted together as JSON: the argument "action": "reset", without braces,
        // becomes the last member of the object. It is set after the form is filled and before the
        // submit, so the first request meets it.
        ASSERT_TRUE(journey->sandbox().control("POST", "/sandbox/faults",
                                               R"({"method": "POST", "path": "^/support/api/v2/requests", )" +
                                                   fault + "}"));
        ASSERT_TRUE(journey->tap(QStringLiteral("contactSubmit")));
        // The form is itself one entry on the modal stack, so a depth of 2 means that something
        // has come over it.
        ASSERT_TRUE(journey->waitFor([this] { return journey->app().ui().modals().depth() >= 2; }));
        EXPECT_TRUE(visible("contactForm"));
        EXPECT_EQ(journey->find(QStringLiteral("contactDescription"))->property("text").toString(),
                  description);
        // A filed request is answered with 201; none in the journal shows that the fault rule
        // caught this one.
        EXPECT_EQ(answered("POST", "/support/api/v2/requests", 201), 0);
    }

    // Declared before the journey, so it is built first and destroyed last: members are destroyed
    // in reverse order, and this one lasts as long as the app does.
    WebEngineNotesPass notes;
    // Null until open() has got past its first check. Owned here, so the app ends with the test at
    // the latest.
    std::unique_ptr<Journey> journey;
};

// One long visit on a phone with nobody signed in. Each page is closed, and its leaving awaited,
// before the next row is tapped, as the page and its view go by the same names each time.
TEST_F(SettingsJourney, EachRowOpensWhatItSays) {
    open(Brand::Ostrel);
    for (const char* row :
         {"settingRow_registration", "settingRow_signIn", "settingRow_allowVideoOverCellular",
          "settingRow_contact", "settingRow_faq", "settingRow_privacyPolicy", "settingRow_termsAndConditions",
          "settingRow_nielsenOptOut"})
        EXPECT_TRUE(visible(row)) << row;
    // A Development build offers the testers' menu.
    EXPECT_TRUE(journey->find(QStringLiteral("settingRow_debug")));
    // This row belongs to a signed-in profile, and there is none yet.
    EXPECT_FALSE(journey->find(QStringLiteral("settingRow_openIDMSignOut")));
    EXPECT_FALSE(journey->find(QStringLiteral("settingsVersion"))->property("text").toString().isEmpty());

    // The FAQ is pushed under the header and styled once it has loaded.
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_faq")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("webPageScreen")));
    ASSERT_TRUE(pageLoaded("/web/ostrel/faq"));
    // A pushed page has the navigation header and its back button, so the page's own bar stays
    // hidden; pages that come up over the screen show the bar.
    EXPECT_FALSE(visible("webPageBar"));
    // Exactly one request: styling the page did not load it a second time.
    EXPECT_EQ(answered("GET", "/web/ostrel/faq", 200), 1);
    // The theme's scripts ran: the page is transparent and its text in the theme's font.
    QQuickItem* faq = journey->find(QStringLiteral("webPageView"));
    // Unlike click(), runInPage hands back the script's result, so the page's style can be
    // compared here.
    EXPECT_EQ(runInPage(*journey, faq, QStringLiteral("document.body.style.backgroundColor")).toString(),
              QStringLiteral("rgba(0, 0, 0, 0)"));
    EXPECT_TRUE(
        runInPage(*journey, faq, QStringLiteral("document.getElementsByClassName('body')[0].style.font"))
            .toString()
            .contains(QStringLiteral("Inter")));
    back();
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("settingsPage")));

    // The privacy policy comes up with a Done button.
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_privacyPolicy")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("webPageDone")));
    ASSERT_TRUE(pageLoaded("/web/ostrel/privacy"));
    ASSERT_TRUE(journey->tap(QStringLiteral("webPageDone")));
    // Waits until the screen is gone, not merely hidden, so that the next lookup cannot find the
    // page that is closing.
    ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("webPageScreen")); }));

    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_termsAndConditions")));
    ASSERT_TRUE(pageLoaded("/web/ostrel/terms"));
    EXPECT_EQ(answered("GET", "/web/ostrel/terms", 200), 1);
    back();
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("settingsPage")));

    // The opt-out page closes itself at its close address; the choice it loads reaches the library.
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_nielsenOptOut")));
    ASSERT_TRUE(pageLoaded("/support/nielsen/opt-out"));
    QQuickItem* view = journey->find(QStringLiteral("webPageView"));
    ASSERT_TRUE(view);
    click(view, "opt-out");
    // The click loads the same path again with a query, which pageLoaded cannot tell from the
    // first load. The journal shows that the choice reached the server, so the wait below is for
    // the second page.
    ASSERT_TRUE(journey->waitFor([this] {
        for (const auto& entry : journey->sandbox().journal())
            if (entry.path == "/support/nielsen/opt-out" && entry.queryItem("choice") == "out")
                return true;
        return false;
    }));
    ASSERT_TRUE(pageLoaded("/support/nielsen/opt-out"));
    // Looked up again after the reload, as the view is after each step that may have changed the
    // page.
    view = journey->find(QStringLiteral("webPageView"));
    click(view, "close");
    ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("webPageScreen")); }));

    // The cellular switch turns on at once in a brand without the gate.
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_allowVideoOverCellular")));
    // Reads the stored setting rather than the switch, so the tap must have got as far as the
    // settings.
    EXPECT_TRUE(journey->waitFor(
        [this] { return journey->app().context().userSettings().allowsVideoOverCellular(); }));

    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_contact")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("contactForm")));
    ASSERT_TRUE(journey->tap(QStringLiteral("contactFormClose")));
    ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("contactForm")); }));

    // Without a profile, the first row offers one.
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_registration")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("profileValuePropPage")));
    ASSERT_TRUE(journey->tap(QStringLiteral("profileValuePropClose")));
    ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("profileValuePropPage")); }));

    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_signIn")));
    // Either page is a right answer to the row: the sign-in itself, or the fork that comes before
    // it.
    EXPECT_TRUE(journey->waitFor([this] { return visible("signInPage") || visible("signInForkPage"); }));
}

// A help page whose server holds its answer past the minute fails on the app's clock; the engine
// was stopped, so the answer let go afterwards does not show the page, and Try Again loads it.
TEST_F(SettingsJourney, APageThatTimedOutStaysFailedWhenTheAnswerComesLateAndTryAgainLoadsIt) {
    open(Brand::Ostrel);
    // The server holds the answer for 120 s of real time, longer than the test spends here. The
    // page's minute runs on the app's clock, so it can pass without being waited out.
    ASSERT_TRUE(journey->sandbox().control(
        "POST", "/sandbox/faults",
        R"({"path": "^/web/ostrel/privacy$", "action": "delay", "delayMs": 120000})"));
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_privacyPolicy")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("webPageDone")));
    // The load must be under way before the clock is moved, or the minutes would pass before there
    // was a request to give up on.
    ASSERT_TRUE(journey->waitFor([this] {
        QQuickItem* view = journey->find(QStringLiteral("webPageView"));
        return view && view->property("loading").toBool();
    }));
    // The page's progress starts its minute again, and a report of it may still come once the
    // request is out: the minute passes again until the page has given up.
    ASSERT_TRUE(journey->waitFor([this] {
        // Runs at each poll, so the app's clock may move on by several minutes in a few moments of
        // real time.
        journey->advance(60'000);
        return webController()->property("state").toInt() == ContentState::Failed;
    }));

    // The held answer is let go.
    ASSERT_TRUE(journey->sandbox().control("DELETE", "/sandbox/faults"));
    // A state that must not change cannot be waited for, so the late answer is given 1.5 s to
    // arrive before the state is read again.
    QTest::qWait(1500);
    EXPECT_EQ(webController()->property("state").toInt(), ContentState::Failed);

    // Asks the failure view for its retry by name, as its button would; with the fault rule
    // deleted the same address now answers.
    QMetaObject::invokeMethod(journey->find(QStringLiteral("webPageState")), "retry");
    EXPECT_TRUE(pageLoaded("/web/ostrel/privacy"));
    ASSERT_TRUE(journey->tap(QStringLiteral("webPageDone")));
    ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("webPageScreen")); }));
}

// On an upright phone as on a tablet.
TEST_F(SettingsJourney, TheSeparatorLinesUpWithTheRowsTitlesAndSwitch) {
    for (DeviceIdiom device : {DeviceIdiom::phone, DeviceIdiom::tablet}) {
        const char* where = device == DeviceIdiom::phone ? "phone" : "tablet";
        // Ends the phone's app before the tablet's is built; open() alone would have both alive
        // for a moment.
        journey.reset();
        open(Brand::Ostrel, device);
        QQuickItem* separator = journey->find(QStringLiteral("settingsSeparator"));
        ASSERT_TRUE(separator && separator->isVisible()) << where;
        // The three items have different parents, so their edges can be compared only in scene
        // coordinates.
        const auto sceneX = [](QQuickItem* item, qreal x) { return item->mapToScene(QPointF(x, 0)).x(); };
        // The row's own left edge would include its padding. Its contentItem is the title and its
        // indicator the switch, and those are what the separator has to line up with.
        QQuickItem* title =
            journey->find(QStringLiteral("settingRow_contact"))->property("contentItem").value<QQuickItem*>();
        QQuickItem* toggle = journey->find(QStringLiteral("settingRow_allowVideoOverCellular"))
                                 ->property("indicator")
                                 .value<QQuickItem*>();
        ASSERT_TRUE(title && toggle) << where;
        // Half a pixel of rounding is allowed: 16.0 against 16.4 passes, 16.0 against 16.6 does
        // not.
        EXPECT_NEAR(sceneX(separator, 0), sceneX(title, 0), 0.5) << where;
        EXPECT_NEAR(sceneX(separator, separator->width()), sceneX(toggle, toggle->width()), 0.5) << where;
    }
}

TEST_F(SettingsJourney, ProfilesSwitchedOffByTheRemoteConfigurationLeaveNoProfileRowOrPage) {
    open(Brand::Ostrel);
    // Seen here first, so that the row's absence after the relaunch can be put down to the changed
    // configuration.
    EXPECT_TRUE(visible("settingRow_registration"));
    // The network turns the profile features off in its remote configuration.
    for (const char* environment : {"dev", "acc", "stage", "prod"})
        ASSERT_TRUE(journey->sandbox().control(
            "PATCH", std::string("/config/ostrel/") + environment + "/app_config.json",
            R"({"supportdesk_tracking_enabled": false, "updated": 1898900000})"));
    // The files are patched while the app runs; the relaunch makes it start with the changed ones.
    // All four environments were patched, so it does not matter which of them the build reads.
    ASSERT_TRUE(journey->relaunch());
    ASSERT_TRUE(journey->waitUntilLaunched());
    // The launch may be over before the new configuration has taken effect, so the switch itself
    // is awaited before the rows are looked at.
    ASSERT_TRUE(
        journey->waitFor([this] { return !journey->app().signIn().authentication().isIDMEnabled(); }));
    // open() gave the clock to the app as it was before the relaunch, so it is given again.
    journey->app().ui().gate().setClock(&journey->clock());
    enterSettings();
    // Signing in with a provider does not hang on the profile features, so this row stays while
    // the profile's row goes.
    EXPECT_TRUE(visible("settingRow_signIn"));
    EXPECT_FALSE(journey->find(QStringLiteral("settingRow_registration")));
    for (const char* link : {"ostreltve://sign-in", "ostreltve://sign-up", "ostreltve://profile-landing"})
        journey->app().links().enqueueOrRoute(QUrl(QString::fromLatin1(link)));
    // Nothing is meant to happen, so there is nothing to wait for; a second is left for the three
    // links to be handled before the pages are looked for.
    QTest::qWait(1000);
    EXPECT_FALSE(journey->find(QStringLiteral("profileSignInPage")));
    EXPECT_FALSE(journey->find(QStringLiteral("profileRegistrationPage")));
    EXPECT_FALSE(journey->find(QStringLiteral("profileValuePropPage")));
}

TEST_F(SettingsJourney, TheGateOpensGrownUpRowsOnlyForTheNamedAnimalHeldTwoSeconds) {
    open(Brand::Mirenda);
    // Fixes the animal the gate asks for, so that the test knows which one to hold and which is
    // wrong.
    journey->app().ui().gate().setAnimalPicker([] { return ParentalGate::Owl; });
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_faq")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("parentalGate")));
    QTest::qWait(400);
    EXPECT_TRUE(journey->find(QStringLiteral("parentalGateDescription"))
                    ->property("text")
                    .toString()
                    .endsWith(QStringLiteral("owl")));
    // Three seconds would be long enough for the right animal, so only the choice of animal can
    // keep the gate shut. The next hold has the right animal but is 100 ms short of the two
    // seconds.
    hold(QStringLiteral("parentalGateAnimalLadybug"), 3000); // another animal
    hold(QStringLiteral("parentalGateAnimalOwl"), 1900);     // too short
    EXPECT_TRUE(visible("parentalGate"));
    ASSERT_TRUE(journey->tap(QStringLiteral("parentalGateClose")));
    ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("parentalGate")); }));
    EXPECT_FALSE(journey->find(QStringLiteral("webPageScreen"))) << "closing the gate opens nothing";

    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_faq")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("parentalGate")));
    QTest::qWait(400);
    // Kept for the release as well: by then the gate may have gone, and centre() needs the item in
    // the scene.
    const QPoint owl = centre(QStringLiteral("parentalGateAnimalOwl"));
    QTest::mousePress(journey->window(), Qt::LeftButton, Qt::NoModifier, owl);
    // Exactly 2000 ms is enough. hold() is not used here because it lifts the finger, which would
    // not show that the gate opens during the press.
    journey->advance(2000); // passes while the finger is still down
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("webPageScreen")));
    QTest::mouseRelease(journey->window(), Qt::LeftButton, Qt::NoModifier, owl);
    ASSERT_TRUE(pageLoaded("/web/mirenda/faq"));
    back();
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("settingsPage")));

    // The cellular switch asks too; closing the gate leaves it off.
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_allowVideoOverCellular")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("parentalGate")));
    ASSERT_TRUE(journey->tap(QStringLiteral("parentalGateClose")));
    ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("parentalGate")); }));
    // The stored setting and the switch are checked separately: a switch that had moved at the tap
    // must be back at off, in step with the setting.
    EXPECT_FALSE(journey->app().context().userSettings().allowsVideoOverCellular());
    EXPECT_FALSE(
        journey->find(QStringLiteral("settingRow_allowVideoOverCellular"))->property("checked").toBool());
}

TEST_F(SettingsJourney, AContactRequestTheDeskRefusesKeepsTheFormAndOneItTakesClosesIt) {
    // The rule applies once, so the second submission below gets through. The macro stops this
    // test if an ASSERT failed inside the helper, which would otherwise return here and let it go
    // on.
    ASSERT_NO_FATAL_FAILURE(sendContactRequestInto(R"("action": "fail", "status": 503, "times": 1)",
                                                   QStringLiteral("The live stream stops after a minute.")));
    // Takes away the alert alone; the form beneath it is still open with its text and can be sent
    // again as it is.
    journey->app().ui().modals().dismissTop();

    ASSERT_TRUE(journey->tap(QStringLiteral("contactSubmit")));
    ASSERT_TRUE(journey->waitFor([this] { return answered("POST", "/support/api/v2/requests", 201) == 1; }));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("messageBanner")));
    // The form may stay for a while after the banner appears, so its closing is given 15 s.
    ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("contactForm")); }, 15'000));
    // Counted again once the form has gone: the earlier wait ended at the first 201, and a second
    // one sent since would make this 2.
    EXPECT_EQ(answered("POST", "/support/api/v2/requests", 201), 1) << "sent once";
    for (const auto& entry : journey->sandbox().journal()) {
        if (entry.path == "/support/api/v2/requests" && entry.status == 201) {
            // The tag of the first topic, the one fillContactForm picks.
            EXPECT_NE(entry.body.find("t_live_issues"), std::string::npos);
            // The journal keeps the body as raw JSON, where a newline is the two characters
            // backslash and n. The doubled backslashes here match those, so the description must
            // be followed by three newlines and then the app's version.
            EXPECT_NE(entry.body.find("The live stream stops after a minute.\\n\\n\\nApp Version: "),
                      std::string::npos);
        }
    }
}

// A connection that drops before its answer leaves the request perhaps filed: the form says so,
// rather than that it was not sent, and keeps the text.
TEST_F(SettingsJourney, AContactRequestCutOffIsCalledUnconfirmedAndKeepsTheForm) {
    // The connection is cut instead of answered, so the app gets no status from which to tell
    // whether the request arrived.
    ASSERT_NO_FATAL_FAILURE(sendContactRequestInto(R"("action": "reset")", QStringLiteral("It stops.")));
    // A lambda cannot call itself by name, hence the std::function, captured by reference. It goes
    // through the item and all its descendants, and an item without a text property compares as an
    // empty string.
    const std::function<bool(QQuickItem*, const QString&)> shows = [&](QQuickItem* item,
                                                                       const QString& text) {
        if (item->isVisible() && item->property("text").toString() == text)
            return true;
        const auto children = item->childItems();
        return std::ranges::any_of(children, [&](QQuickItem* child) { return shows(child, text); });
    };
    ASSERT_TRUE(
        journey->waitFor([&] { return shows(journey->window()->contentItem(), "Message Not Confirmed"); }));
    journey->screenshot(QStringLiteral("contact-unconfirmed-phone"));
    // Read only after the other title has appeared, so the alert is up and this cannot pass merely
    // by being early.
    EXPECT_FALSE(shows(journey->window()->contentItem(), "Message Not Sent"));
}

TEST_F(SettingsJourney, TheFeedbackFormSendsToTheDeskAndCloses) {
    open(Brand::Zintar, DeviceIdiom::tablet);
    // Goes straight to the destination through the navigation, without the menu or the settings
    // screen.
    ASSERT_TRUE(journey->app().navigation().open(Destination::feedback));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("feedbackForm")));
    ASSERT_TRUE(journey->tap(QStringLiteral("feedbackInfo")));
    // The colours are compared below, so the box must have finished fading in.
    ASSERT_TRUE(journey->waitUntilOpaque(QStringLiteral("feedbackAlert")));
    // The box's upper corners are round as its lower ones: its header band is not drawn square
    // over them. Just inside each corner of the box the form's shade shows, not the band or body.
    QQuickItem* box = journey->find(QStringLiteral("feedbackAlertBox"));
    QQuickItem* band = journey->find(QStringLiteral("feedbackAlertHeader"));
    ASSERT_TRUE(box && band);
    const QImage frame = journey->window()->grabWindow();
    // The grabbed picture may have more pixels than the window has units. With a window 800 wide
    // and a picture 1600 wide the scale is 2, and the scene point (10, 20) is read at pixel (20,
    // 40).
    const double scale = frame.width() / static_cast<double>(journey->window()->width());
    auto pixelAt = [&](QPointF in) {
        const QPointF at = box->mapToScene(in);
        return frame.pixelColor(static_cast<int>(at.x() * scale), static_cast<int>(at.y() * scale));
    };
    // Colours are compared as #rrggbb text, which leaves out alpha and reads well in a failure
    // message.
    const std::string bandColour = band->property("color").value<QColor>().name().toStdString();
    const std::string boxColour = box->property("color").value<QColor>().name().toStdString();
    const qreal w = box->width(), h = box->height();
    // One unit in from each edge: in a box 300 wide the columns run from 0 to 299, and 1 and 298
    // are read. A rounded corner leaves these points uncovered, while a square one would fill
    // them.
    for (const QPointF corner :
         {QPointF(1, 1), QPointF(w - 2, 1), QPointF(1, h - 2), QPointF(w - 2, h - 2)}) {
        const std::string seen = pixelAt(corner).name().toStdString();
        EXPECT_NE(seen, bandColour) << corner.x() << "," << corner.y();
        EXPECT_NE(seen, boxColour) << corner.x() << "," << corner.y();
    }
    // Shows that the readings do land on the box: if they missed it, the corner checks above would
    // pass for the wrong reason.
    EXPECT_EQ(pixelAt(QPointF(w / 2, 2)).name().toStdString(), bandColour) << "the band runs along the top";
    ASSERT_TRUE(journey->tap(QStringLiteral("feedbackAlertOk")));
    // The alert need only be hidden here; it may stay in the scene as part of the form.
    ASSERT_TRUE(journey->waitFor([this] { return !visible("feedbackAlert"); }));
    typeInto(QStringLiteral("feedbackText"), QStringLiteral("More captions, please."));
    ASSERT_TRUE(journey->tap(QStringLiteral("feedbackSubmit")));
    ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("feedbackForm")); }));
    ASSERT_TRUE(journey->waitFor([this] { return answered("POST", "/support/api/v2/requests", 201) == 1; }));
}

TEST_F(SettingsJourney, TheProfileRowSignsOutOnlyOnYes) {
    open(Brand::Ostrel);
    ProfileUser user;
    user.email = "viewer@ostrel.test";
    user.userId = "u-settings";
    // Signs the profile in directly, without the sign-in pages; the open settings screen must
    // change its rows by itself.
    journey->app().signIn().authentication().loginToIDM(user);
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("settingRow_openIDMSignOut")));
    EXPECT_FALSE(journey->find(QStringLiteral("settingRow_registration")));
    ModalStack& modals = journey->app().ui().modals();
    // The order matters: No leaves the profile signed in, so the row is still there to be tapped
    // for Yes.
    for (const int button : {1, 0}) { // No, then Yes
        ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_openIDMSignOut")));
        ASSERT_TRUE(journey->waitFor([&] { return modals.depth() == 1; }));
        // The stack is a list model whose entry is a map; the alert's id from it says which alert
        // is being answered.
        const QVariantMap alert = modals.data(modals.index(0), ModalStack::EntryRole).toMap();
        modals.answerAlert(alert.value(QStringLiteral("id")).toInt(), button);
        ASSERT_TRUE(journey->waitFor([&] { return modals.depth() == 0; }));
        // Button 1 must leave the profile signed in and button 0 must not, so the expected value
        // is simply whether the button was 1.
        EXPECT_EQ(journey->app().signIn().authentication().isProfileUserSignedIn(), button == 1);
    }
    EXPECT_TRUE(journey->waitUntilVisible(QStringLiteral("settingRow_registration")));
}

TEST_F(SettingsJourney, ThePreviewPassOpensItsLegalPagesAndFaqOverItselfAndComesBack) {
    open(Brand::Ostrel);
    journey->app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://trialsignup")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("trialSignupEmail")));
    // Pairs the name of each link on the sign-up with the path its page must load.
    const struct {
        const char* link;
        const char* path;
    } pages[] = {{"trialSignupPage0", "/web/ostrel/terms"},
                 {"trialSignupPage1", "/web/ostrel/privacy"},
                 {"trialSignupPage2", "/web/ostrel/video-services"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.path);
        ASSERT_TRUE(journey->tap(QString::fromLatin1(p.link)));
        ASSERT_TRUE(pageLoaded(p.path));
        // The page comes over the sign-up rather than under the navigation header, so it shows its
        // own bar, with the Done button tapped next.
        EXPECT_TRUE(visible("webPageBar"));
        ASSERT_TRUE(journey->tap(QStringLiteral("webPageDone")));
        ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("webPageScreen")); }));
        EXPECT_TRUE(visible("trialSignupEmail")) << "back on the sign-up";
    }
    // The explanation's FAQ, over the explanation.
    ASSERT_TRUE(journey->tap(QStringLiteral("trialSignupHowItWorks")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("howItWorksFaq")));
    ASSERT_TRUE(journey->tap(QStringLiteral("howItWorksFaq")));
    ASSERT_TRUE(pageLoaded("/web/ostrel/faq"));
    journey->screenshot(QStringLiteral("journey-phone-pass-faq"));
    ASSERT_TRUE(journey->tap(QStringLiteral("webPageDone")));
    ASSERT_TRUE(journey->waitFor([this] { return !journey->find(QStringLiteral("webPageScreen")); }));
    // Closing the FAQ uncovers the explanation it was opened from, not the sign-up beneath that.
    EXPECT_TRUE(visible("trialHowItWorks"));
}

TEST_F(SettingsJourney, AProviderSignedInBySingleSignOnIsExplainedNotSignedOut) {
    open(Brand::Ostrel);
    // The account is put into the data directory while the app is not running, so that the
    // relaunched app finds it there from its start.
    journey->quit();
    giveDeviceProviderAccount(journey->dataDir());
    ASSERT_TRUE(journey->relaunch()) << journey->error().toStdString();
    enterSettings();
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_signIn")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("singleSignOnAllow"), 30'000));
    ASSERT_TRUE(journey->tap(QStringLiteral("singleSignOnAllow")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("signInDone"), 30'000));
    ASSERT_TRUE(journey->tap(QStringLiteral("signInDone")));
    // A viewer without a profile is offered one after the provider; this one skips it.
    QString skip;
    ASSERT_TRUE(journey->waitFor(
        [&] {
            // The offer has a skip button under one of two names. The poll notes the one that is
            // visible, so the tap below need not know the layout.
            for (const char* name : {"profileBridgeSideSkip", "profileBridgeSkip"})
                if (visible(name))
                    skip = QString::fromLatin1(name);
            return !skip.isEmpty();
        },
        20'000));
    ASSERT_TRUE(journey->tap(skip));
    // The rows follow the sign-in: the provider's row now signs out, with its logo.
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("settingRow_signOut"), 15'000));
    EXPECT_FALSE(journey->find(QStringLiteral("settingRow_signIn")));
    // Searched for inside the row, so a logo elsewhere in the scene cannot stand in for it.
    QQuickItem* logo = journey->find(QStringLiteral("settingRow_signOut"))
                           ->findChild<QQuickItem*>(QStringLiteral("settingsProviderLogo"));
    EXPECT_TRUE(logo && logo->isVisible());
    // The sign-in's own modals must have left the stack first, so that the alert is the sole entry
    // and sits at index 0.
    ASSERT_TRUE(journey->waitFor([this] { return journey->app().ui().modals().depth() == 0; }));
    ASSERT_TRUE(journey->tap(QStringLiteral("settingRow_signOut")));
    ASSERT_TRUE(journey->waitFor([this] { return journey->app().ui().modals().depth() == 1; }));
    ModalStack& modals = journey->app().ui().modals();
    const QVariantMap alert = modals.data(modals.index(0), ModalStack::EntryRole).toMap();
    EXPECT_TRUE(alert.value(QStringLiteral("message"))
                    .toString()
                    .contains(QStringLiteral("device's TV provider settings")))
        << alert.value(QStringLiteral("message")).toString().toStdString();
    // A single action: the alert can be acknowledged, but offers no choice to sign out.
    EXPECT_EQ(alert.value(QStringLiteral("actions")).toList().size(), 1);
    modals.answerAlert(alert.value(QStringLiteral("id")).toInt(), 0);
    EXPECT_TRUE(visible("settingRow_signOut")) << "the viewer stays signed in";
}

} // namespace
} // namespace ostrel::testing
