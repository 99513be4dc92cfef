// A viewer signs in to a profile and creates one in the running window, against the sandbox's
// identity service: e-mail sign-in, a refusal, the timeout, registration, and Facebook with its
// terms screen.

#include "account/AuthenticationManager.h"
#include "account/ProfileUser.h"
#include "app/LinkIntake.h"
#include "app/SignInServices.h"
#include "platform/Platform.h"
#include "support/Journey.h"
#include "support/ProviderPage.h"
#include "ui/text/Strings.h"

#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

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

struct ProfileJourney : ::testing::TestWithParam<DeviceIdiom> {
    QString device() const { return GetParam() == DeviceIdiom::tablet ? "tablet" : "phone"; }
};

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
    ProfileUserStore stored(journey.app().platform().keychain());
    ASSERT_TRUE(journey.waitFor([&] {
        bool found = false, answered = false;
        stored.load([&](std::optional<ProfileUser> user) {
            found = user.has_value();
            answered = true;
        });
        return journey.waitFor([&] { return answered; }, 2000) && found;
    }));

    ASSERT_TRUE(journey.relaunch());
    ASSERT_TRUE(journey.waitUntilLaunched());
    EXPECT_TRUE(journey.waitFor([&] { return signedIn(journey); })) << "the keychain keeps the profile";
}

TEST_P(ProfileJourney, ASlowServiceShowsTheTimeoutScreenAndItsLateAnswerStillSignsIn) {
    Journey journey({GetParam(), Brand::Ostrel, QStringLiteral("ostreltve://sign-in")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileSignInEmailInput")));
    ASSERT_TRUE(journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"method": "POST", "path": "/authenticate$", "action": "delay", "delayMs": 8000, "times": 1})"));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileSignInEmail"), QStringLiteral("viewer@ostrel.test")));
    ASSERT_TRUE(fill(journey, QStringLiteral("profileSignInPassword"), kPassword));
    ASSERT_TRUE(journey.tap(QStringLiteral("profileSignInSubmit")));
    journey.advance(20'000);
    ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("profileErrorPage")));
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

INSTANTIATE_TEST_SUITE_P(Devices, ProfileJourney, ::testing::Values(DeviceIdiom::phone, DeviceIdiom::tablet),
                         [](const auto& info) {
                             return info.param == DeviceIdiom::tablet ? "tablet" : "phone";
                         });

} // namespace
} // namespace ostrel::testing
