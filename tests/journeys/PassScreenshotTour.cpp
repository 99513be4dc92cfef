// A tour of the preview pass's screens for looking at them: the sign-up, its refused address, the
// explanation, the confirmation, the credit screens (a featured episode just activated, a given
// episode about to spend a credit) and the live stream's refusal, for every brand in
// OSTREL_TOUR_BRANDS (by default ostrel, zintar and mirenda), as phone and tablet, upright and on
// its side. `tools/screenshot-tours.sh pass` runs it.
// The pictures land in build/screenshots/tour-<brand>-<device>-<orientation>-pass-<state>.png.

#include "account/AuthenticationManager.h"
#include "app/SignInServices.h"
#include "config/Brand.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/Journey.h"
#include "support/ScreenshotTour.h"
#include "ui/modal/ModalStack.h"

#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(PassTour, DISABLED_ScreenshotTour) {
    visitLaunchedTourStops([&](Journey& journey, const TourStop& stop) {
        // The pass service signs with the device's clock: the journey's tells the real time.
        journey.clock().setNow(QDateTime::currentDateTimeUtc());
        const QString prefix = stop.prefix(journey) + QStringLiteral("pass-");
        const auto picture = [&](const char* state, int settle = 800) {
            QTest::qWait(settle);
            journey.screenshot(prefix + QLatin1String(state));
        };
        NavigationContainer& navigation = journey.app().navigation();

        ASSERT_TRUE(navigation.open(TrialSignupRequest{}));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("trialSignupEmail")));
        picture("signup");
        QQuickItem* field = journey.find(QStringLiteral("trialSignupEmail"));
        field->setProperty("text", QStringLiteral("not an address"));
        ASSERT_TRUE(journey.tap(QStringLiteral("trialSignupSend")));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("trialSignupEmailError")));
        picture("signup-refused");
        ASSERT_TRUE(journey.tap(QStringLiteral("trialSignupHowItWorks")));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("trialHowItWorks")));
        picture("how-it-works");
        ASSERT_TRUE(journey.tap(QStringLiteral("howItWorksBack")));

        // A new address: the terms, then the confirmation.
        const QString address = QStringLiteral("tour%1@ostrel.test").arg(QDateTime::currentMSecsSinceEpoch());
        field->setProperty("text", address);
        ASSERT_TRUE(journey.tap(QStringLiteral("trialSignupSend")));
        ModalStack& modals = journey.modals();
        ASSERT_TRUE(journey.waitFor([&] { return modals.rowCount() > 1; }));
        picture("terms");
        const QVariantMap terms =
            modals.data(modals.index(modals.rowCount() - 1), ModalStack::EntryRole).toMap();
        modals.answerAlert(terms.value(QStringLiteral("id")).toInt(), 1); // I Agree
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("trialConfirmation"), 15'000));
        picture("confirmation", 1500);
        navigation.dismissPresented(false);
        QTest::qWait(400);

        // The credit screens of a profile holding three credits.
        ProfileUser user;
        user.email = address.toStdString();
        user.userId = "u-tour";
        user.episodeCount = 3;
        journey.app().signIn().authentication().loginToIDM(user);
        ASSERT_TRUE(navigation.open(TrialEpisodeUseRequest{}));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("episodeUseFeaturedCaption"), 15'000));
        picture("credits-activated", 2000);
        navigation.dismissPresented(false);
        QTest::qWait(400);

        // About to spend one on an episode the player asks for.
        TrialEpisodeUseRequest spend;
        spend.mpxId = QStringLiteral("tour-episode");
        spend.usingPass = true;
        ASSERT_TRUE(navigation.open(std::move(spend)));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("episodeUseTitle")));
        picture("credits-using", 1500);
        navigation.dismissPresented(false);
        QTest::qWait(400);

        TrialLiveNotAvailableRequest live;
        ASSERT_TRUE(navigation.open(std::move(live)));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("liveNotInPassPage")));
        picture("live-refused");
        navigation.dismissPresented(false);
        QTest::qWait(400);
    });
}

} // namespace
} // namespace ostrel::testing
