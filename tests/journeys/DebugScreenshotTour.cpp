// A tour of the debug tools for looking at them: the menu, the configuration editor, the cache
// viewer, an endpoint's answer, the live and profile state, the video-platform configurations and
// the location override with a station chosen, for every brand in OSTREL_TOUR_BRANDS, as phone and
// tablet, upright and on its side. `tools/screenshot-tours.sh debug` runs it. The pictures land in
// build/screenshots/debug-<brand>-<device>-<orientation>-<state>.png.

#include "config/Brand.h"
#include "screens/debug/DebugController.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/Journey.h"
#include "support/ScreenshotTour.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

// The DISABLED_ prefix keeps this out of an ordinary run; GoogleTest runs it only with
// --gtest_also_run_disabled_tests. Each stop builds its own Journey, so a configuration or station
// chosen at one stop is set on that stop's app. The steps form one walk: every tool is opened from
// the top menu and left again before the next, apart from the location override, which ends the
// stop.
TEST(DebugTour, DISABLED_ScreenshotTour) {
    visitTourStops([&](const TourStop& stop) {
        Journey journey({stop.device, stop.brand});
        ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
        stop.shapeWindow(journey);
        const QString prefix = stop.prefix(journey, "debug");
        // The wait is real time with the event loop running, so animations can finish before the
        // picture is taken. Pages that need longer pass their own settle time.
        const auto picture = [&](const char* state, int settle = 800) {
            QTest::qWait(settle);
            journey.screenshot(prefix + QLatin1String(state));
        };
        // Brings a row of the tool on top into view; a short window shows few.
        const auto showRow = [&](const QString& title) {
            QQuickItem* page = journey.find(QStringLiteral("debugMenu"));
            auto* menu = page ? qobject_cast<DebugController*>(page->property("controller").value<QObject*>())
                              : nullptr;
            // With no menu up this returns without a failure; the caller's next tap is what
            // reports it.
            if (!menu)
                return;
            // These are the rows of whichever tool is on top, so the same helper serves the main
            // menu and the endpoint list inside Vorn API.
            const auto& rows = menu->current()->rows()->rows();
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].title == title)
                    QMetaObject::invokeMethod(journey.find(QStringLiteral("debugRows")),
                                              "positionViewAtIndex", Q_ARG(int, static_cast<int>(i)),
                                              Q_ARG(int, 2));
            // The result is ignored: a title that matches no row scrolls nothing, and the wait
            // runs out after two seconds.
            journey.waitUntilVisible(QStringLiteral("debugRow_") + title, 2000);
        };
        // Works only where a row's title is also its page's name, as "Cache" gives debugRow_Cache
        // and debugTool_Cache. A failed check leaves this lambda, not the stop.
        const auto open = [&](const QString& title) {
            showRow(title);
            ASSERT_TRUE(journey.tap(QStringLiteral("debugRow_") + title)) << title.toStdString();
            ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("debugTool_") + title));
        };
        // Expects to land on the top menu, so it fits tools one level deep.
        const auto back = [&] {
            ASSERT_TRUE(journey.tap(QStringLiteral("debugBack")));
            ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("debugTool_Debug")));
        };
        ASSERT_TRUE(journey.waitUntilLaunched());
        ASSERT_TRUE(
            journey.openFromMenu(QStringLiteral("menuButton_settings"), QStringLiteral("settingsPage")));
        ASSERT_TRUE(journey.waitUntilAtRest(QStringLiteral("settingRow_contact")));
        // The debug row is the list's last.
        QMetaObject::invokeMethod(journey.find(QStringLiteral("settingsList")), "positionViewAtEnd");
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("settingRow_debug")));
        picture("settings");
        ASSERT_TRUE(journey.tap(QStringLiteral("settingRow_debug")));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("debugMenu")));
        picture("menu");

        open(QStringLiteral("App Config"));
        picture("config");
        back();
        open(QStringLiteral("Cache"));
        picture("cache");
        back();
        open(QStringLiteral("Vorn API"));
        // Endpoints lie two levels deep, so each returns to the Vorn API list by its own tap
        // instead of back().
        for (const char* endpoint : {"videos", "schedules"}) {
            const QString name = QLatin1String(endpoint);
            showRow(name);
            ASSERT_TRUE(journey.tap(QStringLiteral("debugRow_") + name));
            ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("debugTool_") + name));
            // The longer wait gives the endpoint time to answer; nothing here checks its status.
            picture(name == QLatin1String("videos") ? "endpoint" : "endpoint-schedules", 2500);
            ASSERT_TRUE(journey.tap(QStringLiteral("debugBack")));
            ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("debugTool_Vorn API")));
        }
        back();
        open(QStringLiteral("Live"));
        picture("live", 2000);
        back();
        open(QStringLiteral("IDM/Trial Info"));
        picture("profile");
        back();
        QQuickItem* menuPage = journey.find(QStringLiteral("debugMenu"));
        auto* menu = qobject_cast<DebugController*>(menuPage->property("controller").value<QObject*>());
        ASSERT_TRUE(menu);
        // This row's title changes with the loaded configuration, for example "ZRK Conf: dev", so
        // it is read by position. Its page has another name, which rules out open().
        const QString configurations = menu->current()->rows()->row(5)->title;
        showRow(configurations);
        ASSERT_TRUE(journey.tap(QStringLiteral("debugRow_") + configurations));
        ASSERT_TRUE(journey.waitUntilVisible(QStringLiteral("debugTool_ZRK Configuration")));
        // Must come before Geo Location: the production configuration allows no location override.
        showRow(QStringLiteral("Development"));
        ASSERT_TRUE(journey.tap(QStringLiteral("debugRow_Development")));
        picture("configurations");
        back();
        open(QStringLiteral("Geo Location"));
        picture("location-device");
        ASSERT_TRUE(journey.tap(QStringLiteral("debugOverrideSwitch")));
        // The tile may exist below the visible part, so wait for the item first and then scroll to
        // it.
        ASSERT_TRUE(journey.waitForItem(QStringLiteral("debugStation_WVLN")));
        journey.scrollIntoView(QStringLiteral("debugStation_WVLN"));
        ASSERT_TRUE(journey.tap(QStringLiteral("debugStation_WVLN")));
        picture("location");
    });
}

} // namespace
} // namespace ostrel::testing
