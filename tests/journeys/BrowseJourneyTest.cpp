// Browsing as a viewer does it: the home page, the show list with its filters, a show's page, and
// an episode played from home.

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
    ASSERT_TRUE(visible(journey, "showTile_1"));
    journey.screenshot(QStringLiteral("journey-phone-shows"));
    // Where live video is offered its tile comes first and the shows follow it; the offer can
    // arrive at any time, so the first show is chosen at the moment of the tap.
    const bool liveOffered = journey.find(QStringLiteral("liveTile")) != nullptr;
    ASSERT_TRUE(journey.tap(liveOffered ? QStringLiteral("showTile_1") : QStringLiteral("showTile_0")));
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
    // The smart tile offers where to start, and the show's editorial shelves follow its videos.
    ASSERT_TRUE(visible(journey, "quickPlayTile"));
    // The tile settles once the season's episodes have arrived, stored or fetched.
    const auto caption = [&] {
        return journey.find(QStringLiteral("smartTileCaption"))->property("text").toString();
    };
    EXPECT_TRUE(journey.waitFor([&] { return caption() == QStringLiteral("Start Watching"); }))
        << caption().toStdString();
    journey.screenshot(QStringLiteral("journey-tablet-show"));
    QMetaObject::invokeMethod(journey.find(QStringLiteral("showVideoGrid")), "positionViewAtEnd");
    EXPECT_TRUE(visible(journey, "editorialRow_0"));
    EXPECT_TRUE(visible(journey, "editorialShow_1_0")) << "the shelf of shows like this one";
}

TEST(BrowseJourney, TabletShowPageMarksAFavourite) {
    Journey journey(
        {DeviceIdiom::tablet, Brand::Ostrel, QStringLiteral("ostreltve://shows/harbour-lights/2")});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(visible(journey, "favoriteButton"));
    // In a low window the key art narrows and keeps its frame rather than losing its title art.
    const QQuickItem* keyArt = journey.find(QStringLiteral("showKeyArt"));
    EXPECT_NEAR(keyArt->width() * 9 / 16, keyArt->height(), 1.0);
    ASSERT_FALSE(journey.find(QStringLiteral("favoriteButton"))->property("checked").toBool());
    ASSERT_TRUE(journey.tap(QStringLiteral("favoriteButton")));
    ASSERT_TRUE(visible(journey, "favoriteConfirmation"));
    journey.screenshot(QStringLiteral("journey-tablet-show-favorite"));
    EXPECT_TRUE(journey.find(QStringLiteral("favoriteButton"))->property("checked").toBool());
    EXPECT_TRUE(
        journey.waitFor([&] { return !journey.find(QStringLiteral("favoriteConfirmation"))->isVisible(); }));
    EXPECT_TRUE(journey.find(QStringLiteral("favoriteButton"))->property("checked").toBool())
        << "the favourite is stored";
}

TEST(BrowseJourney, AnEpisodeTappedOnHomePlays) {
    Journey journey({DeviceIdiom::tablet});
    ASSERT_TRUE(journey.ok()) << journey.error().toStdString();
    ASSERT_TRUE(journey.waitUntilLaunched());
    ASSERT_TRUE(visible(journey, "homeTile_0_0"));
    ASSERT_TRUE(journey.scrollIntoView(QStringLiteral("homeTile_0_0")));
    ASSERT_TRUE(journey.tap(QStringLiteral("homeTile_0_0")));
    ASSERT_TRUE(visible(journey, "playerPage"));
    // Home stays beneath the player.
    EXPECT_NE(journey.find(QStringLiteral("homePage")), nullptr);
}

} // namespace
} // namespace ostrel::testing
