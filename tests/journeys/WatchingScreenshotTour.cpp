// A tour of what lies beyond the browse screens, for looking at it: a show's peek and
// description, the player with its controls and captions, the end card, the live player held
// back by location, waiting for its station and needing a provider, and TV-provider sign-in
// (fork, picker, full list, the provider's page). Every brand in OSTREL_TOUR_BRANDS (by default
// ostrel, zintar and mirenda), as phone and tablet, upright and on its side. It decodes real
// frames, so it runs on an X server:
//   xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb test_player_journeys
//       --gtest_also_run_disabled_tests --gtest_filter='*WatchingJourney*Tour*'
// from build/release/tests/journeys with OSTREL_BINARY_DIR set to the build folder (docs/ui.md
// gives the whole command).
// The pictures land in build/screenshots/watch-<brand>-<device>-<orientation>-<screen>.png.

#include "app/LinkIntake.h"
#include "config/Brand.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/player/PlayerController.h"
#include "support/Journey.h"
#include "support/ProviderPage.h"
#include "support/ScreenshotTour.h"
#include "ui/modal/ModalStack.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

const bool webPagesReady = prepareWebPagesForJourneys();

class WatchingJourney : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("OSTREL_MEDIA_PROFILE", "test"); }
};

/// One stop of the tour.
void tourOnce(const TourStop& stop) {
    const QString scheme = brandUrlScheme(stop.brand) + QStringLiteral("://");
    Journey journey({stop.device, stop.brand, scheme + QStringLiteral("shows/harbour-lights")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    stop.shapeWindow(journey);
    const QString prefix = stop.prefix(journey, "watch");
    const auto shown = [&](const char* name, int msec = 15'000) {
        return journey.waitUntilVisible(name, msec);
    };
    const auto picture = [&](const char* screen, int settle = 1200) {
        QTest::qWait(settle); // pictures arrive from the sandbox
        journey.screenshot(prefix + QLatin1String(screen));
    };
    const auto player = [&]() -> PlayerController* {
        QQuickItem* page = journey.find(QStringLiteral("playerPage"));
        return page ? page->property("controller").value<PlayerController*>() : nullptr;
    };

    // The show's peek and its description.
    ASSERT_TRUE(shown("videoTile_0"));
    ASSERT_TRUE(journey.scrollIntoView(QStringLiteral("videoTile_0")));
    QQuickItem* tile = journey.find(QStringLiteral("videoTile_0"));
    const QPointF at = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 4));
    QTest::mouseClick(journey.window(), Qt::RightButton, Qt::NoModifier, at.toPoint());
    ASSERT_TRUE(shown("peekTitle"));
    picture("peek");
    // A tap anywhere closes it.
    QTest::mouseClick(journey.window(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    ASSERT_TRUE(journey.waitFor([&] {
        QQuickItem* title = journey.find(QStringLiteral("peekTitle"));
        return !title || !title->isVisible();
    }));
    journey.find(QStringLiteral("showScroll"))->setProperty("contentY", 0);
    ASSERT_TRUE(journey.scrollIntoView(QStringLiteral("moreInfoButton")));
    ASSERT_TRUE(journey.tap(QStringLiteral("moreInfoButton")));
    ASSERT_TRUE(shown("showDescriptionSheet"));
    picture("description", 800);
    ASSERT_TRUE(journey.tap(QStringLiteral("showDescriptionClose")));
    ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("showDescriptionSheet")); }));

    // The first episode, free to watch: its rating over the ad, then the episode with
    // captions and the controls, then the end card.
    ASSERT_TRUE(journey.scrollIntoView(QStringLiteral("videoTile_0")));
    ASSERT_TRUE(journey.tap(QStringLiteral("videoTile_0")));
    PlayerController* p = nullptr;
    ASSERT_TRUE(journey.waitFor([&] { return (p = player()) && p->hasStarted(); }, 30'000));
    picture("player-start", 300);
    ASSERT_TRUE(journey.waitFor([&] { return !p->ads()->inAd() && p->position() > 1; }, 30'000));
    if (!p->captionsEnabled())
        p->toggleCaptions();
    auto* engine = qobject_cast<PlaybackEngine*>(p->engineObject());
    journey.waitFor([&] { return engine && !engine->caption().isEmpty(); }, 8000);
    if (!p->rack()->isVisible())
        p->tapPicture();
    picture("player", 500);
    p->seekTo(0.95);
    ASSERT_TRUE(shown("endCard", 60'000));
    picture("end-card", 800);
    p->close();
    ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("playerPage")); }));

    // The live player: location is off, so it says so beneath the alert that asks for it. The
    // alert's answers both leave the player, so the message is seen only beneath it.
    journey.device().setLocationPermission(LocationPermission::denied);
    journey.app().navigation().navigateToLivePlayer(QStringLiteral("Menu"), false);
    ASSERT_TRUE(shown("liveMessaging", 30'000));
    picture("live-location", 600);
    journey.modals().dismissAll();
    if (player())
        player()->close();
    ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("playerPage")); }));
    // With location on, it waits for the station, held back by the sandbox. The wait's spinner
    // never settles, so the picture is taken as soon as the player has come in; the wait may
    // have ended by the time a settled frame is found. Then the station needs a provider.
    journey.device().setLocationPermission(LocationPermission::authorized);
    journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"({"path": "^/(stations|geocode)/", "action": "delay", "delayMs": 6000, "times": 4})");
    journey.app().navigation().navigateToLivePlayer(QStringLiteral("Menu"), false);
    if (journey.waitFor(
            [&] {
                return player() && player()->isWaiting() &&
                       !journey.app().navigation().chrome().transitionAnimationRunning();
            },
            10'000))
        journey.grab(prefix + QStringLiteral("live-wait"));
    ASSERT_TRUE(shown("liveMessaging", 30'000));
    picture("live-sign-in", 600);
    if (player())
        player()->close();
    ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("playerPage")); }));
    journey.sandbox().control("DELETE", "/sandbox/faults");
    journey.modals().dismissAll();

    // TV-provider sign-in: the fork, the picker, the full list, the provider's page.
    journey.app().links().enqueueOrRoute(QUrl(scheme + QStringLiteral("authfork")));
    ASSERT_TRUE(shown("signInForkProvider"));
    picture("sign-in-fork");
    ASSERT_TRUE(journey.scrollIntoView(QStringLiteral("signInForkProvider")));
    ASSERT_TRUE(journey.tap(QStringLiteral("signInForkProvider")));
    ASSERT_TRUE(shown("providerTile_lumencable"));
    picture("sign-in-picker");
    ASSERT_TRUE(journey.tap(QStringLiteral("signInAllProviders")));
    ASSERT_TRUE(shown("providerList"));
    picture("sign-in-list");
    ASSERT_TRUE(journey.tap(QStringLiteral("signInBack")));
    ASSERT_TRUE(shown("providerTile_lumencable"));
    ASSERT_TRUE(journey.tap(QStringLiteral("providerTile_lumencable")));
    ASSERT_TRUE(waitForProviderLoginPage(journey));
    picture("sign-in-provider-page");
}

TEST_F(WatchingJourney, DISABLED_ScreenshotTour) {
    ASSERT_TRUE(webPagesReady);
    WebEngineNotesPass notes;
    visitTourStops(tourOnce);
}

} // namespace
} // namespace ostrel::testing
