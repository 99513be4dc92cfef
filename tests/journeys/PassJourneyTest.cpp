// The preview pass as a viewer takes it: sign-up, the terms, the mailbox's link, the credit screen
// that link opens once the viewer has signed in to the profile of the link's address, and an
// episode played under the pass, which spends one credit once; and the link's refusals.

#include "account/AuthenticationManager.h"
#include "app/LinkIntake.h"
#include "app/SignInServices.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/pass/EpisodeUseController.h"
#include "screens/player/PlayerController.h"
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

    template <typename Controller> Controller* controllerOf(const QString& page) {
        QQuickItem* item = journey->find(page);
        return item ? item->property("controller").value<Controller*>() : nullptr;
    }
    std::int64_t credits() { return journey->app().signIn().authentication().remainingTrialCredits(); }
    /// The guid of a full episode that needs a TV provider or a pass credit.
    QString paidEpisode() {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(QString::fromStdString(journey->sandbox().url(
            "/api/v4.0.0/videos?filter%5Btype%5D%5Bvalue%5D%5B0%5D=episode&page%5Bsize%5D=200"))));
        request.setRawHeader("api_key", "sandbox-ostrel-content-api-key");
        request.setRawHeader("Accept", "application/vnd.api+json");
        QNetworkReply* reply = network.get(request);
        EXPECT_TRUE(journey->waitFor([&] { return reply->isFinished(); }));
        const auto doc = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
        reply->deleteLater();
        if (doc.is_object() && doc.contains("data") && doc["data"].is_array())
            for (const auto& video : doc["data"])
                if (video["attributes"].value("entitlement", "free") != "free")
                    return QString::fromStdString(video["attributes"].value("guid", ""));
        return {};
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
    // The viewer agreed on the credit screen: the player asks no more and plays (the featured
    // episode may be a free one).
    ASSERT_TRUE(journey->waitForItem(QStringLiteral("playerPage"), 15'000));
    PlayerController* player = controllerOf<PlayerController>(QStringLiteral("playerPage"));
    ASSERT_TRUE(player);
    EXPECT_TRUE(journey->waitFor([&] { return player->isPlaying(); }, 20'000));
    EXPECT_FALSE(journey->find(QStringLiteral("episodeUsePage")));

    // A paid episode asks first, plays under the pass, and spends one credit once: opened again it
    // asks again and spends nothing more.
    const QString guid = paidEpisode();
    ASSERT_FALSE(guid.isEmpty());
    const std::int64_t before = credits();
    for (int time = 0; time < 2; ++time) {
        journey->app().navigation().navigateToVODPlayer(guid, QStringLiteral("Deeplink"), false, false);
        ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("episodeUsePage"), 15'000));
        EXPECT_TRUE(journey->find(QStringLiteral("episodeUseTitle"))
                        ->property("text")
                        .toString()
                        .contains(QStringLiteral("about to use")));
        if (time == 0)
            journey->screenshot(QStringLiteral("journey-phone-pass-using-credit"));
        ASSERT_TRUE(journey->waitFor(
            [&] { return journey->find(QStringLiteral("episodeUseWatchNow"))->isEnabled(); }));
        ASSERT_TRUE(journey->tap(QStringLiteral("episodeUseWatchNow")));
        ASSERT_TRUE(journey->waitFor(
            [&] {
                player = controllerOf<PlayerController>(QStringLiteral("playerPage"));
                return player && player->isPlaying() && !journey->find(QStringLiteral("episodeUsePage"));
            },
            20'000))
            << "plays under the pass";
        EXPECT_EQ(credits(), before - 1);
    }

    // The same link again: the pass is active already.
    journey->app().navigation().navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
    route(link);
    EXPECT_TRUE(answer(QStringLiteral("Trial Already Activated")));
}

TEST_F(PassJourney, WithNoCreditsLeftAPaidEpisodeAsksForAProviderAndSpendsNothing) {
    ProfileUser user;
    user.email = address.toStdString();
    user.userId = "u-spent";
    user.episodeCount = 0;
    journey->app().signIn().authentication().loginToIDM(user);
    const QString guid = paidEpisode();
    ASSERT_FALSE(guid.isEmpty());
    journey->app().navigation().navigateToVODPlayer(guid, QStringLiteral("Deeplink"), false, false);
    ASSERT_TRUE(journey->waitForItem(QStringLiteral("playerPage"), 15'000));
    QTest::qWait(1500);
    EXPECT_FALSE(journey->find(QStringLiteral("episodeUsePage"))) << "no credit to spend";
    PlayerController* player = controllerOf<PlayerController>(QStringLiteral("playerPage"));
    EXPECT_FALSE(player && player->isPlaying());
    EXPECT_EQ(credits(), 0);
}

// The pass signs the device in before it authorizes the episode: a failed authorization ends in the
// provider sign-in, which must find nobody signed in rather than the pass as a nameless provider.
TEST_F(PassJourney, AFailedPassAuthorizationAsksForAProviderAndSignsNobodyIn) {
    signInProfile(address);
    const QString guid = paidEpisode();
    ASSERT_FALSE(guid.isEmpty());
    journey->app().navigation().navigateToVODPlayer(guid, QStringLiteral("Deeplink"), false, false);
    ASSERT_TRUE(journey->waitUntilVisible(QStringLiteral("episodeUsePage"), 15'000));
    ASSERT_TRUE(
        journey->waitFor([&] { return journey->find(QStringLiteral("episodeUseWatchNow"))->isEnabled(); }));
    ASSERT_TRUE(journey->sandbox().control(
        "POST", "/sandbox/faults",
        R"({"path":"^/providers/temppass/authorize","action":"fail","status":503})"));
    ASSERT_TRUE(journey->tap(QStringLiteral("episodeUseWatchNow")));
    const auto shown = [&](const char* name) {
        const QQuickItem* item = journey->find(QLatin1String(name));
        return item && item->isVisible();
    };
    // The picker's list button, or the confirmation's Done.
    const bool settled =
        journey->waitFor([&] { return shown("signInAllProviders") || shown("signInDone"); }, 30'000);
    ASSERT_TRUE(journey->sandbox().control("DELETE", "/sandbox/faults"));
    ASSERT_TRUE(settled) << "the retries end in the provider sign-in";
    EXPECT_TRUE(shown("signInAllProviders"));
    EXPECT_FALSE(shown("signInDone")) << "the pass taken for a provider";
    EXPECT_FALSE(journey->app().signIn().authentication().isAuthenticated());
    EXPECT_EQ(credits(), 3);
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
