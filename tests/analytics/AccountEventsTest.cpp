// Account properties, stations, favourites, ratings, feedback and the error event.

#include "TrackerFixture.h"

using namespace ostrel;
using namespace ostrel::analytics;
using ostrel::testing::TrackerFixture;

// Drives the account, browse, engagement, error and page-view calls of the tracker and checks what
// its Mixpanel double recorded. One call can write to several places: super for the current super
// properties, peopleSet and its siblings for profile writes, and events, whose latest entry last()
// returns. Totals the tracker keeps itself are read through tally(). Steps within a test build on
// the values left by earlier steps, so reordering them changes the expected results.
TEST_F(TrackerFixture, ProviderProfileAndPreviewPassProperties) {
    tracker.account().setPendingMVPD(std::nullopt);
    EXPECT_EQ(mixpanel->super.value("Pending MVPD").toString(), "Unauthenticated");
    tracker.account().setPendingMVPD(QStringLiteral("Northwind Cable"));
    tracker.account().setMVPD(QStringLiteral("Northwind Cable"));
    EXPECT_EQ(mixpanel->super.value("MVPD").toString(), "Northwind Cable");
    // Setting the actual provider takes the pending one away as a key, not just as a value.
    EXPECT_FALSE(mixpanel->super.contains("Pending MVPD"));
    // Clearing the provider writes the signed-out text to both stores instead of removing the key.
    tracker.account().setMVPD(std::nullopt);
    EXPECT_EQ(mixpanel->super.value("MVPD").toString(), "Unauthenticated");
    EXPECT_EQ(mixpanel->peopleSet.value("MVPD").toString(), "Unauthenticated");

    tracker.account().setProfile(OstrelProfile::plus);
    EXPECT_EQ(mixpanel->super.value("Ostrel Profile").toString(), "Plus");

    const QDateTime first = clock.now();
    tracker.account().setTrialStart(first);
    // The trial start is written once: a second date three days later must change neither the
    // super property nor the profile.
    tracker.account().setTrialStart(first.addDays(3));
    EXPECT_EQ(mixpanel->super.value("Trial Start Date").toDateTime(), first);
    EXPECT_EQ(mixpanel->peopleSetOnce.value("Trial Start Date").toDateTime(), first);

    tracker.account().setTrialEpisodesLeft(3);
    // Clearing the count removes the super property but leaves the profile at the last known
    // number, 3.
    tracker.account().setTrialEpisodesLeft(std::nullopt);
    EXPECT_FALSE(mixpanel->super.contains("Trial Episodes Left"));
    EXPECT_EQ(mixpanel->peopleSet.value("Trial Episodes Left").toInt(), 3);

    tracker.account().setEpisodeCreditsLeft(std::nullopt);
    // Unlike the trial count, missing credits stay present as text. The type check proves that a
    // string is stored and not a number.
    EXPECT_EQ(mixpanel->super.value("Episode Credits Left").typeId(), QMetaType::QString);
    EXPECT_EQ(mixpanel->peopleSet.value("Episode Credits Left").toString(), "Not Set");
    // None of the account setters above sends an event.
    EXPECT_TRUE(mixpanel->events.empty());
}

TEST_F(TrackerFixture, FavouritesCountDistinctShowsAndOnlyAdditionsSendAnEvent) {
    const AnalyticsShow harbour{"s-1", "Harbour Lights", "Drama"};
    tracker.browse().trackFavorite(harbour, false);
    tracker.browse().trackFavorite(harbour, false);
    tracker.browse().trackFavorite({"s-2", std::nullopt, {}}, true);
    EXPECT_EQ(tracker.tally().favoritedShows.size(), 1u);
    EXPECT_EQ(tracker.tally().unfavoritedShows.size(), 1u);
    // The balance moves with every call, repeats included: +1, +1, -1 gives 1, and the last
    // removal brings it to 0. The two sets count distinct shows, so adding s-1 twice still gives
    // one.
    EXPECT_EQ(tracker.tally().favoriteBalance, 1);
    // Three calls give two events, because a removal (second argument true) sends none.
    ASSERT_EQ(mixpanel->events.size(), 2u);
    EXPECT_EQ(last().event, "Item Favorited");
    EXPECT_EQ(last().properties.value("Favorite Type").toString(), "Show");
    EXPECT_EQ(last().properties.value("Show").toString(), "Harbour Lights");
    EXPECT_EQ(last().properties.value("Genre").toString(), "Drama");
    EXPECT_EQ(mixpanel->peopleUnions.value("Shows Favorited").toList(), QVariantList{"Harbour Lights"});
    EXPECT_TRUE(mixpanel->peopleRemoved.empty()); // a nameless show leaves the list alone
    tracker.browse().trackFavorite(harbour, true);
    ASSERT_EQ(mixpanel->peopleRemoved.size(), 1u);
    EXPECT_EQ(mixpanel->peopleRemoved[0].second.toString(), "Harbour Lights");
    EXPECT_EQ(tracker.tally().favoriteBalance, 0);
}

TEST_F(TrackerFixture, StationsRatingsAndFeedback) {
    tracker.engagement().trackLocalStation("KVRN");
    tracker.engagement().trackHomeStation("KOST");
    EXPECT_EQ(mixpanel->super.value("Local Station").toString(), "KVRN");
    EXPECT_EQ(mixpanel->peopleSet.value("Home Call Sign").toString(), "KOST");

    // A stored total that is not a number counts as zero, so the next view makes it 1.
    mixpanel->super.insert("Total Ratings Trap Views", QStringLiteral("many"));
    tracker.engagement().trackRatingsTrap("Maybe Later");
    EXPECT_EQ(mixpanel->super.value("Total Ratings Trap Views").toLongLong(), 1);
    EXPECT_EQ(last().event, "App Rating");
    EXPECT_EQ(last().properties.value("Rating Type").toString(), "Maybe Later");

    // Empty feedback is still sent, with its description key present.
    tracker.engagement().trackFeedback("");
    EXPECT_EQ(last().event, "App Rating");
    EXPECT_EQ(last().properties.value("Rating Type").toString(), "Provide Feedback");
    EXPECT_TRUE(last().properties.contains("Feedback Description"));
}

TEST_F(TrackerFixture, ErrorsCarryTheLastPageUnlessTheCallerNamesOne) {
    // No page has been viewed yet, so both page values read as empty text.
    tracker.trackError("Boom");
    EXPECT_EQ(last().properties.value("Page Name").toString(), "");
    EXPECT_EQ(last().properties.value("Page Type").toString(), "");
    tracker.trackPageView("Schedule", {}, Properties{{"Page Type", "Schedule"}});
    // The caller's properties win key by key: the name comes from here, the type still from the
    // last page view.
    tracker.trackError("Boom", {}, Properties{{"Page Name", "Sign In"}});
    EXPECT_EQ(last().event, "Error");
    EXPECT_EQ(last().properties.value("Page Name").toString(), "Sign In");
    EXPECT_EQ(last().properties.value("Page Type").toString(), "Schedule");
    EXPECT_EQ(mixpanel->super.value("Total Errors").toLongLong(), 2);
    EXPECT_EQ(mixpanel->incremented("Total Errors"), 2);
}

TEST_F(TrackerFixture, PageViewsKeepTheLastPageType) {
    tracker.trackPageView("A", {}, Properties{{"Page Type", "Shows"}});
    // A page without a type keeps the previous one.
    tracker.trackPageView("B");
    EXPECT_EQ(tracker.lastTrackedPageType(), "Shows");
    // A type that is not text clears the remembered one instead of keeping "Shows", while the page
    // name still moves on.
    tracker.trackPageView("C", {}, Properties{{"Page Type", 3}});
    EXPECT_EQ(tracker.lastTrackedPageType(), std::nullopt);
    EXPECT_EQ(tracker.lastTrackedPageName(), "C");
}
