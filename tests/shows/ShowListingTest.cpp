/*
 * Drives the show list model, the page prefetch and the shows screen by hand, with no server and
 * no real clock. FakeShows stores the handler of each load, and a test then calls that handler
 * with pages or an error, at a moment and in an order it chooses. The model files what arrives
 * into lists by category, and the controllers built over it read those lists and its failure
 * state. PageFetches plays the same part for the prefetch: it records what was asked and holds
 * each fetch until it is answered.
 */
#include "../analytics/TrackerFixture.h"

#include "screens/shows/ShowsController.h"

#include "foundation/ErrorDefinitions.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

/// Keeps the page handler of every load; the test delivers pages.
class FakeShows : public ShowsService {
public:
    // Handlers stand in the order the loads were started, so loads[0] is the oldest and back() the
    // newest. A handler stays here after a call, because one load may deliver several pages and
    // then an error.
    std::vector<PageHandler<AvailableShowsPage>> loads;
    void getShow(const std::string&, Completion<ShowDetail>) override {}
    void getFavoriteShows(const std::vector<ShowFavoritesDTO>&, Completion<FavoriteShows>) override {}
    void getAvailableShows(std::optional<std::string>, std::map<std::string, ShowFilterValue>,
                           PageHandler<AvailableShowsPage> onPage) override {
        // Nothing is answered inside the call, so the model stays in its loading state until the
        // test calls the stored handler.
        loads.push_back(std::move(onPage));
    }
    void getShowsFromCollectionByName(const std::string&, Completion<NamedCollectionShows>) override {}
};

// Id, alias and both titles all come from the name, so two calls with one name describe the same
// show. A test that needs two shows with one title has to change the id and alias afterwards.
ShowDTO show(const std::string& name, std::optional<std::string> category) {
    ShowDTO dto;
    dto.id = "id-" + name;
    dto.shortTitle = name;
    dto.sortTitle = name;
    dto.urlAlias = name;
    dto.category = std::move(category);
    return dto;
}

// A page with complete set to false leaves its load open for more pages; true marks the last one,
// after which shows the load did not bring are removed.
AvailableShowsPage page(std::vector<ShowDTO> shows, bool complete) {
    AvailableShowsPage p;
    p.shows = std::move(shows);
    p.isComplete = complete;
    return p;
}

std::vector<std::string> names(const ShowTileList& tiles) {
    std::vector<std::string> out;
    for (const auto& t : tiles)
        out.push_back(t.name);
    return out;
}

using Names = std::vector<std::string>;

TEST(ShowListingTest, FilesByExactCategory) {
    FakeShows service;
    ShowListingViewModel model(service);
    model.loadAllShows();
    service.loads[0](page({show("A", "Current"), show("B", "Upcoming"), show("C", "Classic"),
                           show("D", "classic"), show("E", "Novelas"), show("F", std::nullopt)},
                          true));
    // All six shows are in the full list, whatever their category. "Upcoming" is filed together
    // with "Current", so B joins A there. The match is exact: D with "classic" and F with no
    // category are in none of the narrower lists.
    EXPECT_EQ(names(model.allShowCellModels()), (Names{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(names(model.currentShowCellModels()), (Names{"A", "B"}));
    EXPECT_EQ(names(model.classicShowCellModels()), (Names{"C"}));
    EXPECT_EQ(names(model.novelasCellModels()), (Names{"E"}));
    // Addresses are compared here: the upcoming filter has no list of its own and hands back the
    // full list, although B itself is filed under current.
    EXPECT_EQ(&model.list(ShowFilter::upcoming), &model.allShowCellModels());
    // A show in two lists is one tile.
    EXPECT_EQ(&model.allShowCellModels()[2], &model.classicShowCellModels()[0]);
}

TEST(ShowListingTest, ACategoryChangeRefilesAndShowsGoneLeaveOnTheLastPage) {
    FakeShows service;
    ShowListingViewModel model(service);
    model.loadAllShows();
    service.loads[0](page({show("A", "Current"), show("B", "Current")}, true));
    model.loadAllShows();
    // This page leaves the second load open. A moves from current to classic at once and goes
    // behind B in the full list, since it was delivered later. B has not come in this load yet,
    // but it must stay while more pages may follow.
    service.loads[1](page({show("A", "Classic")}, false));
    EXPECT_EQ(names(model.currentShowCellModels()), (Names{"B"}));
    EXPECT_EQ(names(model.classicShowCellModels()), (Names{"A"}));
    EXPECT_EQ(names(model.allShowCellModels()), (Names{"B", "A"}));
    // An empty last page still closes the load. B was in neither page of it and goes from the full
    // list and from current, while A stays because the first page brought it.
    service.loads[1](page({}, true));
    EXPECT_EQ(names(model.allShowCellModels()), (Names{"A"}));
    EXPECT_TRUE(model.currentShowCellModels().empty());
}

TEST(ShowListingTest, AnEarlierLoadsLatePagesAndFailuresAreDropped) {
    FakeShows service;
    // Held by pointer so that the test can destroy the model while a load is still open and then
    // call that load's handler.
    auto model = std::make_unique<ShowListingViewModel>(service);
    int failures = 0;
    QObject::connect(model.get(), &ShowListingViewModel::modelDidFailToLoad, [&] { ++failures; });
    model->loadAllShows();
    model->loadAllShows();
    // The second loadAllShows replaced the first, so neither a page nor an error from loads[0] may
    // have an effect: no show is listed, no failure is signalled, and the load does not count as
    // finished.
    service.loads[0](page({show("Old", "Current")}, true));
    service.loads[0](AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "shows"));
    EXPECT_TRUE(model->allShowCellModels().empty());
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(model->finishedDataLoad());
    service.loads[1](page({show("New", "Current")}, false));
    EXPECT_EQ(names(model->allShowCellModels()), (Names{"New"}));
    model.reset();
    service.loads[1](page({show("Late", "Current")}, true)); // reaches nothing once the model has gone
}

// Two shows may share a title: each keeps its tile, for each is its own page. The same show
// delivered twice is listed once, in its later place.
TEST(ShowListingTest, ShowsThatShareATitleKeepATileEachAndOneShowKeepsOne) {
    FakeShows service;
    ShowListingViewModel model(service);
    model.loadAllShows();
    // Same title as the classic "Harbour" but another id and alias. Merging by title would lose
    // one of the two pages a viewer can open.
    ShowDTO remake = show("Harbour", "Current");
    remake.id = "id-harbour-2";
    remake.urlAlias = "harbour-2";
    service.loads[0](page({show("Harbour", "Classic"), remake, show("Tide", "Current")}, false));
    // Tide comes a second time, on a later page of the same load. The full list must hold three
    // tiles, not four.
    service.loads[0](page({show("Tide", "Current")}, true));
    std::vector<std::string> aliases;
    for (const ShowTile& tile : model.allShowCellModels())
        aliases.push_back(tile.urlAlias);
    EXPECT_EQ(aliases, (Names{"Harbour", "harbour-2", "Tide"}));
    EXPECT_EQ(names(model.allShowCellModels()), (Names{"Harbour", "Harbour", "Tide"}));
    EXPECT_EQ(names(model.classicShowCellModels()), (Names{"Harbour"}));
    EXPECT_EQ(names(model.currentShowCellModels()), (Names{"Harbour", "Tide"}));
}

TEST(ShowListingTest, FilterSegments) {
    const std::optional<std::vector<QString>> configured = std::vector<QString>{"Current", "Classic", "All"};
    // With a configured list the first entry is the opening filter; without one it is all shows.
    EXPECT_EQ(initialFilter(configured), ShowFilter::current);
    EXPECT_EQ(initialFilter(std::nullopt), ShowFilter::all);
    // Configured names match by exact case, so "current" is not recognised and the filter falls
    // back to all. The trailing space in "Current " below fails in the same way.
    EXPECT_EQ(initialFilter(std::vector<QString>{"current"}), ShowFilter::all);
    EXPECT_EQ(filterForSegment(configured, 1), ShowFilter::classic);
    // A segment past the end, here 7 of 3, gives all shows instead of reading outside the list.
    EXPECT_EQ(filterForSegment(configured, 7), ShowFilter::all);
    EXPECT_EQ(segmentForFilter(configured, ShowFilter::classic), 1);
    // Novelas is not among the configured filters, so the answer is 2, the last segment, which is
    // "All" in this list.
    EXPECT_EQ(segmentForFilter(configured, ShowFilter::novelas), 2);
    EXPECT_FALSE(showFilterFromRaw("Current "));
}

/// Show pages asked for by the prefetch; each waits for the test to answer it.
struct PageFetches {
    // Fetches begun and not yet answered, oldest first, each with the callback that tells the
    // prefetch it has ended.
    std::vector<std::pair<std::string, std::function<void()>>> pending;
    // The whole history of requests in order. It is not shortened when a fetch is answered, so a
    // repeated alias shows up as a second entry.
    std::vector<std::string> asked;
    // The clock the prefetch reads, in the same unit as the refresh age of 600 that source()
    // reports. Tests move it by hand.
    double now = 1000;
    // The callbacks capture this object, so it must stay in place and outlive the prefetch. The
    // tests declare it first for that reason.
    ShowPagePrefetch::Source source() {
        return {[this](const std::string& alias, std::function<void()> done) {
                    asked.push_back(alias);
                    pending.emplace_back(alias, std::move(done));
                },
                [this] { return now; }, [] { return 600; }};
    }
    /// Answers the oldest fetch and lets the next one start.
    void answerOne() {
        // The callback is taken out and its entry erased before it runs, because ending one fetch
        // may start the next, which appends to pending. Calling it in place could leave a
        // reference into moved storage. At least one fetch must be pending.
        auto done = std::move(pending.front().second);
        pending.erase(pending.begin());
        done();
        QCoreApplication::processEvents();
    }
};

/// Listed shows of those aliases, each a tile of its own.
std::vector<SharedShowTile> listed(const Names& aliases) {
    std::vector<SharedShowTile> shows;
    for (const auto& alias : aliases)
        shows.push_back(std::make_shared<const ShowTile>(ShowTile{.urlAlias = alias}));
    return shows;
}

TEST(ShowPagePrefetchTest, AFewAtATimeAndNoShowTwiceWhileFresh) {
    PageFetches fetches;
    ShowPagePrefetch prefetch(fetches.source(), 2);
    prefetch.enqueue(listed({"a", "b", "c", "a", ""}));
    // The limit of 2 lets a and b start at once. Of the rest only c waits: the second a is already
    // under way and the empty alias is passed over.
    EXPECT_EQ(fetches.asked, (Names{"a", "b"}));
    EXPECT_EQ(prefetch.waiting(), 1) << "a name listed twice waits once";
    // b is still being fetched, so this adds d alone. The next two answers free two places, which
    // c and then d take.
    prefetch.enqueue(listed({"b", "d"}));
    fetches.answerOne();
    fetches.answerOne();
    EXPECT_EQ(fetches.asked, (Names{"a", "b", "c", "d"}));
    fetches.answerOne();
    fetches.answerOne();
    // Listed again within the refresh age, nothing is asked; past it, each is asked once more.
    prefetch.enqueue(listed({"a", "b", "c", "d"}));
    EXPECT_EQ(fetches.asked.size(), 4u);
    // The clock goes from 1000 to 1600, so the pages are exactly 600 old. That already counts as
    // past the refresh age, and both are fetched again in the order listed.
    fetches.now += 600;
    prefetch.enqueue(listed({"c", "a"}));
    EXPECT_EQ(fetches.asked, (Names{"a", "b", "c", "d", "c", "a"}));
}

TEST(ShowPagePrefetchTest, TheShowListWarmsPagesOnlyWhileAScreenIsOpen) {
    FakeShows service;
    ShowListingViewModel model(service);
    PageFetches fetches;
    ShowPagePrefetch prefetch(fetches.source(), 1);
    model.setPrefetch(&prefetch);
    // Opening the screen is what starts the load; the test never calls loadAllShows itself. With a
    // prefetch limit of 1, A is fetched and B and C wait.
    auto screen = std::make_unique<ShowsController>(model, std::nullopt, false, ShowsActions{});
    service.loads.back()(page({show("A", "Current"), show("B", "Classic"), show("C", "Shows")}, false));
    EXPECT_EQ(fetches.asked, (Names{"A"}));
    // The list goes: what waits is dropped, the fetch under way ends by itself.
    screen.reset();
    fetches.answerOne();
    // The model goes on taking pages with no screen open, so D is listed, but nothing is fetched
    // for it.
    service.loads.back()(page({show("D", "Current")}, true));
    EXPECT_EQ(fetches.asked, (Names{"A"}));
    // A later visit warms what is listed and not yet fresh.
    ShowsController later(model, std::nullopt, false, ShowsActions{});
    // A was answered before and is still fresh, so the new screen begins with B. C and D follow
    // one by one as the answers below free the single place.
    EXPECT_EQ(fetches.asked, (Names{"A", "B"}));
    fetches.answerOne();
    fetches.answerOne();
    fetches.answerOne();
    EXPECT_EQ(fetches.asked, (Names{"A", "B", "C", "D"}));
}

TEST(ShowsControllerTest, ScreensShareTheModelAndEachKeepsItsOwnState) {
    FakeShows service;
    ShowListingViewModel model(service);
    const std::optional<std::vector<QString>> filters = std::vector<QString>{"Current", "Classic", "All"};
    auto first = std::make_unique<ShowsController>(model, filters, false, ShowsActions{});
    // The last argument is the filter a link asks for. It wins over the first configured filter,
    // so this screen opens on segment 1 while the other one would open on segment 0.
    ShowsController second(model, filters, false, ShowsActions{}, QString("Classic"));
    // The first screen goes while the load runs; the second still hears the answer.
    first.reset();
    service.loads.back()(page({show("A", "Current"), show("C", "Classic")}, true));
    EXPECT_EQ(second.state(), ContentState::Ready);
    EXPECT_EQ(second.selectedSegment(), 1);
    EXPECT_EQ(second.tiles()->count(), 1);
    // Choosing "All" on this screen needs no new answer; the tiles go from the one classic show to
    // both stored shows.
    second.selectSegment(2);
    EXPECT_EQ(second.tiles()->count(), 2);
    // A link names its filter in any letter case.
    ShowsController linked(model, filters, false, ShowsActions{}, QString("current"));
    // The letter case is forgiven for a link's filter, unlike for the configured names, where
    // "current" would not match.
    EXPECT_EQ(linked.selection(), ShowFilter::current);
    EXPECT_EQ(linked.selectedSegment(), 0);
}

// A theme that hides the filter control still lets a link choose the filter; from the menu the
// hidden control leaves every show.
TEST(ShowsControllerTest, ALinksFilterHoldsWhereTheThemeHidesTheFilters) {
    FakeShows service;
    ShowListingViewModel model(service);
    const std::optional<std::vector<QString>> filters = std::vector<QString>{"Current", "Classic", "All"};
    ShowsController linked(model, filters, true, ShowsActions{}, QString("Classic"));
    // No filter is requested here, so with the control hidden the screen must not open on
    // "Current", the first configured one. A viewer could not leave that filter, and C would be
    // out of reach.
    ShowsController menu(model, filters, true, ShowsActions{});
    service.loads.back()(page({show("A", "Current"), show("C", "Classic")}, true));
    EXPECT_TRUE(linked.filtersHidden());
    EXPECT_EQ(linked.selection(), ShowFilter::classic);
    EXPECT_EQ(linked.selectedSegment(), 1);
    EXPECT_EQ(linked.tiles()->count(), 1);
    EXPECT_EQ(menu.selection(), ShowFilter::all);
    EXPECT_EQ(menu.tiles()->count(), 2);
}

TEST(ShowsControllerTest, FailureShowsTheMessageAgainOnALaterVisit) {
    FakeShows service;
    ShowListingViewModel model(service);
    {
        ShowsController first(model, std::nullopt, false, ShowsActions{});
        service.loads.back()(AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "shows"));
        EXPECT_EQ(first.state(), ContentState::Failed);
    }
    // A new controller has no memory of the first, so the failure has to come from the shared
    // model. It is shown without a second request, which is why one load is still the total.
    ShowsController later(model, std::nullopt, false, ShowsActions{});
    EXPECT_EQ(service.loads.size(), 1u) << "the run asks once";
    EXPECT_EQ(later.state(), ContentState::Failed);
}

TEST(ShowsControllerTest, ALinkLearnsOnlyOfTheFirstAnswerAndOnlyWhenTheServerHadNoData) {
    struct Case {
        const char* what;
        std::optional<AppError> firstAnswer; // none: a page of shows
        std::vector<QString> reports;
    };
    const AppError noData = AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "shows");
    const Case cases[] = {
        {"no data", noData, {QStringLiteral("Error ") + QString::fromStdString(noData.description()) + ")"}},
        {"another failure", AllErrorDefinitions::serviceJSONParseError.makeError(std::nullopt, "shows"), {}},
        {"shows came", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        FakeShows service;
        ShowListingViewModel model(service);
        std::vector<QString> reports;
        ShowsActions actions;
        // The action records the text it is given, so the comparison covers both how often the
        // link was told and what it was told.
        actions.linkFailed = [&](const QString& details) { reports.push_back(details); };
        ShowsController controller(model, std::nullopt, false, std::move(actions), QString("Classic"));
        if (c.firstAnswer)
            service.loads.back()(*c.firstAnswer);
        else
            service.loads.back()(page({show("A", "Current")}, false));
        // The link's request ended with the first answer; a later failure is not the link's.
        service.loads.back()(noData);
        // Each round ends with a no-data error as its second answer. In the first case that must
        // not add a second report, and in the other two it must not cause a first one.
        EXPECT_EQ(reports, c.reports) << c.what;
    }
}

/// The shows screen with a tracker standing in for the app's.
using ShowsPageViewTest = testing::TrackerFixture;

TEST_F(ShowsPageViewTest, TheOpeningPageViewNamesTheLinksFilterOrTheFirstConfiguredOne) {
    using Filters = std::optional<std::vector<QString>>;
    struct Case {
        Filters filters;
        std::optional<QString> requested;
        std::vector<QString> pageViews;
    };
    // The configured name is reported as written, even "Bogus", which is no known filter. With a
    // missing or empty list and no link there is no name to report, so no page view is expected.
    const Case cases[] = {
        {std::vector<QString>{"Current", "Classic", "All"},
         std::nullopt,
         {"Page Load:All Shows Page: Current"}},
        {std::vector<QString>{"Bogus", "All"}, std::nullopt, {"Page Load:All Shows Page: Bogus"}},
        {std::nullopt, std::nullopt, {}},
        {std::vector<QString>{}, std::nullopt, {}},
        {std::vector<QString>{"Current", "Classic", "All"},
         QString("Classic"),
         {"Page Load:All Shows Page: Classic"}},
        // Without a list the link lands on the last segment, which is all shows.
        {std::nullopt, QString("Classic"), {"Page Load:All Shows Page: All"}},
    };
    for (const Case& c : cases) {
        FakeShows service;
        ShowListingViewModel model(service);
        // The tracker is shared by all the cases, so the events of the previous round are removed
        // before the controller is built.
        mixpanel->events.clear();
        ShowsActions actions;
        actions.events = &tracker.browse();
        ShowsController controller(model, c.filters, false, std::move(actions), c.requested);
        // No page has been delivered at this point: the page view goes out when the screen opens
        // and does not wait for the list.
        std::vector<QString> pageViews;
        pageViews.reserve(mixpanel->events.size());
        for (const auto& sent : mixpanel->events)
            pageViews.push_back(sent.event);
        EXPECT_EQ(pageViews, c.pageViews) << (c.requested ? c.requested->toStdString() : "menu");
    }
}

TEST(ShowsControllerTest, FailureSaysSoOnlyWhereTheFilterHasNoShows) {
    FakeShows service;
    ShowListingViewModel model(service);
    const std::optional<std::vector<QString>> filters = std::vector<QString>{"Current", "Classic", "All"};
    ShowsController controller(model, filters, false, ShowsActions{});
    service.loads.back()(page({show("A", "Current")}, false));
    EXPECT_EQ(controller.state(), ContentState::Ready);
    // The load breaks off after one page. State is judged for the chosen filter: current holds A
    // and stays Ready, classic is empty and turns to Failed, and going back to current is Ready
    // again.
    service.loads.back()(AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "shows"));
    EXPECT_EQ(controller.state(), ContentState::Ready) << "the stored show stays without a message";
    controller.selectSegment(1);
    EXPECT_EQ(controller.state(), ContentState::Failed) << "no classic came before the failure";
    controller.selectSegment(0);
    EXPECT_EQ(controller.state(), ContentState::Ready);
}

TEST(ShowsControllerTest, LiveTileLeadsAndOpensTheLivePlayer) {
    FakeShows service;
    ShowListingViewModel model(service);
    ShowsActions actions;
    int live = 0;
    QString opened;
    actions.liveTileOffered = [] { return true; };
    actions.liveVideoAvailable = [] { return true; };
    bool locationUsable = true;
    int asked = 0;
    actions.openLive = [&] { ++live; };
    // Reads the variable on each call, so the test can take the location away after the screen has
    // been built.
    actions.locationUsable = [&] { return locationUsable; };
    actions.locationNeeded = [&] { ++asked; };
    actions.openShow = [&](const QString& alias, const QString&) { opened = alias; };
    ShowsController controller(model, std::nullopt, false, std::move(actions));
    service.loads.back()(page({show("A", "Current")}, true));
    EXPECT_TRUE(controller.tiles()->hasLiveTile());
    // The live tile takes row 0 and pushes the shows down by one, so row 1 is the first show. An
    // opening that ignored this shift would pick the wrong show.
    controller.openTile(0);
    controller.openTile(1);
    EXPECT_EQ(live, 1);
    EXPECT_EQ(opened, "A");
    // Without a usable location the tile asks for it instead of playing.
    locationUsable = false;
    // The location is checked again at the tap. The tile is still there, but live stays at 1 and
    // the request for a location is counted instead.
    controller.openTile(0);
    EXPECT_EQ(live, 1);
    EXPECT_EQ(asked, 1);
}

TEST(ShowsControllerTest, LiveTileFollowsAvailability) {
    struct Case {
        const char* name;
        bool available, locationUsable, byIP;
        const char* filter;
        bool tile;
    };
    // With a usable location its own answer decides, and the answer found without one counts just
    // where there is no location. In the third case that second answer is yes, yet no tile
    // appears. The classic filter has no live tile even when the station is available.
    const Case cases[] = {
        {"the station here carries it", true, true, false, "All", true},
        {"no location, the station found without one does", false, false, true, "All", true},
        {"the location decides over the other station", false, true, true, "All", false},
        {"nowhere", false, false, false, "All", false},
        {"never among the classics", true, true, false, "Classic", false},
    };
    for (const auto& c : cases) {
        FakeShows service;
        ShowListingViewModel model(service);
        ShowsActions actions;
        std::function<void(bool)> byIP;
        actions.liveTileOffered = [] { return true; };
        actions.liveVideoAvailable = [&] { return c.available; };
        actions.locationUsable = [&] { return c.locationUsable; };
        // Keeps the callback so that the answer can come after the shows, as a slow lookup would.
        actions.checkAvailabilityWithoutLocation = [&](std::function<void(bool)> done) { byIP = done; };
        const std::optional<std::vector<QString>> filters = std::vector<QString>{"All", "Classic"};
        ShowsController controller(model, filters, false, std::move(actions), QString(c.filter));
        // The show is a classic so that it is listed under both filters in the table, which makes
        // the count 1 without the live tile and 2 with it.
        service.loads.back()(page({show("A", "Classic")}, true));
        // The lookup must be requested in each case, even with a usable location. Stopping here
        // also avoids calling an empty function, which would throw.
        ASSERT_TRUE(byIP);
        byIP(c.byIP);
        EXPECT_EQ(controller.tiles()->hasLiveTile(), c.tile) << c.name;
        EXPECT_EQ(controller.tiles()->count(), c.tile ? 2 : 1) << c.name;
    }
}

TEST(ShowsControllerTest, AvailabilityNewsAddsTheLiveTileInPlace) {
    FakeShows service;
    ShowListingViewModel model(service);
    bool available = false;
    ShowsActions actions;
    actions.liveTileOffered = [] { return true; };
    actions.liveVideoAvailable = [&] { return available; };
    actions.locationUsable = [] { return true; };
    ShowsController controller(model, std::nullopt, false, std::move(actions));
    service.loads.back()(page({show("A", "Current"), show("B", "Current")}, true));
    EXPECT_FALSE(controller.tiles()->hasLiveTile());
    available = true;
    // The notice makes the controller ask for availability again. The tile joins the two shows
    // already listed, giving 3, with no further page from the service.
    controller.didUpdateLiveAvailability();
    EXPECT_TRUE(controller.tiles()->hasLiveTile());
    EXPECT_EQ(controller.tiles()->count(), 3);
}

} // namespace
} // namespace ostrel
