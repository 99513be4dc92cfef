// A tour of what the screens show when things go wrong or take long, for looking at them: home
// loading, home, the show list and a show page when the content service fails, the player's
// error, the TV-provider sign-in failing, its help, single sign-on, the confirmation and its
// banner. Every brand in OSTREL_TOUR_BRANDS (by default ostrel, zintar and mirenda), as phone and
// tablet, upright. The player needs an X server:
//   xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb test_player_journeys
//       --gtest_also_run_disabled_tests --gtest_filter='*StatesJourney*Tour*'
// from build/release/tests/journeys with OSTREL_BINARY_DIR set to the build folder (docs/ui.md
// gives the whole command).
// The pictures land in build/screenshots/states-<brand>-<device>-<screen>.png.

#include "app/LinkIntake.h"
#include "config/Brand.h"
#include "screens/sign_in/SignInController.h"
#include "support/DeviceProviderAccount.h"
#include "support/Journey.h"
#include "support/ScreenshotTour.h"
#include "ui/kit/ContentState.h"
#include "ui/modal/ModalStack.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

class StatesJourney : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("OSTREL_MEDIA_PROFILE", "test"); }
};

/// Starts the app again on an empty data folder: nothing stored, nothing cached.
bool relaunchAfresh(Journey& journey, const char* fault = nullptr) {
    return journey.relaunchAfresh(fault);
}

/// One brand on one device, upright.
void tourOnce(Brand brand, DeviceIdiom device) {
    const QString scheme = brandUrlScheme(brand) + QStringLiteral("://");
    Journey journey({device, brand});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    const QString prefix = QStringLiteral("states-%1-%2-")
                               .arg(QString::fromStdString(std::string(brandRawKey(brand))),
                                    device == DeviceIdiom::tablet ? "tablet" : "phone");
    const auto picture = [&](const char* screen, int settle = 800) {
        QTest::qWait(settle);
        journey.screenshot(prefix + QLatin1String(screen));
    };
    const auto open = [&](const char* path) {
        journey.app().links().enqueueOrRoute(QUrl(scheme + QLatin1String(path)));
    };
    const auto shown = [&](const char* name, int msec = 20'000) {
        return journey.waitUntilVisible(name, msec);
    };
    const auto controllerOf = [&](const char* page) -> QObject* {
        QQuickItem* item = journey.find(QString::fromLatin1(page));
        return item ? item->property("controller").value<QObject*>() : nullptr;
    };
    const auto stateOf = [&](const char* page) {
        QObject* controller = controllerOf(page);
        return controller ? controller->property("state").toInt() : -1;
    };
    const auto signInStep = [&] {
        auto* controller = qobject_cast<SignInController*>(controllerOf("signInPage"));
        return controller ? static_cast<int>(controller->step()) : -1;
    };
    const auto clearFaults = [&] { journey.sandbox().control("DELETE", "/sandbox/faults"); };

    // Home while the content service is slow, and when it fails.
    ASSERT_TRUE(relaunchAfresh(journey, R"({"path": "^/api/", "action": "delay", "delayMs": 8000})"));
    picture("home-loading", 600);
    clearFaults();
    ASSERT_TRUE(relaunchAfresh(journey, R"({"path": "^/api/", "action": "fail", "status": 503})"));
    ASSERT_TRUE(journey.waitFor([&] { return stateOf("homePage") == ContentState::Failed; }, 30'000));
    picture("home-failed");
    open("shows-all");
    ASSERT_TRUE(shown("showsState", 30'000));
    picture("shows-failed");
    open("shows/harbour-lights");
    ASSERT_TRUE(shown("showFailed", 30'000));
    picture("show-failed");
    clearFaults();

    // The player's error: the episode's stream is missing.
    open("shows/harbour-lights");
    ASSERT_TRUE(shown("videoTile_0", 30'000));
    journey.sandbox().control("POST", "/sandbox/faults",
                              R"({"path": "^/media/.*\\.m3u8", "action": "fail", "status": 404})");
    // The page may still grow above the tile as its shelves arrive; it is tapped once it rests
    // inside the window.
    const QRectF window(QPointF(0, 0), QSizeF(journey.window()->size()));
    ASSERT_TRUE(journey.waitFor([&] {
        QQuickItem* tile = journey.find(QStringLiteral("videoTile_0"));
        return tile && journey.scrollIntoView(QStringLiteral("videoTile_0")) &&
               journey.waitUntilAtRest(QStringLiteral("videoTile_0")) &&
               window.contains(tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height())));
    }));
    ASSERT_TRUE(journey.tap(QStringLiteral("videoTile_0")));
    ModalStack& modals = journey.modals();
    if (journey.waitFor([&] { return modals.depth() > 0; }, 30'000))
        picture("player-error");
    modals.dismissAll();
    if (QObject* player = controllerOf("playerPage"))
        QMetaObject::invokeMethod(player, "close");
    ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("playerPage")); }));
    clearFaults();

    // TV-provider sign-in: the providers cannot be listed, then the help page.
    journey.sandbox().control(
        "POST", "/sandbox/faults",
        R"json({"path": "^/providers/(config|whitelist)", "action": "fail", "status": 503})json");
    open("mvpd-picker");
    if (journey.waitFor([&] { return signInStep() == static_cast<int>(SignInController::Step::Failed); },
                        30'000))
        picture("sign-in-failed");
    clearFaults();
    modals.dismissAll();
    if (QObject* signIn = controllerOf("signInPage"))
        QMetaObject::invokeMethod(signIn, "close");
    ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("signInPage")); }));
    open("mvpd-help");
    if (shown("signInHelpSignIn"))
        picture("sign-in-help");
    if (QObject* signIn = controllerOf("signInPage"))
        QMetaObject::invokeMethod(signIn, "close");
    ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("signInPage")); }));

    // Single sign-on with the device's account, the confirmation and the banner that follows.
    journey.quit();
    giveDeviceProviderAccount(journey.dataDir());
    ASSERT_TRUE(journey.relaunch());
    ASSERT_TRUE(journey.waitUntilLaunched());
    open("mvpd-picker");
    ASSERT_TRUE(shown("singleSignOnAllow", 30'000));
    picture("sign-in-single-sign-on");
    ASSERT_TRUE(journey.tap(QStringLiteral("singleSignOnAllow")));
    ASSERT_TRUE(shown("signInDone", 30'000));
    picture("sign-in-success", 1500);
    ASSERT_TRUE(journey.tap(QStringLiteral("signInDone")));
    ASSERT_TRUE(journey.waitFor([&] { return !journey.find(QStringLiteral("signInPage")); }));
    // The banner goes by itself after two seconds, sooner than home may settle: taken as soon as
    // it has faded in.
    journey.waitUntilOpaque(QStringLiteral("messageBanner"), 3000);
    journey.grab(prefix + QLatin1String("sign-in-banner"));
}

TEST_F(StatesJourney, DISABLED_ScreenshotTour) {
    visitTourStops([](const TourStop& stop) { tourOnce(stop.brand, stop.device); }, {TourShape::upright});
}

} // namespace
} // namespace ostrel::testing
