// A tour of the schedule for looking at it: every brand given in OSTREL_TOUR_BRANDS (by default
// ostrel, zintar and mirenda), as phone and tablet, upright and on its side: the schedule screen
// (zintar's menu entry opens the live player instead), the next day, and the panel over the live
// player. Run it on demand from build/release/tests/journeys with OSTREL_BINARY_DIR set:
//   QT_QPA_PLATFORM=xcb QSG_RHI_BACKEND=opengl xvfb-run -a -s '-screen 0 1280x1280x24'
//       ../../bin/test_schedule_journeys --gtest_also_run_disabled_tests --gtest_filter='*Tour*'
// The pictures land in build/screenshots/tour-<brand>-<device>-<orientation>-<screen>.png.

#include "config/AppConfiguration.h"
#include "config/Brand.h"
#include "context/AppContext.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/DeviceProviderAccount.h"
#include "support/Journey.h"
#include "support/ScreenshotTour.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(ScheduleJourney, DISABLED_ScreenshotTour) {
    visitTourStops([&](const TourStop& stop) {
        Journey journey({stop.device, stop.brand});
        ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
        ASSERT_TRUE(journey.waitUntilLaunched());
        allowDeviceProviderAccount(journey.dataDir());
        ASSERT_TRUE(journey.relaunch());
        ASSERT_TRUE(journey.waitUntilLaunched());
        stop.shapeWindow(journey);
        const QString prefix = stop.prefix(journey);
        NavigationContainer& navigation = journey.app().navigation();
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("homeShelves")));
        ASSERT_TRUE(journey.waitFor([&] {
            return navigation.chrome().menuAlpha() == 1.0 &&
                   !navigation.chrome().transitionAnimationRunning();
        }));
        ASSERT_TRUE(journey.tap(QStringLiteral("menuButton_schedule")));
        const bool ownScreen = journey.waitUntilVisible(QStringLiteral("schedulePage"), 5000);
        if (ownScreen) {
            ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("scheduleRow"), 20'000));
            QTest::qWait(1500); // the rows' appearance
            journey.screenshot(prefix + QStringLiteral("schedule"));
            ASSERT_TRUE(journey.tap(QStringLiteral("scheduleDay_2")));
            QTest::qWait(1500);
            journey.screenshot(prefix + QStringLiteral("schedule-next-day"));
            navigation.navigateToLivePlayer(QStringLiteral("Schedule"), false);
        }
        // A brand without the live stream has no player to lay the schedule over, unless its
        // schedule entry opens that player.
        if (ownScreen && !journey.app().context().configuration().liveVideoEnabled())
            return;
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("playerPage")));
        ASSERT_TRUE(journey.waitUntilPlayerControlShows(QStringLiteral("playerScheduleButton")));
        QTest::qWait(1500);
        journey.screenshot(prefix + QStringLiteral("live-with-schedule"));
        ASSERT_TRUE(journey.tap(QStringLiteral("playerScheduleButton")));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("playerSchedulePage")));
        QTest::qWait(2000);
        journey.screenshot(prefix + QStringLiteral("schedule-panel"));
    });
}

} // namespace
} // namespace ostrel::testing
