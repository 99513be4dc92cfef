// A viewer signs in to a profile and creates one in the running window, against the sandbox's
// identity service: e-mail sign-in, a refusal, the timeout, registration, and Facebook with its
// terms screen.

#include "account/AuthenticationManager.h"
#include "account/ProfileUser.h"
#include "app/LinkIntake.h"
#include "app/SignInServices.h"
#include "content/ContentRuntime.h"
#include "content/model/Show.h"
#include "content/user/UserIdManager.h"
#include "content/user/Watches.h"
#include "context/AppContext.h"
#include "platform/Platform.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/Journey.h"
#include "support/ProviderPage.h"
#include "ui/modal/ModalStack.h"
#include "ui/text/Strings.h"

#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrel::testing {
namespace {

const bool webPagesPrepared = prepareWebPagesForJourneys();

const QString kPassword = QStringLiteral("ostrel-demo");

void typeText(Journey& journey, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(journey.window(), c.toLatin1());
}

/// Taps the field and types into it, as a viewer does.
bool fill(Journey& journey, const QString& field, const QString& text) {
    if (!journey.tap(field + QStringLiteral("Input")))
        return false;
    if (!journey.waitFor([&] { return journey.find(field + QStringLiteral("Input"))->hasActiveFocus(); }))
        return false;
    typeText(journey, text);
    return journey.find(field + QStringLiteral("Input"))->property("text").toString() == text;
}

bool signedIn(Journey& journey) {
    return journey.app().signIn().authentication().isProfileUserSignedIn();
}

/// No file the app wrote holds the text (logs, crash reports, the settings file).
bool appFilesHold(Journey& journey, const QByteArray& secret) {
    QDirIterator files(journey.dataDir(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.fileName().contains(QStringLiteral("keychain")))
            continue; // the encrypted secrets file holds the session, not the password
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
            return true;
    }
    return false;
}

/// The launched app's settings, with their profile rows.
bool enterSettings(Journey& journey) {
    return journey.waitUntilLaunched() && journey.app().navigation().open(Destination::settings) &&
           journey.waitUntilAtRest(QStringLiteral("settingRow_registration"));
}

struct ProfileJourney : ::testing::TestWithParam<DeviceIdiom> {
    QString device() const { return GetParam() == DeviceIdiom::tablet ? "tablet" : "phone"; }
};

/// Whether the signed-in profile has reached the keychain, so that a relaunch restores it.
bool profileIsStored(Journey& journey) {
    ProfileUserStore stored(journey.app().platform().keychain());
    return journey.waitFor([&] {
        bool found = false, answered = false;
        stored.load([&](std::optional<ProfileUser> user) {
            found = user.has_value();
            answered = true;
        });
        return journey.waitFor([&] { return answered; }, 2000) && found;
    });
}

TEST_P(ProfileJourney, SignInByEmailSurvivesARestart) {
    Journey journey({GetParam(), Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileSignInEmailInput")));
    journey.screenshot(QStringLiteral("profile-journey-") + device() + QStringLiteral("-sign-in"));

    // A refusal first: the line under the address says so and the form keeps what was typed.
    ASSERT_TRUE(fill(journey, QStringLiteral("profileSignInEmail"), QStringLiteral("Viewer@Ostrel.test")));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileSignInPassword"), QStringLiteral("not-the-password")));
    QTest::keyClick(journey.window(), Qt::Key_Return);
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileSignInEmailError")));
    EXPECT_EQ(journey.find(QStringLiteral("profileSignInEmailError"))->property("text").toString(),
              Strings::text(QStringLiteral("Open-IDM-Error-Incorrect-Credentials")));
    journey.screenshot(QStringLiteral("profile-journey-") + device() + QStringLiteral("-refused"));

    // The address matches without case; Enter in the password field submits.
    journey.find(QStringLiteral("profileSignInPasswordInput"))->setProperty("text", QString());
    ASSERT_TRUE(fill(journey, QStringLiteral("profileSignInPassword"), kPassword));
    QTest::keyClick(journey.window(), Qt::Key_Return);
    ASSERT_TRUE(journey.waitFor(
        [&] { return signedIn(journey) && !journey.find(QStringLiteral("profileFlowPage")); }, 20'000));
    EXPECT_FALSE(appFilesHold(journey, kPassword.toUtf8())) << "the password is in no file the app wrote";
    // The keychain layer writes on its own turn; the restart comes after it has.
    ASSERT_TRUE(profileIsStored(journey));

    ASSERT_TRUE(journey.relaunch());
    ASSERT_TRUE(journey.waitUntilLaunched());
    EXPECT_TRUE(journey.waitFor([&] { return signedIn(journey); })) << "the keychain keeps the profile";
}

/// On the form the launch link opened, submits a sign-in whose authentication the service answers
/// 8 s late, and lets the form's wait run out: true once the timeout screen shows.
bool signInUntilTheTimeoutScreen(Journey& journey) {
    if (!journey.waitUntilLaunched() ||
        !journey.waitUntilVisible(QStringLiteral("profileSignInEmailInput")) ||
        !journey.sandbox().control(
            "POST", "/sandbox/faults",
            R"({"method": "POST", "path": "/authenticate$", "action": "delay", "delayMs": 8000, "times": 1})") ||
        !fill(journey, QStringLiteral("profileSignInEmail"), QStringLiteral("viewer@ostrel.test")) ||
        !fill(journey, QStringLiteral("profileSignInPassword"), kPassword) ||
        !journey.tap(QStringLiteral("profileSignInSubmit")))
        return false;
    journey.advance(20'000);
    return journey.waitUntilVisible(QStringLiteral("profileErrorPage"));
}

TEST_P(ProfileJourney, ASlowServiceShowsTheTimeoutScreenAndItsLateAnswerStillSignsIn) {
    Journey journey({GetParam(), Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(signInUntilTheTimeoutScreen(journey));
    journey.screenshot(QStringLiteral("profile-journey-") + device() + QStringLiteral("-timeout"));
    // The answer comes after all: the timeout screen goes and the flow ends signed in.
    EXPECT_TRUE(journey.waitFor(
        [&] { return signedIn(journey) && !journey.find(QStringLiteral("profileFlowPage")); }, 20'000));
    journey.sandbox().control("DELETE", "/sandbox/faults");
}

TEST_P(ProfileJourney, ALockedProfileEndsOnTheErrorScreen) {
    Journey journey({GetParam(), Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileSignInEmailInput")));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileSignInEmail"), QStringLiteral("locked@ostrel.test")));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileSignInPassword"), kPassword));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileSignInSubmit")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileErrorCancel")));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileErrorCancel")));
    EXPECT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("profileErrorPage")); }));
    EXPECT_TRUE(journey.find(QStringLiteral("profileSignInPage")));
    EXPECT_FALSE(signedIn(journey));
}

TEST_P(ProfileJourney, RegistrationByEmailEndsOnTheWelcome) {
    Journey journey({GetParam(), Brand::Ostrel, QStringLiteral("ostreltve://sign-up")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileRegistrationEmailInput")));
    const QString address =
        QStringLiteral("New.Viewer-%1@Ostrel.test").arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileRegistrationEmail"), address));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileRegistrationPassword"), QStringLiteral("secret-1")));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileRegistrationTerms")));
    ASSERT_TRUE(journey.waitFor(
        [&] { return journey.find(QStringLiteral("profileRegistrationSubmit"))->isEnabled(); }));
    journey.screenshot(QStringLiteral("profile-journey-") + device() + QStringLiteral("-registration"));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileRegistrationSubmit")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileSuccessStartWatching"), 20'000));
    journey.screenshot(QStringLiteral("profile-journey-") + device() + QStringLiteral("-welcome"));
    EXPECT_TRUE(signedIn(journey));
    EXPECT_EQ(journey.app().signIn().authentication().idmUser()->email, address.toLower().toStdString());
    ASSERT_TRUE(journey.tap(QStringLiteral("profileSuccessStartWatching")));
    EXPECT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("profileFlowPage")); }));
}

TEST_P(ProfileJourney, FacebookRegistrationAsksForTheTerms) {
    ASSERT_TRUE(webPagesPrepared);
    WebEngineNotesPass notes;
    Journey journey({GetParam(), Brand::Ostrel, QStringLiteral("ostreltve://sign-up")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileRegistrationFacebook")));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileRegistrationFacebook")));
    ASSERT_TRUE(journey.waitForItem(QStringLiteral("facebookLoginWeb"), 20'000));
    QQuickItem* page = journey.find(QStringLiteral("facebookLoginWeb"));
    ASSERT_TRUE(journey.waitFor(
        [&] {
            return runInPage(journey, page, QStringLiteral("!!document.querySelector('input[name=email]')"))
                .toBool();
        },
        30'000));
    journey.screenshot(QStringLiteral("profile-journey-") + device() + QStringLiteral("-facebook-page"));
    runInPage(journey, page,
              QStringLiteral("document.querySelector('input[name=email]').value = 'Fan@Ostrel.test';"
                             "document.querySelector('input[name=password]').value = '%1';"
                             "document.querySelector('button.login').click(); true")
                  .arg(kPassword));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("facebookSignUpTerms"), 30'000));
    EXPECT_TRUE(journey.find(QStringLiteral("facebookSignUpStatus"))
                    ->property("text")
                    .toString()
                    .contains(QStringLiteral("fan@ostrel.test")));
    EXPECT_FALSE(journey.find(QStringLiteral("facebookSignUpContinue"))->isEnabled());
    journey.screenshot(QStringLiteral("profile-journey-") + device() + QStringLiteral("-facebook-terms"));
    ASSERT_TRUE(journey.tap(QStringLiteral("facebookSignUpTerms")));
    ASSERT_TRUE(
        journey.waitFor([&] { return journey.find(QStringLiteral("facebookSignUpContinue"))->isEnabled(); }));
    ASSERT_TRUE(journey.tap(QStringLiteral("facebookSignUpContinue")));
    // A new profile ends on the welcome; one the sandbox already knows signs in and ends there too.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileSuccessStartWatching"), 20'000));
    EXPECT_TRUE(signedIn(journey));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileSuccessStartWatching")));
    EXPECT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("profileFlowPage")); }));
}

TEST(ProfileFromSettings, TheRegistrationRowLandsOnTheOfferAndASignInEndsOnTheProviderBridge) {
    Journey journey({DeviceIdiom::tablet, Brand::Ostrel, {}});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(enterSettings(journey));
    ASSERT_TRUE(journey.tap(QStringLiteral("settingRow_registration")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileValuePropSignIn")));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileValuePropSignIn")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileSignInEmailInput")));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileSignInEmail"), QStringLiteral("viewer@ostrel.test")));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileSignInPassword"), kPassword));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileSignInSubmit")));
    // The settings screen started the flow: it offers the TV-provider sign-in after it.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("loginBridgeSkip"), 20'000));
    EXPECT_TRUE(signedIn(journey));
    journey.screenshot(QStringLiteral("profile-journey-tablet-settings-bridge"));
    ASSERT_TRUE(journey.tap(QStringLiteral("loginBridgeSkip")));
    EXPECT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("profileFlowPage")); }));
    EXPECT_TRUE(journey.waitUntilVisible(QStringLiteral("settingRow_openIDMSignOut")))
        << "the settings screen lists the profile's sign-out";
}

TEST(ProfileFromSettings, ARegistrationThenAProviderSignInEndsOnTheWelcome) {
    ASSERT_TRUE(webPagesPrepared);
    WebEngineNotesPass notes;
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, {}});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(enterSettings(journey));
    ASSERT_TRUE(journey.tap(QStringLiteral("settingRow_registration")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileValuePropGetStarted")));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileValuePropGetStarted")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileRegistrationEmailInput")));
    const QString address =
        QStringLiteral("settings-%1@ostrel.test").arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileRegistrationEmail"), address));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileRegistrationPassword"), QStringLiteral("secret-1")));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileRegistrationTerms")));
    ASSERT_TRUE(journey.waitFor(
        [&] { return journey.find(QStringLiteral("profileRegistrationSubmit"))->isEnabled(); }));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileRegistrationSubmit")));

    // Settings offers the provider; the viewer signs in with one on its page.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("loginBridgeYes"), 20'000));
    ASSERT_TRUE(journey.tap(QStringLiteral("loginBridgeYes")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("providerTile_lumencable"), 20'000));
    ASSERT_TRUE(signInOnProviderPage(journey, QStringLiteral("providerTile_lumencable"),
                                     QStringLiteral("viewer@lumen.test"), QStringLiteral("ostrel")));

    // Just registered: the provider's sign-in ends on the profile's welcome.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileSuccessStartWatching"), 20'000));
    journey.screenshot(QStringLiteral("profile-journey-phone-settings-welcome"));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileSuccessStartWatching")));
    EXPECT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("profileFlowPage")); }));
    EXPECT_TRUE(signedIn(journey));
}

TEST(ProfileFromSettings, AProviderSignInFromSettingsOffersTheProfileRegistration) {
    ASSERT_TRUE(webPagesPrepared);
    WebEngineNotesPass notes;
    Journey journey({DeviceIdiom::tablet, Brand::Ostrel, {}});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(enterSettings(journey));
    ASSERT_TRUE(journey.tap(QStringLiteral("settingRow_signIn")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("providerTile_lumencable"), 20'000));
    ASSERT_TRUE(signInOnProviderPage(journey, QStringLiteral("providerTile_lumencable"),
                                     QStringLiteral("viewer@lumen.test"), QStringLiteral("ostrel")));

    // Signed in with a provider, the viewer takes up the offer of a profile: settings creates one.
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileBridgeYes"), 20'000));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileBridgeYes")));
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileRegistrationEmailInput"), 20'000));
    EXPECT_FALSE(journey.find(QStringLiteral("profileSignInEmailInput")));
}

/// The alert on top of the modal stack whose title is `title`, by its id.
std::optional<int> alertTitled(ModalStack& modals, const QString& title) {
    for (int row = 0; row < modals.rowCount(); ++row) {
        const QVariantMap entry = modals.data(modals.index(row), ModalStack::EntryRole).toMap();
        if (entry.value(QStringLiteral("title")).toString() == title)
            return entry.value(QStringLiteral("id")).toInt();
    }
    return std::nullopt;
}

/// Signs in to the demonstration profile on the form the launch link opened, as the viewer types
/// it, until the flow has closed.
bool signInOnTheLaunchForm(Journey& journey) {
    return journey.waitUntilLaunched() &&
           journey.waitUntilVisible(QStringLiteral("profileSignInEmailInput")) &&
           fill(journey, QStringLiteral("profileSignInEmail"), QStringLiteral("viewer@ostrel.test")) &&
           fill(journey, QStringLiteral("profileSignInPassword"), kPassword) &&
           journey.tap(QStringLiteral("profileSignInSubmit")) &&
           journey.waitFor(
               [&] { return signedIn(journey) && !journey.find(QStringLiteral("profileFlowPage")); }, 20'000);
}

/// Signs in again on the form the sign-in link opens, which offers the address that signed in last.
bool signInAgain(Journey& journey) {
    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://sign-in")));
    return journey.waitUntilVisible(QStringLiteral("profileSignInPasswordInput")) &&
           fill(journey, QStringLiteral("profileSignInPassword"), kPassword) &&
           journey.tap(QStringLiteral("profileSignInSubmit")) &&
           journey.waitFor(
               [&] { return signedIn(journey) && !journey.find(QStringLiteral("profileFlowPage")); }, 20'000);
}

/// The window leaves the screen and comes back, as the app does going to the background.
void leaveAndReturn(Journey& journey) {
    journey.window()->hide();
    QCoreApplication::processEvents();
    journey.window()->show();
}

TEST(ProfileSession, AnEndedSessionSignsOutAndOffersTheSignInAgainButAnOutageDoesNot) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(signInOnTheLaunchForm(journey));
    const QString title = Strings::text(QStringLiteral("Open-IDM-Token-Expire-Error-Title"));
    ModalStack& modals = journey.modals();

    // The service failing to answer is no verdict on the session: the viewer stays signed in.
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults", R"({"path": "/sessions/", "action": "fail", "status": 500, "times": 1})"));
    const auto failedChecks = [&] {
        const auto& journal = journey.sandbox().journal();
        return std::count_if(journal.begin(), journal.end(), [](const JournalEntry& e) {
            return e.path.find("/sessions/") != std::string::npos && e.status == 500;
        });
    };
    leaveAndReturn(journey);
    ASSERT_TRUE(journey.waitFor([&] { return failedChecks() == 1; }));
    QTest::qWait(300);
    EXPECT_TRUE(signedIn(journey));
    EXPECT_FALSE(alertTitled(modals, title));

    // The service ends every session: the next return to the foreground finds it and says so.
    ASSERT_TRUE(journey.sandbox().control("POST", "/identity/control/expire-sessions"));
    leaveAndReturn(journey);
    ASSERT_TRUE(journey.waitFor([&] { return alertTitled(modals, title).has_value(); }, 20'000));
    EXPECT_FALSE(signedIn(journey)) << "the ended session signs the profile out";
    journey.screenshot(QStringLiteral("profile-journey-phone-session-ended"));
    modals.answerAlert(*alertTitled(modals, title), 0);
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileSignInEmailInput")));
    EXPECT_EQ(journey.find(QStringLiteral("profileSignInEmailInput"))->property("text").toString(),
              QStringLiteral("viewer@ostrel.test"))
        << "the form offers the address that signed in last";
}

/// The content API's user id, once it has changed that way: the profile's sign-in and sign-out
/// reach it through the analytics identity's round trips.
std::optional<std::string> userIdAfter(Journey& journey, UserIdChangeType change) {
    const UserIdManager& ids = journey.app().context().content().userIds();
    if (!journey.waitFor([&] {
            const std::optional<UserIdState> state = ids.currentUserIDState();
            return state && state->changeType == change;
        }))
        return std::nullopt;
    return ids.currentUserIDState()->currentID;
}

/// Signs in on the launch form; the content API's user id once it is the profile's.
std::optional<std::string> signInForTheProfileId(Journey& journey) {
    if (!signInOnTheLaunchForm(journey))
        return std::nullopt;
    return userIdAfter(journey, UserIdChangeType::UnknownToKnown);
}

/// The analytics identity's requests of that kind (say "/mparticle/login") the sandbox answered.
long identityRequests(Journey& journey, const std::string& path) {
    const auto& journal = journey.sandbox().journal();
    return std::count_if(journal.begin(), journal.end(), [&](const JournalEntry& e) {
        return e.path.find(path) != std::string::npos && e.status == 200;
    });
}

/// The stored favourite of the show for that user id, as its page would read it.
std::optional<Favorite> storedFavorite(Journey& journey, const std::string& alias,
                                       const std::string& userId) {
    auto found = journey.app().context().content().store()->read<std::optional<Favorite>>(
        [&](Context& c) -> std::optional<Favorite> {
            const auto show = c.first<Show>(Filter::of<Show>().eq("name", alias));
            return show ? show->favorite(c, userId) : std::nullopt;
        });
    return found.ok() ? found.value() : std::nullopt;
}

/// Whether the show's favourite of that user id is stored and has reached the server.
bool favoriteReachesTheServer(Journey& journey, const std::string& alias, const std::string& userId) {
    return journey.waitFor(
        [&] {
            const auto favorite = storedFavorite(journey, alias, userId);
            return favorite && favorite->isSyncedWithBackend() && !favorite->id.value_or("").empty();
        },
        20'000);
}

/// The show of that URL name on its page, with its favourite button.
bool openShowPage(Journey& journey, const std::string& alias) {
    journey.app().links().enqueueOrRoute(
        QUrl(QStringLiteral("ostreltve://shows/") + QString::fromStdString(alias)));
    return journey.waitUntilVisible(QStringLiteral("favoriteButton"));
}

// One sign-in is one login of the analytics identity: a second one for the same sign-in would
// race the first one's answer and set the viewer's id twice.
TEST(ProfileSession, ASignInLogsTheAnalyticsIdentityInOnce) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(signInForTheProfileId(journey));
    EXPECT_FALSE(journey.waitFor([&] { return identityRequests(journey, "/mparticle/login") > 1; }, 2000))
        << "one sign-in sent " << identityRequests(journey, "/mparticle/login") << " logins";
    EXPECT_EQ(identityRequests(journey, "/mparticle/login"), 1);
}

// A sign-in answered after its timeout screen is told by the screen once that screen has gone,
// by which time the app's own login for it has been answered: still one login.
TEST(ProfileSession, ASignInAnsweredAfterItsTimeoutScreenLogsTheAnalyticsIdentityInOnce) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(signInUntilTheTimeoutScreen(journey));
    ASSERT_TRUE(journey.waitFor(
        [&] { return signedIn(journey) && !journey.find(QStringLiteral("profileFlowPage")); }, 20'000));
    ASSERT_TRUE(userIdAfter(journey, UserIdChangeType::UnknownToKnown));
    EXPECT_FALSE(journey.waitFor([&] { return identityRequests(journey, "/mparticle/login") > 1; }, 2000))
        << "one sign-in sent " << identityRequests(journey, "/mparticle/login") << " logins";
    EXPECT_EQ(identityRequests(journey, "/mparticle/login"), 1);
    journey.sandbox().control("DELETE", "/sandbox/faults");
}

// The viewer signs out and marks a favourite before the analytics identity has let the profile go:
// the favourite is the signed-out viewer's, stored and uploaded for the id that follows, and the
// profile gets none.
TEST(ProfileSession, AFavouriteMarkedWhileTheProfileSignsOutIsTheSignedOutViewers) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    const std::optional<std::string> profileId = signInForTheProfileId(journey);
    ASSERT_TRUE(profileId);

    const std::string alias = "harbour-lights";
    ASSERT_TRUE(openShowPage(journey, alias));
    const auto marked = [&] {
        return journey.find(QStringLiteral("favoriteButton"))->property("checked").toBool();
    };
    ASSERT_FALSE(marked());

    // The identity's logout takes its time; the viewer marks the show meanwhile.
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"method": "POST", "path": "/mparticle/logout", "action": "delay", "delayMs": 4000, "times": 1})"));
    journey.app().signIn().authentication().logoutOfIDM(true);
    ASSERT_FALSE(signedIn(journey));
    ASSERT_TRUE(journey.waitFor(
        [&] {
            journey.tap(QStringLiteral("favoriteButton"));
            return journey.waitFor(marked, 1000);
        },
        3000));
    ASSERT_EQ(journey.app().context().content().userIds().currentUserIDState()->currentID, *profileId)
        << "the identity let the profile go before the viewer marked the show";

    const std::optional<std::string> guestId = userIdAfter(journey, UserIdChangeType::KnownToUnknown);
    ASSERT_TRUE(guestId);
    EXPECT_TRUE(favoriteReachesTheServer(journey, alias, *guestId))
        << "the signed-out viewer's favourite is stored and on the server";
    EXPECT_FALSE(storedFavorite(journey, alias, *profileId)) << "the profile got a favourite after it left";
    EXPECT_TRUE(marked());
}

// The analytics identity never answers the profile's logout: once the wait for it is over the
// signed-out viewer is this install's guest, and a favourite marked then is theirs, not the
// profile's.
TEST(ProfileSession, AProfileWhoseAnalyticsLogoutNeverAnswersStillLeavesTheViewersLists) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    const std::optional<std::string> profileId = signInForTheProfileId(journey);
    ASSERT_TRUE(profileId);

    // Every logout is held past the analytics sender's time-out, so each attempt fails.
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"method": "POST", "path": "/mparticle/logout", "action": "delay", "delayMs": 120000})"));
    journey.app().signIn().authentication().logoutOfIDM(true);
    ASSERT_FALSE(signedIn(journey));
    const std::optional<std::string> guestId = userIdAfter(journey, UserIdChangeType::KnownToUnknown);
    ASSERT_TRUE(guestId) << "the content API still keeps the lists of the profile that signed out";
    EXPECT_EQ(guestId, journey.app().context().content().userIds().fallbackID());

    const std::string alias = "harbour-lights";
    ASSERT_TRUE(openShowPage(journey, alias));
    ASSERT_TRUE(journey.tap(QStringLiteral("favoriteButton")));
    EXPECT_TRUE(favoriteReachesTheServer(journey, alias, *guestId))
        << "the signed-out viewer's favourite is stored and on the server";
    EXPECT_FALSE(storedFavorite(journey, alias, *profileId)) << "the profile got a favourite after it left";
    journey.sandbox().control("DELETE", "/sandbox/faults");
}

// The identity drops the logout at once, another of its requests being under way, and the viewer
// signs in again before the wait for the logout is over: the login's answer is the signed-in
// profile's, and the end of the wait leaves the lists with it rather than with the install's guest.
TEST(ProfileSession, SigningInAgainWhileTheLogoutGoesUnansweredKeepsTheProfilesLists) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    const std::optional<std::string> profileId = signInForTheProfileId(journey);
    ASSERT_TRUE(profileId);

    ASSERT_TRUE(journey.sandbox().control("POST", "/sandbox/faults", R"({"method": "POST",
        "path": "/mparticle/logout", "action": "fail", "status": 409, "times": 1,
        "body": "{\"code\": 1, \"message\": \"another identity request is in progress\"}"})"));
    journey.app().signIn().authentication().logoutOfIDM(true);
    ASSERT_FALSE(signedIn(journey));
    const auto refused = [&] {
        const auto& journal = journey.sandbox().journal();
        return std::any_of(journal.begin(), journal.end(), [](const JournalEntry& e) {
            return e.path.find("/mparticle/logout") != std::string::npos && e.status == 409;
        });
    };
    ASSERT_TRUE(journey.waitFor(refused));
    const auto logins = [&] { return identityRequests(journey, "/mparticle/login"); };
    const auto loginsBefore = logins();
    // The form offers the address that signed in last; only the password is typed again.
    ASSERT_TRUE(signInAgain(journey));
    ASSERT_TRUE(journey.waitFor([&] { return logins() > loginsBefore; }));

    // The wait for the dropped logout runs out: the signed-in profile keeps its id throughout.
    const UserIdManager& ids = journey.app().context().content().userIds();
    EXPECT_FALSE(journey.waitFor([&] { return ids.currentUserIDState()->currentID != *profileId; },
                                 UserIdManager::kChangeWaitMsecs + 2000))
        << "the profile signed in again has the install's guest lists";
    EXPECT_TRUE(signedIn(journey));
    journey.sandbox().control("DELETE", "/sandbox/faults");
}

// A profile signs out before the analytics identity has answered its login, and another profile
// signs in, while the identity holds the logout: the first login's late answer names the profile
// that left, so once the wait for the logout is over the lists are the install's guest's, not that
// profile's under the next one.
TEST(ProfileSession, AnEarlierLoginsLateAnswerIsNotTakenForTheNextProfilesSignIn) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"method": "POST", "path": "/mparticle/login", "action": "delay", "delayMs": 3000, "times": 1})"));
    ASSERT_TRUE(signInOnTheLaunchForm(journey));
    AuthenticationManager& authentication = journey.app().signIn().authentication();
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"method": "POST", "path": "/mparticle/logout", "action": "delay", "delayMs": 120000})"));
    ProfileUser next = *authentication.idmUser();
    authentication.logoutOfIDM(true);
    next.userId = "another-profile-id";
    next.email = "another@ostrel.test";
    authentication.loginToIDM(next);
    ASSERT_EQ(identityRequests(journey, "/mparticle/login"), 0) << "the first login was answered in time";

    const std::optional<std::string> leaving = userIdAfter(journey, UserIdChangeType::UnknownToKnown);
    ASSERT_TRUE(leaving) << "the first login's answer never came";
    const UserIdManager& ids = journey.app().context().content().userIds();
    EXPECT_TRUE(journey.waitFor([&] { return ids.currentUserIDState()->currentID == ids.fallbackID(); },
                                UserIdManager::kChangeWaitMsecs + 2000))
        << "the profile signed in next has the lists of the one that left";
    EXPECT_NE(ids.currentUserIDState()->currentID, *leaving);
    journey.sandbox().control("DELETE", "/sandbox/faults");
}

// The profile kept from the last run is read after the tracker has started, and the start's identify
// names it: the identify's late answer does not leave the signed-in profile with the install's
// guest lists, and no login joins it.
TEST(ProfileSession, ARestoredProfileKeepsItsListsWhenTheStartsIdentifyAnswersLate) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    const std::optional<std::string> profileId = signInForTheProfileId(journey);
    ASSERT_TRUE(profileId);
    ASSERT_TRUE(profileIsStored(journey));
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"method": "POST", "path": "/mparticle/identify", "action": "delay", "delayMs": 1500, "times": 1})"));

    ASSERT_TRUE(journey.relaunch());
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(
        journey.waitFor([&] { return identityRequests(journey, "/mparticle/identify") == 2; }, 10'000))
        << "the relaunch's identify was not answered";
    EXPECT_EQ(identityRequests(journey, "/mparticle/login"), 1) << "the restored profile was logged in again";
    EXPECT_TRUE(signedIn(journey));
    const UserIdManager& ids = journey.app().context().content().userIds();
    EXPECT_TRUE(journey.waitFor([&] { return ids.currentUserIDState()->currentID == *profileId; }, 2000))
        << "the restored profile has the install's guest lists";
    journey.sandbox().control("DELETE", "/sandbox/faults");
}

// A relaunch with the profile kept from the last run names the profile in the start's identify, so
// the content API's user id stays the profile's throughout: it went to the device's anonymous id
// ("KnownToUnknown", which fetched the guest's lists afresh) and back with a login, under which the
// viewer's first moments (a favourite, the progress of an episode a link opens) were the guest's.
// The restored profile is no new sign-in, so nothing logs it in again.
TEST(ProfileSession, ARelaunchWithTheProfileKeptKeepsItsUserIdThroughout) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    const std::optional<std::string> guestId = userIdAfter(journey, UserIdChangeType::UnknownToUnknown);
    ASSERT_TRUE(guestId) << "the analytics identity named no guest";
    const std::optional<std::string> profileId = signInForTheProfileId(journey);
    ASSERT_TRUE(profileId);
    ASSERT_TRUE(profileIsStored(journey));
    const std::size_t before = journey.sandbox().journal().size();

    ASSERT_TRUE(journey.relaunch());
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitFor([&] { return identityRequests(journey, "/mparticle/identify") == 2; }))
        << "the relaunch's identify was not answered";
    const UserIdManager& ids = journey.app().context().content().userIds();
    const auto sinceTheRelaunch = [&](const std::function<bool(const JournalEntry&)>& matches) {
        const auto& journal = journey.sandbox().journal();
        return std::count_if(journal.begin() + long(std::min(before, journal.size())), journal.end(),
                             matches);
    };
    const auto guestListsAsked = [&] {
        return sinceTheRelaunch([&](const JournalEntry& e) {
            return e.path.find("/users/" + *guestId + "/") != std::string::npos;
        });
    };
    EXPECT_FALSE(journey.waitFor(
        [&] {
            const auto state = ids.currentUserIDState();
            return !state || state->currentID != *profileId || guestListsAsked() > 0 ||
                   identityRequests(journey, "/mparticle/login") > 1;
        },
        3000))
        << "the user id left the profile's, the guest's lists were asked for, or a login went out";
    EXPECT_TRUE(signedIn(journey));
    ASSERT_TRUE(ids.currentUserIDState());
    EXPECT_EQ(ids.currentUserIDState()->currentID, *profileId);
    EXPECT_NE(ids.currentUserIDState()->changeType, UserIdChangeType::KnownToUnknown);
    EXPECT_NE(ids.currentUserIDState()->previousID, guestId) << "the id went through the guest's";
    EXPECT_EQ(guestListsAsked(), 0);
    EXPECT_EQ(identityRequests(journey, "/mparticle/login"), 1);
    EXPECT_EQ(sinceTheRelaunch([](const JournalEntry& e) {
                  return e.path.ends_with("/mparticle/identify") &&
                         e.body.find("\"customerid\"") != std::string::npos;
              }),
              1)
        << "the start's identify did not name the profile";
}

/// The video-platform GUIDs on the continue-watching list of the collection the store would
/// answer for that user id.
std::vector<std::string> continueWatching(Journey& journey, const std::string& userId) {
    ContentRuntime& content = journey.app().context().content();
    const std::optional<WatchCollection> collection = content.watches().provider().localCollection(userId);
    if (!collection)
        return {};
    auto guids = content.store()->read<std::vector<std::string>>([&](Context& c) {
        std::vector<std::string> out;
        for (const Watch& watch :
             Watches::watchesForContinueWatchingList(c, *collection, content.environment().now()))
            out.push_back(watch.mpxGUID.value_or(""));
        return out;
    });
    return guids.ok() ? guids.value() : std::vector<std::string>{};
}

/// The content API's answers to that request ("POST", "/users/<id>/watches") with a 2xx status.
long answeredUserRequests(Journey& journey, const std::string& method, const std::string& path) {
    const auto& journal = journey.sandbox().journal();
    return std::count_if(journal.begin(), journal.end(), [&](const JournalEntry& e) {
        return e.method == method && e.path.ends_with(path) && e.status >= 200 && e.status < 300;
    });
}

/// Records progress on a full episode the store holds for the viewer in force, as the player does;
/// answers its video-platform GUID once the progress has reached the server.
std::optional<std::string> watchAnEpisode(Journey& journey) {
    ContentRuntime& content = journey.app().context().content();
    ContentEnvironment& env = content.environment();
    const auto user = content.userIds().currentUserIDState();
    std::optional<Video> episode;
    // Home stores the episodes it lists after launch.
    journey.waitFor([&] {
        for (const Video& video : env.records().read<Video>(Filter::of<Video>().notNull("guid")))
            if (video.isFullEpisode() && video.viewable(env.now())) {
                episode = video;
                return true;
            }
        return false;
    });
    if (!user || !episode)
        return std::nullopt;
    content.watches().updateWatch(
        user, *episode, 0.4, 40, true, [](const Watch&) {},
        [](const AppError& error) { ADD_FAILURE() << error.description(); });
    const bool uploaded = journey.waitFor([&] {
        const auto watch = content.store()->read<std::optional<Watch>>(
            [&](Context& c) { return episode->watchFor(c, user->currentID); });
        return watch.ok() && watch.value() && watch.value()->isSyncedWithBackend() &&
               !watch.value()->id.value_or("").empty();
    });
    if (!uploaded)
        return std::nullopt;
    return episode->guid;
}

/// Moves the stamps of every stored favourite and watch list back past the age at which the app
/// refreshes them from the server, as the minutes a viewer is away do. The app's store runs on the
/// device's clock, which the journey's clock does not move.
bool ageStoredLists(Journey& journey) {
    ContentRuntime& content = journey.app().context().content();
    const double age = content.environment().settings().favAndWatchCacheRefreshSeconds + 1;
    auto aged = std::make_shared<bool>(false);
    content.store()->write(
        [age](Context& c) {
            for (WatchCollection list : c.fetch<WatchCollection>(Filter::of<WatchCollection>())) {
                list.timestamp = list.timestamp.value_or(0) - age;
                c.update(list);
            }
            for (FavoriteCollection list : c.fetch<FavoriteCollection>(Filter::of<FavoriteCollection>())) {
                list.timestamp = list.timestamp.value_or(0) - age;
                c.update(list);
            }
        },
        [aged](Result<void> done) { *aged = done.ok(); });
    return journey.waitFor([&] { return *aged; });
}

// The guest's progress follows them into a profile that has nothing of its own. The server moves no
// watches from one id to another, so the progress must go up under the profile's id: a copy kept in
// the store alone is gone at the profile's next refresh from the server.
TEST(ProfileSession, ProgressTakenOverFromTheGuestStaysWithTheProfileWhenItSignsInAgain) {
    Journey journey({DeviceIdiom::phone, Brand::Ostrel, {}});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    const std::optional<std::string> guestId = userIdAfter(journey, UserIdChangeType::UnknownToUnknown);
    ASSERT_TRUE(guestId) << "the analytics identity named no guest";
    const std::optional<std::string> guid = watchAnEpisode(journey);
    ASSERT_TRUE(guid) << "the guest's progress did not reach the server";

    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://sign-in")));
    const std::optional<std::string> profileId = signInForTheProfileId(journey);
    ASSERT_TRUE(profileId);
    const auto onTheList = [&] {
        const auto list = continueWatching(journey, *profileId);
        return std::find(list.begin(), list.end(), *guid) != list.end();
    };
    ASSERT_TRUE(journey.waitFor(onTheList, 20'000)) << "the profile did not take the guest's progress over";
    EXPECT_TRUE(journey.waitFor(
        [&] { return answeredUserRequests(journey, "POST", "/users/" + *profileId + "/watches") > 0; },
        20'000))
        << "the progress taken over never reached the server under the profile's id";
    // The upload's answer is stored, and its list stamped, before the viewer leaves: the lists aged
    // below must not be stamped afresh behind the ageing.
    EXPECT_TRUE(journey.waitFor(
        [&] {
            const auto watches = journey.app().context().content().environment().records().read<Watch>(
                Filter::of<Watch>().eq("userID", *profileId).eq("mpxGUID", *guid));
            return !watches.empty() && watches.front().isSyncedWithBackend() &&
                   !watches.front().id.value_or("").empty();
        },
        20'000))
        << "the upload's answer was not stored for the profile";

    journey.app().signIn().authentication().logoutOfIDM(true);
    ASSERT_EQ(userIdAfter(journey, UserIdChangeType::KnownToUnknown), guestId);
    const auto guestsList = continueWatching(journey, *guestId);
    EXPECT_NE(std::find(guestsList.begin(), guestsList.end(), *guid), guestsList.end())
        << "the signed-out guest lost their own progress";
    // The viewer comes back later, once the stored lists are due for a refresh.
    ASSERT_TRUE(ageStoredLists(journey));
    ContentEnvironment& env = journey.app().context().content().environment();
    const double signedInAgainAt = env.now();
    ASSERT_TRUE(signInAgain(journey));
    ASSERT_EQ(userIdAfter(journey, UserIdChangeType::UnknownToKnown), profileId);
    const auto refreshed = [&] {
        return !env.records()
                    .read<WatchCollection>(Filter::of<WatchCollection>()
                                               .eq("userID", *profileId)
                                               .atLeast("timestamp", signedInAgainAt))
                    .empty();
    };
    ASSERT_TRUE(journey.waitFor(refreshed, 20'000)) << "the sign-in did not refresh the profile's list";
    EXPECT_TRUE(onTheList()) << "the refresh dropped the progress the profile took over";
}

INSTANTIATE_TEST_SUITE_P(Devices, ProfileJourney, ::testing::Values(DeviceIdiom::phone, DeviceIdiom::tablet),
                         [](const auto& info) {
                             return info.param == DeviceIdiom::tablet ? "tablet" : "phone";
                         });

} // namespace
} // namespace ostrel::testing
