// Pages, tile clicks, provider choice, search and the end card.

#include "TrackerFixture.h"

using namespace ostrel;
using namespace ostrel::analytics;
using ostrel::testing::TrackerFixture;

// Runs the browse, provider sign-in, search and end-card calls of the tracker and compares what
// reaches its two services. Mixpanel's double records events, super properties and increments;
// omniture's records page names with their context data and options. Some calls reach only one of
// them, and some also move the tracker's remembered last page or its tally. last() and
// calls.back() mean the latest entry, so each check has to follow its own call before another one
// is made.
TEST_F(TrackerFixture, SplitScreenPagesSayItOnlyThroughThePageTracker) {
    bool split = true;
    // The source is a callback, so the later change to split takes effect without setting it
    // again.
    tracker.setSplitScreenSource([&] { return split; });
    tracker.browse().trackShowListing("Drama");
    EXPECT_EQ(last().event, "Page Load:All Shows Page: Drama");
    EXPECT_EQ(last().properties.value("Feature Use: Split View").toBool(), true);
    ASSERT_EQ(omniture->calls.size(), 1u);
    EXPECT_EQ(omniture->calls[0].name, "Shows:Drama");
    EXPECT_EQ(omniture->calls[0].data.value("tve.title").toString(), "Shows:Drama");
    EXPECT_EQ(omniture->calls[0].options, OmnitureContextData::time);
    tracker.providerSignIn().trackSSOPermissionPrompt(); // bypasses the page tracker
    // split is still true here, so the property is missing because of the path taken, not the
    // screen state. The page type below is remembered all the same.
    EXPECT_FALSE(last().properties.contains("Feature Use: Split View"));
    EXPECT_EQ(tracker.lastTrackedPageType(), "Apple SSO");
    split = false;
    tracker.browse().trackForceTouch();
    // Outside split screen the property is left out, not sent as false.
    EXPECT_FALSE(last().properties.contains("Feature Use: Split View"));
    EXPECT_EQ(tracker.lastTrackedPageType(), "Video Details");
    // The lambda refers to the local split, which ends before the fixture's tracker does, so the
    // source is cleared while split still exists.
    tracker.setSplitScreenSource({});
}

TEST_F(TrackerFixture, ShowPagesScheduleAndAdobeStates) {
    tracker.browse().trackShowHomePage("Harbour Lights", "Episodes");
    EXPECT_EQ(last().event, "Page Load:Show Home Page: Episodes");
    EXPECT_EQ(last().properties.value("Season").toString(), "Not Set");
    tracker.browse().trackShowHomePage("Harbour Lights", "Clips", 3);
    // A given season stays a number; only a missing one becomes the text "Not Set".
    EXPECT_EQ(last().properties.value("Season").typeId(), QMetaType::Int);

    tracker.browse().trackSchedule();
    tracker.browse().trackSchedule();
    // Repeated views of the schedule each count, in the tally and in the profile increments alike.
    EXPECT_EQ(tracker.tally().scheduleViews, 2);
    EXPECT_EQ(mixpanel->incremented("Total Schedule Views"), 2);

    tracker.browse().trackShowDetailLoad("Harbour Lights");
    EXPECT_EQ(omniture->calls.back().name, "Series");
    EXPECT_EQ(omniture->calls.back().data.value("tve.program").toString(), "Harbour Lights");
    tracker.browse().trackVideoDetail("Harbour Lights", "Pilot");
    EXPECT_EQ(omniture->calls.back().data.value("tve.episodetitle").toString(), "Pilot");
    tracker.browse().trackLiveVideoDetail();
    tracker.browse().trackWatchlist();
    EXPECT_EQ(omniture->calls.back().data.value("tve.contenthub").toString(), "Watchlist");
}

TEST_F(TrackerFixture, TileClicksDescribeTheVideoOrElseTheShow) {
    auto v = video();
    // Without its short title the video has no show name to give, which makes visible whether the
    // show argument fills in for it.
    v.showShortTitle.reset();
    tracker.browse().trackHomepageItemClicked(
        v, AnalyticsShow{"s-1", "Harbour Lights", {}},
        Properties{{"Page Name", "mine"}, {"Custom Shelf Title", "New"}});
    const Properties& sent = last().properties;
    EXPECT_EQ(last().event, "Click Action");
    // The page name is fixed by the method, so the caller's "mine" loses, while the shelf title
    // passes through.
    EXPECT_EQ(sent.value("Page Name").toString(), "Homepage");
    // When a video is given it alone describes the tile: its missing show name becomes "Not Set"
    // and is not taken from the show argument.
    EXPECT_EQ(sent.value("Show").toString(), "Not Set");
    EXPECT_EQ(sent.value("Item Clicked Name").toString(), "The Lighthouse Keeper");
    EXPECT_EQ(sent.value("Custom Shelf Title").toString(), "New");
    EXPECT_EQ(sent.value("Click Action Type").toString(), "Custom Shelf");

    // With no video the show describes the tile, and the season falls back to text.
    tracker.browse().trackShowHomePageItemClicked(std::nullopt, AnalyticsShow{"s-1", "Harbour Lights", {}});
    EXPECT_EQ(last().properties.value("Page Type").toString(), "Show Home Page");
    EXPECT_EQ(last().properties.value("Item Clicked Type").toString(), "Show");
    EXPECT_EQ(last().properties.value("Season").toString(), "Not Set");
}

TEST_F(TrackerFixture, ChoosingAProviderRecordsItAsPending) {
    // Without a provider the whole call does nothing, even though a show is given.
    tracker.browse().trackMVPDSelected(std::nullopt, QStringLiteral("Harbour Lights"));
    EXPECT_TRUE(mixpanel->events.empty());
    EXPECT_TRUE(omniture->calls.empty());
    EXPECT_FALSE(mixpanel->super.contains("Pending MVPD"));
    tracker.browse().trackMVPDSelected(QStringLiteral("Northwind Cable"), std::nullopt, QStringLiteral("2"));
    // This is the same super property that the account's pending provider setter writes.
    EXPECT_EQ(mixpanel->super.value("Pending MVPD").toString(), "Northwind Cable");
    EXPECT_EQ(omniture->calls.back().name, "Adobe Pass:Northwind Cable Selected");
    // Options are combined as flags: a provider choice adds adobePass to the time flag that a show
    // listing sends alone.
    EXPECT_EQ(omniture->calls.back().options, OmnitureContextData::time | OmnitureContextData::adobePass);
    EXPECT_EQ(omniture->calls.back().data.value("tve.passselected").toString(), "true");
    EXPECT_EQ(last().properties.value("Menu Selection").toString(), "Northwind Cable");
    EXPECT_EQ(last().properties.value("Show").toString(), "Not Set");
    EXPECT_EQ(last().properties.value("Season").toString(), "2");
}

TEST_F(TrackerFixture, SearchOutcomesKeepTheirOwnTotals) {
    tracker.search().trackSearchWithTerm();
    EXPECT_EQ(omniture->calls.back().name, "Search");
    // Without a term the key is absent, not empty, and the page is the plain "Search".
    EXPECT_FALSE(omniture->calls.back().data.contains("tve.searchterm"));
    tracker.search().trackSearchWithTerm(QStringLiteral("harbour"));
    EXPECT_EQ(omniture->calls.back().name, "Search:Results");
    EXPECT_EQ(omniture->calls.back().data.value("tve.searchterm").toString(), "harbour");
    // Both calls so far go to omniture only.
    EXPECT_TRUE(mixpanel->events.empty());

    tracker.search().trackSearchResult("harbour", 4);
    EXPECT_EQ(last().event, "Search");
    EXPECT_EQ(last().properties.value("Show").toString(), "NA");
    // Only the result count differs between the rounds: zero results picks the no-results shelf
    // title, one result the ordinary one.
    for (auto [results, shelf] : {std::pair{0, "Search - No Results"}, {1, "Search Results"}}) {
        tracker.search().trackSearchSelectResult("harbour", results, 1, "Harbour Lights", "s-1", 0);
        EXPECT_EQ(last().properties.value("Custom Shelf Title").toString(), shelf);
        EXPECT_EQ(last().properties.value("Content Position").toInt(), 1);
    }
    tracker.search().trackSearchBrowse("harbour", 4, 2);
    EXPECT_EQ(last().event, "Search Outcome");
    EXPECT_EQ(last().properties.value("Search Outcome").toString(), "Browse");
    tracker.search().trackSearchPageView();
    EXPECT_EQ(tracker.lastTrackedPageName(), "Search");
    // Seven search calls leave this total at 1, since the selections and the browse raise totals
    // of their own: two selections give 2, one browse gives 1.
    EXPECT_EQ(mixpanel->super.value("Total Searches").toLongLong(), 1);
    EXPECT_EQ(mixpanel->super.value("Total Search Select Result").toLongLong(), 2);
    EXPECT_EQ(mixpanel->super.value("Total Search Browse").toLongLong(), 1);
    // An outcome that never happened has no total at all, not a zero.
    EXPECT_FALSE(mixpanel->super.contains("Total Search Again"));
    EXPECT_EQ(mixpanel->incremented("Total Search Browse"), 1);
}

TEST_F(TrackerFixture, EndCardNamesWhereTheViewerWent) {
    auto next = video("v-2");
    next.title = "The Tide";
    next.entitlement = "free";
    tracker.endCard().trackEndCardOutcome(video(), next, std::nullopt,
                                          Properties{{"End Card Outcome", "Close"}});
    EXPECT_EQ(last().event, "End Card Outcome");
    EXPECT_EQ(last().properties.value("Recommendation: Video ID").toString(), "v-2");
    // Closing leads nowhere, so the destination fields carry the outcome as their reason, although
    // a recommendation was on offer and is still reported as v-2.
    EXPECT_EQ(last().properties.value("Destination: Video ID").toString(), "Not Set - Close");
    EXPECT_EQ(last().properties.value("Destination: Entitlement").toString(), "Not Set - Close");
    EXPECT_EQ(last().properties.value("Video Detail: Video ID").toString(), "v-1");
    EXPECT_EQ(last().properties.value("Page Name").toString(), "End Card");

    tracker.endCard().trackEndCardOutcome(video(), next, AnalyticsShow{"s-9", "Deep Water", {}},
                                          Properties{{"End Card Outcome", "Auto-Play"}});
    EXPECT_EQ(last().properties.value("Destination: Episode Title").toString(), "The Tide");
    // A next video outranks the show passed beside it: the destination show is the video's own,
    // not "Deep Water".
    EXPECT_EQ(last().properties.value("Destination: Show").toString(), "Harbour Lights");

    tracker.endCard().trackEndCardOutcome(std::nullopt, std::nullopt, AnalyticsShow{"s-9", "Deep Water", {}},
                                          Properties{{"End Card Outcome", "Close"}, {"Show", "caller"}});
    // With no next video the show becomes the destination, even though the outcome says "Close",
    // and the video fields give "Show" as the reason they are unset.
    EXPECT_EQ(last().properties.value("Destination: Show").toString(), "Deep Water");
    EXPECT_EQ(last().properties.value("Destination: Video ID").toString(), "Not Set - Show");
    // Here the caller's value is kept, unlike the page name of a tile click.
    EXPECT_EQ(last().properties.value("Show").toString(), "caller");
    // Without a current video its detail keys are left out instead of being filled with "Not Set".
    EXPECT_FALSE(last().properties.contains("Video Detail: Video ID"));

    // With nothing given, the recommendation keys are left out too, but the view still counts:
    // four calls make a total of 4.
    tracker.endCard().trackEndCardOutcome(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(last().properties.contains("Recommendation: Show"));
    EXPECT_EQ(mixpanel->incremented("Total End Card Views"), 4);
}
