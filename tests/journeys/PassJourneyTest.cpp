// The preview pass as a viewer takes it, with its screens added to the app as the test begins (the
// app lists them once an episode can be played under the pass): sign-up, the terms, the mailbox's
// link, and the credit screen that link opens once the viewer has signed in to the profile of the
// link's address; and the link's refusals.

#include "account/AuthenticationManager.h"
#include "app/LinkIntake.h"
#include "app/ScreenServices.h"
#include "app/SignInServices.h"
#include "app/screens/Screens.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/Journey.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/Screen.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickWindow>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrel::testing {
namespace {

/// The message and title of the alerts up now, with their ids.
std::optional<int> alertWith(ModalStack& modals, const QString& text) {
    for (int row = 0; row < modals.rowCount(); ++row) {
        const QVariantMap entry = modals.data(modals.index(row), ModalStack::EntryRole).toMap();
        if (entry.value(QStringLiteral("message")).toString().startsWith(text) ||
            entry.value(QStringLiteral("title")).toString().startsWith(text))
            return entry.value(QStringLiteral("id")).toInt();
    }
    return std::nullopt;
}

class PassJourney : public ::testing::Test {
protected:
    void SetUp() override {
        journey = std::make_unique<Journey>(Journey::Options{DeviceIdiom::phone});
        ASSERT_TRUE(journey->ok()) << journey->error().toStdString();
        ASSERT_TRUE(journey->waitUntilLaunched());
        // The pass service signs with the device's clock: the journey's must tell the real time.
        journey->clock().setNow(QDateTime::currentDateTimeUtc());
        ScreenServices& services = journey->app().screenServices();
        ScreenRegistry& registry = journey->app().screenRegistry();
        registry.registerScreen(
            [&services](const TrialSignupRequest& request) { return trialSignupScreen(request, services); });
        registry.registerScreen([&services](const TrialEpisodeUseRequest& request) {
            return trialEpisodeUseScreen(request, services);
        });
    }
    void type(const QString& text) {
        for (const char32_t code : text.toUcs4()) {
            const QString character = QString::fromUcs4(&code, 1);
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
            QGuiApplication::sendEvent(journey->window(), &press);
            QGuiApplication::sendEvent(journey->window(), &release);
        }
    }
    void route(const QString& link) { journey->app().links().enqueueOrRoute(QUrl(link)); }
    /// The newest activation link the mailbox holds for the address.
    QString mailedLink(const QString& address) {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(
            QUrl(QString::fromStdString(journey->sandbox().url("/wexa/mailbox?format=json&to=")) +
                 QString::fromLatin1(QUrl::toPercentEncoding(address)))));
        EXPECT_TRUE(journey->waitFor([&] { return reply->isFinished(); }));
        const auto doc = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        if (!doc.is_object() || doc["mails"].empty())
            return {};
        return QString::fromStdString(doc["mails"][0]["link"].get<std::string>());
    }
    /// Waits for the alert and taps its button.
    bool answer(const QString& text, int button = 0) {
        if (!journey->waitFor([&] { return alertWith(journey->modals(), text).has_value(); }))
            return false;
        journey->modals().answerAlert(*alertWith(journey->modals(), text), button);
        return true;
    }
    void signInProfile(const QString& address) {
        ProfileUser user;
        user.email = address.toStdString();
        user.userId = "u-pass";
        user.episodeCount = 3;
        journey->app().signIn().authentication().loginToIDM(user);
    }

    std::unique_ptr<Journey> journey;
    const QString address = QStringLiteral("pass%1@ostrel.test").arg(QDateTime::currentMSecsSinceEpoch());
};

TEST_F(PassJourney, SignUpThenTheMailedLinkOpensTheCreditScreenAndWatchNowPlays) {
    route(QStringLiteral("ostreltve://trialsignup"));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("trialSignupEmail")));
    // How it works, and back to the form.
    ASSERT_TRUE(journey->tap(QStringLiteral("trialSignupHowItWorks")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("trialHowItWorks")));
    journey->screenshot(QStringLiteral("journey-phone-pass-how-it-works"));
    ASSERT_TRUE(journey->tap(QStringLiteral("howItWorksBack")));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("trialSignupEmail")));
    ASSERT_TRUE(journey->tap(QStringLiteral("trialSignupEmail")));
    type(QStringLiteral("not an address"));
    ASSERT_TRUE(journey->tap(QStringLiteral("trialSignupSend")));
    EXPECT_TRUE(journey->waitUntilVisible(QStringLiteral("trialSignupEmailError")));
    QQuickItem* field = journey->find(QStringLiteral("trialSignupEmail"));
    field->setProperty("text", address);
    ASSERT_TRUE(journey->tap(QStringLiteral("trialSignupSend")));
    ASSERT_TRUE(answer(QStringLiteral("Please sign me up"), 1)); // I Agree
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("trialConfirmation")));
    EXPECT_TRUE(journey->find(QStringLiteral("trialConfirmationText"))
                    ->property("text")
                    .toString()
                    .contains(address));

    const QString link = mailedLink(address);
    ASSERT_TRUE(link.startsWith(QStringLiteral("ostreltve://activate?"))) << link.toStdString();
    // Closing the confirmation opened by the link leaves the sign-up.
    ASSERT_TRUE(journey->tap(QStringLiteral("trialSignupClose")));
    EXPECT_TRUE(journey->waitFor([&] {
        QQuickItem* page = journey->find(QStringLiteral("trialSignupPage"));
        return !page || !page->isVisible();
    }));

    // Without the profile of the link's address the link asks for it, and activates nothing.
    route(link);
    ASSERT_TRUE(answer(QStringLiteral("Please Sign-In to use the 3 Episode Pass")));
    signInProfile(address);
    route(link);
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("episodeUsePage"), 15'000));
    EXPECT_EQ(journey->find(QStringLiteral("episodeUseCredits"))->property("text").toString(),
              QStringLiteral("3"));
    QQuickItem* watch = journey->find(QStringLiteral("episodeUseWatchNow"));
    ASSERT_TRUE(journey->waitFor([&] { return watch->isEnabled(); }, 15'000))
        << "a featured episode was found";
    journey->screenshot(QStringLiteral("journey-phone-pass-credits"));
    ASSERT_TRUE(journey->tap(QStringLiteral("episodeUseWatchNow")));
    EXPECT_TRUE(journey->waitForItem(QStringLiteral("playerPage"), 15'000));

    // The same link again: the pass is active already.
    journey->app().navigation().dismissPresented(false);
    route(link);
    EXPECT_TRUE(answer(QStringLiteral("Trial Already Activated")));
}

TEST_F(PassJourney, AForgedOrBareLinkIsRefusedAndSpendsNothing) {
    signInProfile(address);
    route(QStringLiteral("ostreltve://trialsignup"));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("trialSignupEmail")));
    journey->find(QStringLiteral("trialSignupEmail"))->setProperty("text", address);
    ASSERT_TRUE(journey->tap(QStringLiteral("trialSignupSend")));
    ASSERT_TRUE(answer(QStringLiteral("Please sign me up"), 1));
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("trialConfirmation")));
    const QUrl link(mailedLink(address));
    QUrlQuery query(link);
    const QString sig = query.queryItemValue(QStringLiteral("sig"));
    query.removeQueryItem(QStringLiteral("sig"));
    query.addQueryItem(QStringLiteral("sig"),
                       sig.left(sig.size() - 1) + QLatin1Char(sig.endsWith('0') ? '1' : '0'));
    QUrl forged = link;
    forged.setQuery(query);
    journey->app().navigation().dismissPresented(false);
    route(forged.toString());
    EXPECT_TRUE(answer(QStringLiteral("Invalid Activation Link")));
    route(QStringLiteral("ostreltve://activate?email=") + address); // no signature
    QTest::qWait(300);
    EXPECT_FALSE(alertWith(journey->modals(), QStringLiteral("Invalid Activation Link")));
    // The genuine link still activates: nothing was spent on the forgery.
    route(link.toString());
    EXPECT_TRUE(journey->waitUntilVisible(QStringLiteral("episodeUsePage"), 15'000));
}

} // namespace
} // namespace ostrel::testing
