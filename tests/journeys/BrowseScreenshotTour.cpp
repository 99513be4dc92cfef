// A tour of the browse screens for looking at them: every brand given in OSTREL_TOUR_BRANDS
// (by default ostrel, zintar and mirenda), as phone and tablet, upright and on its side. Run it
// on demand, on a real display with the OpenGL scene graph:
//   QT_QPA_PLATFORM=xcb QSG_RHI_BACKEND=opengl test_journeys --gtest_also_run_disabled_tests
//       --gtest_filter='*Tour*'
// from build/release/tests/journeys with OSTREL_BINARY_DIR set to the build folder (docs/ui.md
// gives the whole command).
// The pictures land in build/screenshots/tour-<brand>-<device>-<orientation>-<screen>.png.

#include "app/LinkIntake.h"
#include "config/Brand.h"
#include "support/Journey.h"
#include "support/ScreenshotTour.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(BrowseJourney, DISABLED_ScreenshotTour) {
    visitLaunchedTourStops([&](Journey& journey, const TourStop& stop) {
        const QString prefix = stop.prefix(journey);
        const auto picture = [&](const char* screen) {
            QTest::qWait(1500); // pictures arrive from the sandbox
            journey.screenshot(prefix + QLatin1String(screen));
        };
        const QString scheme = brandUrlScheme(stop.brand) + QStringLiteral("://");
        const auto open = [&](const char* path) {
            journey.app().links().enqueueOrRoute(QUrl(scheme + QLatin1String(path)));
        };
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("homeShelves")));
        picture("home");
        open("shows-all");
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("showTile_1")));
        picture("shows");
        open("shows/harbour-lights");
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("videoTile_0")));
        picture("show");
        // The season strip and the season's episodes, below the first screen on a phone:
        // the page scrolled to put the strip near its top, below the header it runs under.
        QQuickItem* scroll = journey.find(QStringLiteral("showScroll"));
        QQuickItem* seasons = journey.find(QStringLiteral("seasonSelector"));
        QQuickItem* header = journey.find(QStringLiteral("navigationHeader"));
        if (scroll && seasons && header) {
            const auto* content = scroll->property("contentItem").value<QQuickItem*>();
            const qreal top = seasons->mapToItem(content, QPointF(0, 0)).y() - 16 - header->height();
            const qreal end = scroll->property("contentHeight").toReal() +
                              scroll->property("bottomMargin").toReal() - scroll->height();
            scroll->setProperty("contentY", std::clamp(top, 0.0, std::max(0.0, end)));
            picture("show-episodes");
        }
        if (auto* grid = journey.find(QStringLiteral("showScroll")))
            QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        picture("show-end");
    });
}

} // namespace
} // namespace ostrel::testing
