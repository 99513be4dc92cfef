// The app as a user meets it: splash, the frame, the no-connection notice and links.

#include "app/LinkIntake.h"
#include "screens/navigation/ConnectionBanner.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/Journey.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(ShellJourney, PhoneLaunchesThroughTheSplashAndShowsTheNoConnectionNotice) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitForItem(QStringLiteral("splash")));
    EXPECT_TRUE(journey.find(QStringLiteral("splash"))->isVisible());
    journey.screenshot(QStringLiteral("journey-phone-splash"));
    ASSERT_TRUE(journey.waitUntilLaunched());
    EXPECT_FALSE(journey.find(QStringLiteral("splash"))->isVisible());
    EXPECT_TRUE(journey.find(QStringLiteral("navigationHomeButton"))->isVisible());
    EXPECT_TRUE(journey.tap(QStringLiteral("navigationHomeButton")));
    journey.screenshot(QStringLiteral("journey-phone-frame"));
    EXPECT_EQ(journey.app().navigation().currentMenuPosition(), MenuPosition::bottomHorizontal);
    journey.resize(QSize(844, 390));
    EXPECT_TRUE(journey.waitFor(
        [&] { return journey.app().navigation().currentMenuPosition() == MenuPosition::leftVertical; }));
    journey.screenshot(QStringLiteral("journey-phone-landscape"));
    journey.resize(QSize(390, 844));

    journey.device().setConnection(ReachabilityStatus::notReachable);
    auto* notice = journey.find(QStringLiteral("noConnectionBanner"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(journey.waitFor([notice] { return notice->opacity() == 1.0; }));
    journey.screenshot(QStringLiteral("journey-phone-offline"));
    journey.advance(ConnectionBanner::kRecheckMsec); // re-checked while offline
    EXPECT_TRUE(journey.app().connectionBanner().shown());
    journey.device().setConnection(ReachabilityStatus::reachableViaWiFi);
    EXPECT_TRUE(journey.waitFor([notice] { return !notice->isVisible(); }));
}

TEST(ShellJourney, BadLinksWhateverTheyHoldLeaveTheAppRunning) {
    Journey journey({DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://video/")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    for (const char* link : {"", "not a link", "ostreltve://", "trelletve://home", "file:///etc/passwd",
                             "ostreltve://activate?email=a%40b.example", "ostreltve://shows/%00%ff",
                             "https://x/video/1?resumeTime=99999999999999"})
        journey.app().links().enqueueOrRoute(QUrl(QString::fromLatin1(link)));
    EXPECT_FALSE(journey.find(QStringLiteral("splash"))->isVisible());
    journey.screenshot(QStringLiteral("journey-tablet-landscape"));
    journey.resize(QSize(820, 1180));
    journey.screenshot(QStringLiteral("journey-tablet-portrait"));
}

} // namespace
} // namespace ostrel::testing
