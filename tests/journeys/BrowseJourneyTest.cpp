// Browsing as a viewer does it: the home page, the show list with its filters, a show's page.

#include "app/LinkIntake.h"
#include "support/Journey.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

bool visible(Journey& journey, const char* name) {
    return journey.waitFor([&] {
        auto* item = journey.find(QString::fromLatin1(name));
        return item && item->isVisible();
    });
}

TEST(BrowseJourney, PhoneGoesFromHomeToTheShowListAndAShowPage) {
    Journey journey({DeviceIdiom::phone});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(visible(journey, "homeShelves"));
    EXPECT_TRUE(visible(journey, "homeCarousel"));
    journey.screenshot(QStringLiteral("journey-phone-home"));

    journey.app().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://shows-classics")));
    ASSERT_TRUE(visible(journey, "showsGrid"));
    // Live video is offered at the device's position: its tile comes first, the shows follow.
    ASSERT_TRUE(visible(journey, "liveTile"));
    ASSERT_TRUE(visible(journey, "showTile_1"));
    journey.screenshot(QStringLiteral("journey-phone-shows"));
    ASSERT_TRUE(journey.tap(QStringLiteral("showTile_1")));
    ASSERT_TRUE(visible(journey, "showPage"));
    EXPECT_TRUE(visible(journey, "videoTile_0"));
    journey.screenshot(QStringLiteral("journey-phone-show"));
}

TEST(BrowseJourney, TabletOpensAShowPageByLinkAtItsSeason) {
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights/2")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(visible(journey, "showPage"));
    ASSERT_TRUE(visible(journey, "season_1"));
    EXPECT_TRUE(journey.find(QStringLiteral("season_1"))->property("checked").toBool());
    EXPECT_TRUE(visible(journey, "videoTile_0"));
    journey.screenshot(QStringLiteral("journey-tablet-show"));
}

} // namespace
} // namespace ostrel::testing
