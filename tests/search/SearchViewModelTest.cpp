/*
 * Drives the search view model, and the screen controller over it, against searches that wait in a
 * queue until a test answers them, so a test picks the order, the total and the outcome of the
 * answers. A request made through the model's sources joins the queue; answering it runs its
 * completion and then the event loop, after which tiles, state and signal counts are checked. The
 * controller tests use that same model and queue, so a screen can go and another be made while the
 * model lives on. Featured shows are answered on the spot and do not queue.
 */
#include "screens/search/SearchViewModel.h"
#include "screens/search/SearchController.h"

#include "foundation/ErrorDefinitions.h"
#include "support/Wait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <deque>

namespace ostrel {
namespace {

// The fields differ on purpose: "harbour-0" gets the id "id-harbour-0" and the short title "Title
// harbour-0". A test expecting plain "harbour-0" therefore fails if either of those is used
// instead.
ShowQo showNamed(const std::string& name) {
    ShowQo show;
    show.id = "id-" + name;
    show.seriesName = name;
    show.sortTitle = name;
    show.shortTitle = "Title " + name;
    return show;
}

/// A page of `perPage` shows of a result set of `total`, as the index would answer it.
ShowSearchPage pageOf(const PageServiceRequest& request, std::uint64_t total, const std::string& prefix) {
    ShowSearchPage page;
    // The last value is the size of the whole result set, not of this page: at offset 40 with 45
    // hits the page holds 5 shows and still says 45.
    page.page = {request.page().offset, request.page().limit, total};
    // Shows are numbered by their place in the whole set, so tiles of different pages never share
    // a name. With 45 hits the page at 40 runs from 40 to 44; with 40 hits it is empty.
    for (std::uint64_t i = request.page().offset;
         i < std::min(total, request.page().offset + request.page().limit); ++i)
        page.value.push_back(showNamed(prefix + std::to_string(i)));
    // The page gets its own copy of the request, because the queue entry it came from is erased
    // before the page is delivered.
    page.originalRequest = std::make_shared<PageServiceRequest>(request);
    return page;
}

/// Search requests held until the test answers them, in any order.
struct PendingSearches {
    struct Request {
        PageServiceRequest request;
        std::string text;
        Completion<ShowSearchPage> done;
    };
    // Oldest first. Answering one shifts the later ones down, so an index is good only until the
    // next answer.
    std::deque<Request> pending;
    std::vector<std::string> featuredAsked;
    // Handed out as it stands at the moment of asking; a test that wants other shows changes it
    // before building or reloading a model.
    std::vector<ShowQo> featured{showNamed("popular-1"), showNamed("popular-2")};

    // The functions point back at this object, so it must stay where it is and outlive every model
    // built on them. Calling this again gives a second model the same queue.
    SearchSources sources() {
        SearchSources s;
        s.search = [this](const PageServiceRequest& r, const std::string& text,
                          Completion<ShowSearchPage> done) {
            pending.push_back({r, text, std::move(done)});
        };
        // Answers inside the call itself, so the featured shows are there as soon as the load
        // returns, with no event loop turn.
        s.loadCollection = [this](const std::string& name, Completion<std::vector<ShowQo>> done) {
            featuredAsked.push_back(name);
            done(featured);
        };
        return s;
    }
    /// Answers the request at `index` (0 the oldest still pending) and lets the answer arrive.
    void answer(std::size_t index, Result<ShowSearchPage> result) {
        // Taken out of the queue before its completion runs: if that starts another search, the
        // new entry joins a queue that no longer holds the answered one.
        auto request = std::move(pending.at(index));
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
        request.done(std::move(result));
        // Runs whatever the completion posted to the event loop, so the caller can check the model
        // on its next line.
        QCoreApplication::processEvents();
    }
    void answerWithTotal(std::size_t index, std::uint64_t total) {
        // The reference is read only to build the page, which happens before the call below erases
        // the entry. The prefix makes the first hit for "harbour" read "harbour-0".
        const auto& r = pending.at(index);
        answer(index, pageOf(r.request, total, r.text + "-"));
    }
};

AppError failure() {
    return AllErrorDefinitions::algoliaServiceError.makeError("Error searching an index");
}

class SearchViewModelTest : public ::testing::Test {
protected:
    // Must be declared before the model, whose construction already calls into it; it is also
    // destroyed after the model.
    PendingSearches searches;
    SearchViewModel model{searches.sources()};
    // Both counters start once the model is built, so signals sent during its construction are not
    // counted.
    int finished = 0;
    int cleared = 0;
    void SetUp() override {
        QObject::connect(&model, &SearchViewModel::didFinishLoadingResults, [this] { ++finished; });
        QObject::connect(&model, &SearchViewModel::didClearSearchResults, [this] { ++cleared; });
    }
};

TEST_F(SearchViewModelTest, PagesTwentyAtATimeUntilTheLastPage) {
    // 45 hits: pages at 0, 20 and 40; 40 hits: one more, empty page ends it.
    for (const std::uint64_t total : {45u, 40u}) {
        // The second round uses the same model, so its first page must also replace the old tiles:
        // the count has to end at 40, not 85.
        model.loadFirstPage(QStringLiteral("harbour"));
        std::vector<std::uint64_t> offsets;
        while (!searches.pending.empty()) {
            offsets.push_back(searches.pending.front().request.page().offset);
            EXPECT_EQ(searches.pending.front().request.page().limit, 20u);
            searches.answerWithTotal(0, total);
            model.loadNextPageIfNeeded();
            model.loadNextPageIfNeeded(); // nothing more while one runs
            ASSERT_LE(searches.pending.size(), 1u);
        }
        EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 20, 40})) << total;
        EXPECT_EQ(model.showModels().size(), total);
        EXPECT_EQ(model.loadingState(), ServerLoadState::completed);
        // Once completed, reaching the end of the list again must ask for nothing.
        model.loadNextPageIfNeeded();
        EXPECT_TRUE(searches.pending.empty());
    }
}

TEST_F(SearchViewModelTest, OnlyTheLatestRequestIsHeard) {
    // "a", "ab", "a": the first "a" answering last must not add its page to the second's.
    model.loadFirstPage(QStringLiteral("a"));
    model.loadFirstPage(QStringLiteral("ab"));
    model.loadFirstPage(QStringLiteral("a"));
    ASSERT_EQ(searches.pending.size(), 3u);
    // Index 2 is the newest request. The two left are then the first "a" at 0 and "ab" at 1, and
    // "ab" moves to 0 once that "a" is answered.
    searches.answerWithTotal(2, 30);
    EXPECT_EQ(model.showModels().size(), 20u);
    // Stopped means idle with more to fetch, here 20 tiles of 30, while completed ends paging.
    EXPECT_EQ(model.loadingState(), ServerLoadState::stopped);
    const int heard = finished;
    searches.answerWithTotal(0, 30);
    searches.answer(0, failure()); // the older "ab" failing ends nothing
    EXPECT_EQ(model.showModels().size(), 20u);
    EXPECT_EQ(model.loadingState(), ServerLoadState::stopped);
    EXPECT_EQ(finished, heard);
    // The late answers must not have ended paging either: the second page can still be asked for.
    model.loadNextPageIfNeeded();
    EXPECT_EQ(searches.pending.size(), 1u);
}

TEST_F(SearchViewModelTest, AFailureEndsPagingAndKeepsTheTiles) {
    model.loadFirstPage(QStringLiteral("harbour"));
    searches.answerWithTotal(0, 45);
    model.loadNextPageIfNeeded();
    searches.answer(0, failure());
    EXPECT_EQ(model.loadingState(), ServerLoadState::completed);
    EXPECT_EQ(model.showModels().size(), 20u);
    // One for the page that came and one for the one that failed; a failure is announced as
    // finished too.
    EXPECT_EQ(finished, 2);
    // A failed first page looks like no results.
    model.loadFirstPage(QStringLiteral("zzz"));
    searches.answer(0, failure());
    EXPECT_TRUE(model.shouldShowNoResults());
}

TEST_F(SearchViewModelTest, ClearingOrAnEmptyTextCompletesAtOnceAndDropsTheAnswer) {
    for (const bool viaClear : {true, false}) {
        model.loadFirstPage(QStringLiteral("harb"));
        ASSERT_TRUE(model.isLoading());
        // Taken before the clearing, so the check further down covers both the clearing and the
        // late answer: neither may announce a finish.
        const int heard = finished;
        if (viaClear)
            model.clear();
        else
            model.loadFirstPage(QString());
        EXPECT_EQ(model.loadingState(), ServerLoadState::completed);
        // Completed without tiles is also how a failed search ends, so those two facts alone
        // cannot decide whether the label shows.
        EXPECT_FALSE(model.shouldShowNoResults());
        // Clearing leaves the request in the queue; its five shows arrive afterwards and must be
        // ignored.
        searches.answerWithTotal(0, 5);
        EXPECT_TRUE(model.showModels().empty());
        EXPECT_EQ(finished, heard);
        EXPECT_TRUE(searches.pending.empty());
    }
}

TEST_F(SearchViewModelTest, AssigningTheQueryAlwaysClears) {
    model.setQuery(QStringLiteral("x"));
    // The same text again still counts, so setting the query must not return early when the value
    // is unchanged.
    model.setQuery(QStringLiteral("x"));
    EXPECT_EQ(cleared, 2);
}

TEST_F(SearchViewModelTest, FeaturedCollectionFollowsTheTweakAndSkipsShowsWithoutNames) {
    // The fixture's own model asked for this at construction, which makes it entry 0 of the list;
    // the second model adds entries 1 and 2.
    EXPECT_EQ(searches.featuredAsked, (std::vector<std::string>{"default-search-show-collection"}));
    ShowQo nameless = showNamed("x");
    // Only the series name is emptied: an id and the other titles are not enough to keep a show.
    nameless.seriesName.clear();
    searches.featured.push_back(nameless);
    // Present but empty, which is not the same as absent. Entry 1 below shows that an empty name
    // still falls back to the default collection.
    std::optional<QString> tweak = QString();
    auto sources = searches.sources();
    // Captured by reference, so the value set after construction is what the next load reads.
    sources.featuredCollectionName = [&tweak] { return tweak; };
    SearchViewModel tweaked(sources);
    tweak = QStringLiteral("winter-picks");
    tweaked.loadFeatured();
    EXPECT_EQ(searches.featuredAsked.back(), "winter-picks");
    EXPECT_EQ(searches.featuredAsked.at(1), "default-search-show-collection");
    // Three shows were delivered twice. Two remain, so the nameless one is dropped and the second
    // load replaces the first.
    EXPECT_EQ(tweaked.featuredShowModels().size(), 2u);
}

/// The screen over the view model, with what it reported.
class SearchControllerTest : public SearchViewModelTest {
protected:
    // Shared by all screens of a test in the order of reporting, so a test clears it between
    // visits.
    std::vector<std::string> events;
    std::vector<QString> opened;
    // Each call makes a new screen over the same model, which is how a second visit finds what the
    // first one searched. The actions write into the fixture, so it has to outlive the screen.
    std::unique_ptr<SearchController> makeScreen() {
        SearchActions actions;
        actions.openShow = [this](const QString& alias) { opened.push_back(alias); };
        actions.analytics.pageView = [this] { events.push_back("view"); };
        actions.analytics.search = [this](const std::optional<QString>& term) {
            // A search reported without a term is written as "-", which keeps it apart from one
            // with an empty term.
            events.push_back("search:" + term.value_or(QStringLiteral("-")).toStdString());
        };
        actions.analytics.selectResult = [this](const QString& term, int results, int page,
                                                const QString& title, const QString& guid, int index) {
            events.push_back("select:" + term.toStdString() + "," + std::to_string(results) + "," +
                             std::to_string(page) + "," + title.toStdString() + "," + guid.toStdString() +
                             "," + std::to_string(index));
        };
        actions.analytics.browse = [this](const QString& term, int results, int page) {
            events.push_back("browse:" + term.toStdString() + "," + std::to_string(results) + "," +
                             std::to_string(page));
        };
        return std::make_unique<SearchController>(model, std::move(actions));
    }
};

TEST_F(SearchControllerTest, HeaderAndEmptyLabelFollowTheResults) {
    auto screen = makeScreen();
    EXPECT_FALSE(screen->headerShown());
    screen->textEdited(QStringLiteral("har"));
    EXPECT_EQ(screen->state(), ContentState::Loading);
    EXPECT_FALSE(screen->headerShown());
    searches.answerWithTotal(0, 1);
    EXPECT_EQ(screen->headerText(), QStringLiteral("We found 1 related result"));
    EXPECT_EQ(screen->state(), ContentState::Ready);
    screen->textEdited(QStringLiteral("harx"));
    // No hits: the same list now serves the two featured shows, and the header text changes with
    // it.
    searches.answerWithTotal(0, 0);
    EXPECT_EQ(screen->state(), ContentState::Empty);
    EXPECT_TRUE(screen->featuredShown());
    EXPECT_EQ(screen->emptyResultsText(),
              QStringLiteral("Sorry, there are no results for... \u201Charx\u201D"));
    EXPECT_EQ(screen->headerText(), QStringLiteral("You might like these popular shows"));
    EXPECT_EQ(screen->results()->count(), 2); // the featured shows
    // The index counts within the list on display, here the featured one, so 1 is "popular-2"; it
    // is opened by that name and not by its id.
    screen->openResult(1);
    EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("popular-2")}));
    screen->textEdited(QStringLiteral("har"));
    searches.answerWithTotal(0, 3);
    EXPECT_EQ(screen->headerText(), QStringLiteral("We found 3 related results"));
    EXPECT_EQ(screen->results()->count(), 3);
}

TEST_F(SearchControllerTest, AFailedFirstPageShowsTheEmptyLabelAndTheFeaturedShowsNotAFailure) {
    auto screen = makeScreen();
    screen->textEdited(QStringLiteral("harbour"));
    searches.answer(0, failure());
    EXPECT_EQ(screen->state(), ContentState::Empty);
    EXPECT_TRUE(screen->featuredShown());
    EXPECT_EQ(screen->results()->count(), 2);
    screen->textEdited(QStringLiteral("harbou"));
    EXPECT_EQ(screen->state(), ContentState::Loading) << "a new text takes the label away";
}

TEST_F(SearchControllerTest, AScreenThatComesBackWhileItsFirstPageIsOnItsWayTurnsNoSpinner) {
    {
        // The inner block destroys the first screen while its request is still pending; the model
        // keeps waiting for it.
        auto screen = makeScreen();
        screen->textEdited(QStringLiteral("harbour"));
    }
    auto screen = makeScreen();
    EXPECT_EQ(screen->appear(), QString());
    EXPECT_EQ(screen->state(), ContentState::Ready);
    searches.answerWithTotal(0, 3);
    EXPECT_EQ(screen->results()->count(), 3);
}

TEST_F(SearchControllerTest, ReportsViewsSearchesAChosenResultOrABrowse) {
    {
        auto screen = makeScreen();
        screen->textEdited(QStringLiteral("harbour"));
        searches.answerWithTotal(0, 25);
        screen->openResult(0);
    }
    // Results and page are those at the moment of choosing: 20 tiles loaded of 25, on page 0.
    // Having chosen one, the visit reports no browse.
    EXPECT_EQ(events, (std::vector<std::string>{"view", "search:-", "search:harbour",
                                                "select:harbour,20,0,harbour-0,harbour-0,0"}));
    events.clear();
    {
        auto screen = makeScreen();
        EXPECT_EQ(screen->appear(), QStringLiteral("harbour"));
        screen->loadMore();
        searches.answerWithTotal(0, 25);
    }
    // The browse carries 25 results and page 1, so it is reported after the second page added its
    // 5 tiles to the first 20; pages count from 0.
    EXPECT_EQ(events, (std::vector<std::string>{"view", "search:-", "search:harbour", "search:harbour",
                                                "browse:harbour,25,1"}));
    events.clear();
    { auto screen = makeScreen(); } // no search: no browse
    EXPECT_EQ(events, (std::vector<std::string>{"view", "search:-"}));
}

TEST_F(SearchControllerTest, KeepsWhatWasTypedButNotSearchedForTheNextVisit) {
    {
        auto screen = makeScreen();
        screen->textEdited(QStringLiteral("harbour"));
        searches.answerWithTotal(0, 2);
        screen->disappear(QStringLiteral("harbour")); // the query itself is not kept twice
        EXPECT_FALSE(model.unqueriedText());
        // Differs from the searched "harbour", so it is kept in the model and outlives this
        // screen.
        screen->disappear(QStringLiteral("harb"));
    }
    auto screen = makeScreen();
    EXPECT_EQ(screen->appear(), QStringLiteral("harb"));
    screen->clear();
    EXPECT_EQ(screen->results()->count(), 0);
    // Ready and not Empty: an emptied search must not bring up the label for no results.
    EXPECT_EQ(screen->state(), ContentState::Ready);
}

} // namespace
} // namespace ostrel
