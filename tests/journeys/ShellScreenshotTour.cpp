// A tour of the shell for looking at it: splash, header and menu, banners, alerts, sheets and
// the forced update, for every brand in OSTREL_TOUR_BRANDS (by default ostrel, zintar and
// mirenda), as phone and tablet, upright and on its side, and in a window narrowed by hand. Run
// it on demand:
//   QT_QPA_PLATFORM=xcb QSG_RHI_BACKEND=opengl test_journeys --gtest_also_run_disabled_tests
//       --gtest_filter='*ShellJourney*Tour*'
// from build/release/tests/journeys with OSTREL_BINARY_DIR set to the build folder (docs/ui.md
// gives the whole command).
// The pictures land in build/screenshots/shell-<brand>-<device>-<orientation>-<state>.png.

#include "config/Brand.h"
#include "platform/Platform.h"
#include "support/Journey.h"
#include "support/ScreenshotTour.h"
#include "ui/modal/Alerts.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/Sharing.h"
#include "ui/modal/SystemSettings.h"
#include "ui/modal/UiServices.h"
#include "ui/navigation/MessageBanner.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(ShellJourney, DISABLED_ScreenshotTour) {
    visitTourStops(
        [&](const TourStop& stop) {
            Journey journey({stop.device, stop.brand});
            ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
            stop.shapeWindow(journey);
            const QString prefix = stop.prefix(journey, "shell");
            const auto picture = [&](const char* state, int settle = 600) {
                QTest::qWait(settle);
                journey.screenshot(prefix + QLatin1String(state));
            };
            QTest::qWait(700);
            journey.screenshot(prefix + QLatin1String("splash"));
            ASSERT_TRUE(journey.waitUntilLaunched());
            picture("home", 1500);
            ASSERT_TRUE(journey.tap(QStringLiteral("menuButton_shows")));
            picture("shows", 1500);

            ModalStack& modals = journey.modals();
            modals.showAlert(locationNeededAlert([] {}, {}));
            picture("alert");
            modals.dismissAll();
            journey.app().ui().systemSettings().setState(SystemSettings::Notifications,
                                                         SystemSettings::NotDetermined);
            journey.app().ui().systemSettings().request(SystemSettings::Notifications, [](bool) {});
            picture("permission");
            modals.dismissAll();
            journey.app().ui().systemSettings().openSettings();
            picture("settings");
            modals.dismissAll();
            journey.app().ui().sharing().share(
                {QStringLiteral("Harbour Lights"),
                 QStringLiteral("https://www.ostrel.example/shows/harbour-lights"),
                 {},
                 {},
                 QStringLiteral("Harbour Lights")},
                [](bool) {});
            picture("share");
            modals.dismissAll();
            // The banner stays two seconds, less than a screen may take to settle (the rows of
            // the show list on an upright or narrowed tablet appear over several seconds of the
            // journey's clock): taken as soon as it has faded in, however busy the machine.
            journey.app().ui().banners().present(BannerMessage::LoggedIn, [] {});
            journey.waitUntilOpaque(QStringLiteral("messageBanner"), 2000);
            journey.grab(prefix + QLatin1String("banner"));
            journey.app().ui().banners().dismiss();
            journey.app().platform().device().setConnection(ReachabilityStatus::notReachable);
            picture("offline", 800);
            journey.app().platform().device().setConnection(ReachabilityStatus::reachableViaWiFi);
            QTest::qWait(300);
            journey.clock().advance(3500);
            // The forced update as the configuration words it.
            modals.showAlert(
                Alert{QStringLiteral("Update Required"),
                      QStringLiteral("This version is no longer supported. Please update the app."),
                      {{QStringLiteral("Update Now"), AlertAction::Role::normal, {}}}});
            picture("forced-update");
            modals.dismissAll();
        },
        {TourShape::upright, TourShape::turned, TourShape::narrowed});
}

} // namespace
} // namespace ostrel::testing
