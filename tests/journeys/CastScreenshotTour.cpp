// A tour of the cast screens for looking at them: the header's cast button and its one-time
// introduction, the menu of receivers (one named with markup, one unnamed), the menu of an open
// session, the player casting an episode, the mini-controls it minimises to and the menu of what
// casts, for every brand in OSTREL_TOUR_BRANDS, as phone and tablet, upright and on its side. Run it on
// demand:
//   QT_QPA_PLATFORM=xcb QSG_RHI_BACKEND=opengl test_cast_journeys --gtest_also_run_disabled_tests
//       --gtest_filter='*CastTour*'
// with OSTREL_BINARY_DIR set to the build folder. The pictures land in
// build/screenshots/cast-<brand>-<device>-<orientation>-<state>.png.

#include "config/Brand.h"
#include "context/AppContext.h"
#include "nimbrel/Nimbrel.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/player/ControlRack.h"
#include "screens/player/PlayerController.h"
#include "support/Journey.h"
#include "support/ScreenshotTour.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(CastTour, DISABLED_ScreenshotTour) {
    visitTourStops([&](const TourStop& stop) {
        Journey journey({stop.device, stop.brand, {}, 2});
        ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
        stop.shapeWindow(journey);
        const QString prefix = stop.prefix(journey, "cast");
        ASSERT_TRUE(journey.waitUntilLaunched());
        journey.sandbox().control("POST", "/cast/receivers",
                                  R"({"name": "<b>Den</b> & Study", "model": "Ostrel Stick"})");
        journey.sandbox().control("POST", "/cast/receivers", R"({"model": "Ostrel Stick"})");
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("googleCastButton"), 15'000));
        journey.advance(2100); // the next look at the directory finds the two more
        ASSERT_TRUE(journey.waitFor([&journey] {
            return journey.app().context().nimbrel().chromecastAvailableDevices().size() == 4;
        }));
        // The introduction comes seven seconds after the button first shows.
        journey.advance(7100);
        if (journey.waitUntilVisible(QStringLiteral("googleCastIntroClose"), 5000)) {
            journey.screenshot(prefix + QStringLiteral("intro"));
            journey.tap(QStringLiteral("googleCastIntroClose"));
        }
        ASSERT_TRUE(journey.tap(QStringLiteral("googleCastButton")));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castDeviceRow3")));
        journey.screenshot(prefix + QStringLiteral("menu"));
        ASSERT_TRUE(journey.tap(QStringLiteral("castDeviceRow0")));
        ASSERT_TRUE(journey.waitFor(
            [&journey] { return journey.app().context().nimbrel().chromecastIsConnected(); }));
        journey.screenshot(prefix + QStringLiteral("connected-header"));
        ASSERT_TRUE(journey.tap(QStringLiteral("googleCastButton")));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castMenuConnected")));
        journey.screenshot(prefix + QStringLiteral("connected"));
        ASSERT_TRUE(journey.tap(QStringLiteral("castMenuClose")));

        // An episode played while connected casts; the player shrinks to the bar.
        NavigationContainer& navigation = journey.app().navigation();
        auto show = navigation.makeScreen(ShowDetailRequest{QStringLiteral("harbour-lights"), {}, {}});
        ASSERT_TRUE(show);
        navigation.navigateToShowsMenuItem(std::move(*show), std::nullopt, false);
        bool opened = false;
        for (int attempt = 0; attempt < 5 && !opened; ++attempt)
            opened = journey.waitForItem(QStringLiteral("videoTile_0"), 15'000) &&
                     journey.scrollIntoView(QStringLiteral("videoTile_0")) &&
                     journey.tap(QStringLiteral("videoTile_0")) &&
                     journey.waitUntilVisible(QStringLiteral("playerPage"), 5000);
        ASSERT_TRUE(opened);
        QQuickItem* page = journey.find(QStringLiteral("playerPage"));
        auto* player = page->property("controller").value<PlayerController*>();
        ASSERT_TRUE(journey.waitFor([player] { return player->rack()->isCasting(); }, 15'000));
        // The seek bar reads the receiver's position and the episode's length once the receiver
        // has said how far it plays, a second or two after it takes the episode.
        ASSERT_TRUE(
            journey.waitFor([player] { return player->isPlaying() && player->duration() > 0; }, 30'000));
        player->tapPicture();
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("googleCastCloseButton")));
        journey.screenshot(prefix + QStringLiteral("casting-player"));
        ASSERT_TRUE(journey.tap(QStringLiteral("googleCastCloseButton")));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castMiniControls")));
        journey.screenshot(prefix + QStringLiteral("mini-controls"));
        // Scrolled down the page, the header's buttons have faded: the menu opens as they would.
        ASSERT_TRUE(navigation.open(CastRequest{}));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("castMenuCasting")));
        journey.screenshot(prefix + QStringLiteral("casting"));
        ASSERT_TRUE(journey.tap(QStringLiteral("castMenuStopCasting")));
        ASSERT_TRUE(journey.waitFor(
            [&journey] { return !journey.app().context().nimbrel().chromecastIsConnected(); }));
        for (const char* id : {"added-1", "added-2"})
            journey.sandbox().control("DELETE", std::string("/cast/receivers/") + id);
    });
}

} // namespace
} // namespace ostrel::testing
