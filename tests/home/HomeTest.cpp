/*
 * Drives the home screen's model and controller with a fake page source that holds each request
 * until the test answers it. A load asks for a named page; its answer fills rows and slides and
 * sets off the request for the viewer's shelves, which go in front. Tests pick the stored
 * completions by index, so they can answer late, out of order, after a change of viewer or after
 * the model is destroyed. The second fixture adds recorders for alerts, errors, plays and
 * analytics, and checks what a tap opens, says and counts.
 */
#include "../analytics/TrackerFixture.h"

#include "screens/home/HomeController.h"

#include "foundation/ErrorDefinitions.h"
#include "support/CollectionRecords.h"
#include "ui/text/Strings.h"
#include "ui/tiles/ContentItems.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

/// The page a source delivers for a collection of collections, so that cases read as documents.
HomePage homePage(const CollectionOfCollections& document) {
    // Shelves keep the document's order. Show and video ids are looked up with at(), which throws
    // std::out_of_range for an id the document does not define, so a case must define each one it
    // lists.
    HomePage page;
    for (const auto& child : document.children) {
        HomeShelf shelf{child.name, QString::fromStdString(child.displayTitle.value_or(""))};
        const auto ids = memberIds(child);
        if (child.elementType == "shows") {
            shelf.showsShows = true;
            for (const auto& id : ids)
                if (auto tile = makeShowTile(showFields(document.shows.at(id), document.images)))
                    shelf.shows.push_back(*tile);
        } else if (child.elementType == "videos") {
            for (const auto& id : ids)
                shelf.videos.push_back(videoItem(document.videos.at(id), document.images, document.shows));
        } else {
            // Only a slides child with "dynamic" in its name feeds the carousel, and a second one
            // would replace the first. The branch skips the push below, so neither slides nor any
            // type other than shows and videos makes a row.
            if (child.elementType == "slides" && child.name.find("dynamic") != std::string::npos)
                page.slides =
                    homeSlides(ids, document.slides, document.iosSlides, document.images, document.shows);
            continue;
        }
        page.shelves.push_back(std::move(shelf));
    }
    return page;
}

class FakeCollections : public HomePageSource {
public:
    // Completions in request order, at the same index as names: loads[1] answers names[1]. Nothing
    // is answered until the test calls one, and entries stay after use, so indexes do not shift.
    std::vector<Completion<CollectionOfCollections>> loads;
    std::vector<std::string> names;
    /// The viewer's shelves asked for, by user id; each answered by the test.
    std::vector<std::pair<std::optional<std::string>, std::function<void(std::vector<HomeShelf>)>>>
        viewerLoads;
    void loadViewerShelves(const std::optional<std::string>& userId,
                           std::function<void(std::vector<HomeShelf>)> done) override {
        viewerLoads.emplace_back(userId, std::move(done));
    }
    void loadPage(const std::string& name, Completion<HomePage> done) override {
        names.push_back(name);
        loads.push_back([done](Result<CollectionOfCollections> document) {
            if (!document)
                done(document.error());
            else
                done(homePage(*document));
        });
    }
};

// A lookup by permalink answers inside the call, with a fixed guid and no title, unless deferred
// is set; then it waits in pending. The other overrides drop their completion, so a caller that
// depends on one gets no answer.
class FakeVideos : public VideoService {
public:
    std::vector<std::string> permalinks;
    /// Answers wait here when set, for the test to deliver.
    bool deferred = false;
    std::vector<std::pair<std::string, Completion<VideoWithIncludes>>> pending;
    void getVideoByGuid(const std::string&, Completion<VideoWithIncludes>) override {}
    void getVideoByPermalink(const std::string& permalink, Completion<VideoWithIncludes> done) override {
        permalinks.push_back(permalink);
        if (deferred) {
            pending.emplace_back(permalink, std::move(done));
            return;
        }
        VideoWithIncludes video;
        video.video.guid = "guid-from-link";
        done(std::move(video));
    }
    void getVideos(const std::string&, std::optional<int>, bool, bool, int, Completion<VideoPage>) override {}
    void getVideoAfterDate(const std::string&, const QDateTime&, Completion<VideoWithIncludes>) override {}
    void getVideosFromShows(const std::vector<ShowDTO>&, int, bool, Completion<VideosWithIncludes>) override {
    }
    void getVideosFromWatches(const std::vector<WatchDTO>&, Completion<VideosWithIncludes>) override {}
    void getVideosFromSearchQuery(const std::string&, bool, int, Completion<VideoSearchPage>) override {}
};

/// A shelf of home's page, titled by its name.
CollectionDTO child(const std::string& name, const std::string& type, std::vector<std::string> members) {
    return testing::collectionOf(name, type, members, name);
}

// Defines shows s1 and s2, video v1 and slides slide1 and slide2 whatever the children are; the
// children only pick among them. A test that lists other ids adds their records to the result
// before it answers a load.
CollectionOfCollections page(std::vector<CollectionDTO> children) {
    CollectionOfCollections p;
    p.children = std::move(children);
    for (const char* id : {"s1", "s2"}) {
        ShowDTO show;
        show.id = id;
        show.shortTitle = id;
        show.sortTitle = id;
        show.urlAlias = std::string("alias-") + id;
        p.shows[id] = show;
    }
    VideoDTO video;
    video.id = "v1";
    video.guid = "guid-1";
    video.title = "Pilot";
    p.videos["v1"] = video;
    for (const char* id : {"slide1", "slide2"}) {
        SlideDTO slide;
        slide.id = id;
        slide.headline = "Headline";
        // Gives the optional a value here, because the lines after the loop write through it with
        // ->, which is undefined on an empty optional.
        slide.callToAction = SlideDTO::CallToAction{};
        p.slides[id] = slide;
    }
    // slide1 claims to lead outside the app but carries a javascript: link, so opening it must be
    // refused. slide2 is a video slide, and its link is what gets looked up by permalink.
    p.slides["slide1"].callToAction->destinationType = "_external";
    p.slides["slide1"].callToAction->ctaLink = "javascript:alert(1)";
    p.slides["slide2"].callToAction->destinationType = "file:mpx_video_1";
    p.slides["slide2"].callToAction->ctaLink = "https://www.ostrel.example/video/1";
    return p;
}

std::vector<std::string> rowKeys(HomeRowListModel* rows) {
    std::vector<std::string> out;
    for (auto* row : rows->rows())
        out.push_back(row->key());
    return out;
}

class HomeTest : public ::testing::Test {
protected:
    // The user id and the provider state are closures over the fixture, not values, so a test that
    // changes userId or providerSignedIn later changes what the model reads next. The list is
    // positional: its order must follow the members of Sources.
    HomeViewModel::Sources sources() {
        return {collections,
                videos,
                [] { return QStringLiteral("home-page"); },
                [this] { return userId; },
                nullptr,
                [this] { return providerSignedIn; }};
    }
    /// Sources whose experiments answer when the test calls `joins`, trying `alternate`.
    HomeViewModel::Sources joiningSources() {
        auto joining = sources();
        // Read through a closure, so a test can set alternate between a load and its answer in
        // joins, and so act out an experiment that picks another page.
        joining.alternatePageName = [this] { return alternate; };
        joining.joinExperiments = [this](std::function<void()> done) { joins.push_back(std::move(done)); };
        return joining;
    }
    FakeCollections collections;
    FakeVideos videos;
    std::optional<std::string> userId;
    bool providerSignedIn = false;
    std::optional<QString> alternate;
    std::vector<std::function<void()>> joins;
};

TEST_F(HomeTest, EachLoadReplacesTheRowsAndAFailureKeepsThem) {
    HomeViewModel model(sources());
    model.load(std::nullopt);
    collections.loads[0](page({child("dynamic-carousel", "slides", {"slide1", "slide2"}),
                               child("featured", "shows", {"s1", "s2"}),
                               child("just-added", "videos", {"v1"}), child("images", "images", {})}));
    EXPECT_EQ(rowKeys(model.rows()), (std::vector<std::string>{"featured", "just-added"}));
    EXPECT_EQ(model.slides()->count(), 2);
    model.load(std::nullopt);
    collections.loads[1](page({child("just-added", "videos", {"v1"}), child("featured", "shows", {"s1"})}));
    EXPECT_EQ(rowKeys(model.rows()), (std::vector<std::string>{"just-added", "featured"}));
    // A page without a carousel empties the slides: what an answer lacks is removed, not kept from
    // the load before.
    EXPECT_EQ(model.slides()->count(), 0);
    model.load(std::nullopt);
    collections.loads[2](AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "home"));
    EXPECT_EQ(rowKeys(model.rows()), (std::vector<std::string>{"just-added", "featured"}));
    EXPECT_TRUE(model.lastLoadFailed());
}

TEST_F(HomeTest, TheViewersShelvesLeadAndFollowEveryLoadForTheirOwnViewer) {
    userId = "viewer";
    HomeViewModel model(sources());
    model.load(userId);
    collections.loads[0](page({child("featured", "shows", {"s1"})}));
    // The viewer's shelves are asked for when the page's answer has come, not when the load
    // starts, so this entry exists only from here on.
    ASSERT_EQ(collections.viewerLoads.size(), 1u);
    EXPECT_EQ(collections.viewerLoads[0].first, userId);
    VideoItem watched;
    watched.guid = "guid-1";
    ShowTile favourite;
    favourite.name = "s2";
    // Each entry gives name, title, whether it holds shows, then videos, then shows. The shelves
    // arrive when featured is already in place and still go in front of it.
    collections.viewerLoads[0].second(
        {{kContinueWatchingShelf, QStringLiteral("Continue Watching"), false, {watched}},
         {kFavoritesShelf, QStringLiteral("Favorites"), true, {}, {favourite}}});
    EXPECT_EQ(rowKeys(model.rows()),
              (std::vector<std::string>{"continue-watching", "favorites", "featured"}));

    // A failed page still brings the viewer's shelves up to date; an empty one leaves.
    model.load(userId);
    collections.loads[1](AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "home"));
    ASSERT_EQ(collections.viewerLoads.size(), 2u);
    collections.viewerLoads[1].second(
        {{kFavoritesShelf, QStringLiteral("Favorites"), true, {}, {favourite}}});
    EXPECT_EQ(rowKeys(model.rows()), (std::vector<std::string>{"favorites", "featured"}));

    // Shelves gathered for the previous viewer, or by an older reload, are dropped.
    model.reloadUserCollections(userId);
    // These two reloads make viewerLoads 2 and 3, after one from each load above. The newer, 3,
    // answers first with no shelves and clears favorites; 2 then arrives with a shelf and must be
    // ignored, or continue-watching would come back.
    model.reloadUserCollections(userId);
    collections.viewerLoads[3].second({});
    collections.viewerLoads[2].second(
        {{kContinueWatchingShelf, QStringLiteral("Continue Watching"), false, {watched}}});
    EXPECT_EQ(rowKeys(model.rows()), (std::vector<std::string>{"featured"}));
    model.reloadUserCollections(userId);
    // Request 4 was made for "viewer", but by the time of its answer the source gives "someone
    // else". The model has to compare the two when the answer comes, or one person's favorites
    // would show for another.
    userId = "someone else";
    collections.viewerLoads[4].second(
        {{kFavoritesShelf, QStringLiteral("Favorites"), true, {}, {favourite}}});
    EXPECT_EQ(rowKeys(model.rows()), (std::vector<std::string>{"featured"}));
}

TEST_F(HomeTest, TheStoredPageShowsAtOnceAndTheJoinedExperimentsChooseTheName) {
    HomeViewModel model(joiningSources());
    model.load(std::nullopt);
    // The page is asked for before the experiments answer.
    ASSERT_EQ(collections.names, (std::vector<std::string>{"home-page"}));
    collections.loads[0](page({child("featured", "shows", {"s1"})}));
    EXPECT_EQ(rowKeys(model.rows()), (std::vector<std::string>{"featured"}));
    // No alternate is set, so the name stays home-page, the page already shown stands and no
    // second request goes out.
    joins[0]();
    EXPECT_EQ(collections.names.size(), 1u) << "the same name is not asked for twice";

    // A name tried by the answer is asked for then; the first request's late answer is dropped.
    model.load(std::nullopt);
    alternate = QStringLiteral("home-page-b");
    // The second load has already asked for home-page as request 1; this answer names home-page-b,
    // so request 2 goes out and replaces it. The model stays loading until request 2 answers, and
    // request 1, answered after it, must not put featured back.
    joins[1]();
    EXPECT_EQ(collections.names, (std::vector<std::string>{"home-page", "home-page", "home-page-b"}));
    EXPECT_TRUE(model.isLoading());
    collections.loads[2](page({child("tried", "shows", {"s1"})}));
    collections.loads[1](page({child("featured", "shows", {"s1"})}));
    EXPECT_EQ(rowKeys(model.rows()), (std::vector<std::string>{"tried"}));
    EXPECT_FALSE(model.isLoading());

    // An answer for a load that a newer one replaced changes nothing.
    model.load(std::nullopt);
    // This load and the one before bring the names to five, both asking for home-page-b while
    // alternate is still set. joins[2] belongs to the first of them. With alternate then empty, an
    // accepted answer would ask for home-page as a sixth name, so the count of five shows that it
    // was dropped.
    model.load(std::nullopt);
    alternate.reset();
    joins[2]();
    EXPECT_EQ(collections.names.size(), 5u);
    EXPECT_EQ(collections.names.back(), "home-page-b");
}

TEST_F(HomeTest, AnswersThatArriveAfterTheModelHasGoneReachNothing) {
    videos.deferred = true;
    // Held by pointer so that it can be destroyed while four kinds of answer are outstanding:
    // experiments, page, viewer's shelves and video title.
    auto model = std::make_unique<HomeViewModel>(joiningSources());
    model->load(std::nullopt);
    // slide2 is a video slide, so taking in the page starts a title lookup, which stays pending;
    // the page's answer also asks for the viewer's shelves. The second load then leaves joins[1]
    // and loads[1] open.
    collections.loads[0](
        page({child("dynamic-carousel", "slides", {"slide2"}), child("featured", "shows", {"s1"})}));
    ASSERT_EQ(videos.pending.size(), 1u);
    ASSERT_EQ(collections.viewerLoads.size(), 1u);
    model->load(std::nullopt);
    model.reset();

    alternate = QStringLiteral("home-page-b");
    // Each completion called from here on outlives the model that gave it. It has to notice that
    // before touching a member, or it would use freed memory. With alternate set, a live model
    // would ask for a third page here.
    joins[1]();
    collections.loads[1](page({child("featured", "shows", {"s1"})}));
    collections.viewerLoads[0].second({{kFavoritesShelf, QStringLiteral("Favorites"), true}});
    VideoWithIncludes video;
    video.video.title = "Pilot";
    videos.pending[0].second(video);
    EXPECT_EQ(collections.names.size(), 2u) << "the experiments' answer asks for no page";
    EXPECT_EQ(collections.viewerLoads.size(), 1u) << "the page's answer reads no viewer's shelves";
}

TEST_F(HomeTest, ShowRowsAloneCountAsResults) {
    HomeViewModel model(sources());
    model.load(std::nullopt);
    collections.loads[0](page({child("featured", "shows", {"s1"})}));
    EXPECT_TRUE(model.hasResults());
    EXPECT_TRUE(model.rows()->rows()[0]->showsShows());
}

TEST_F(HomeTest, AnAnswerForAnotherViewerOrAnOlderLoadIsDropped) {
    HomeViewModel model(sources());
    model.load(std::nullopt);
    userId = "someone";
    // The load was made for no viewer, but someone has signed in since, so the page is dropped and
    // no row appears. What counts is the user id at the time of the answer.
    collections.loads[0](page({child("featured", "shows", {"s1"})}));
    EXPECT_EQ(model.rows()->count(), 0);
    model.load(userId);
    model.load(userId);
    collections.loads[1](page({child("older", "shows", {"s1"})}));
    collections.loads[2](page({child("newer", "shows", {"s1"})}));
    EXPECT_EQ(rowKeys(model.rows()), (std::vector<std::string>{"newer"}));
}

TEST_F(HomeTest, SlidesLeadOnlyWhereTheyMay) {
    HomeViewModel model(sources());
    HomeActions actions;
    std::vector<QString> alerts;
    std::vector<std::string> played;
    std::vector<QUrl> opened;
    // The callbacks write to locals by reference. The struct is moved into the controller below,
    // yet the test still reads the same vectors, so these must be declared before the controller
    // and outlive it.
    actions.alert = [&](const QString& message) { alerts.push_back(message); };
    actions.play = [&](const std::string& guid, const analytics::ContentOrigin&) { played.push_back(guid); };
    actions.openUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    HomeController controller(model, videos, std::move(actions));
    controller.reload();
    collections.loads[0](page({child("dynamic-carousel", "slides", {"slide1", "slide2"})}));
    controller.openSlide(0);
    EXPECT_TRUE(opened.empty()) << "only web addresses leave the app";
    EXPECT_EQ(alerts.size(), 1u);
    controller.openSlide(1);
    EXPECT_EQ(played, (std::vector<std::string>{"guid-from-link"}));
    EXPECT_EQ(controller.state(), ContentState::Ready);
}

// ctaLink is set even when the link is empty; a test that needs a slide without a link resets it.
// The headline and button title carry the id, so a test can tell which of them is shown where.
SlideDTO slide(const std::string& id, const std::string& type, const std::string& link) {
    SlideDTO dto;
    dto.id = id;
    dto.headline = "Headline " + id;
    dto.callToAction = SlideDTO::CallToAction{};
    dto.callToAction->destinationType = type;
    dto.callToAction->ctaTitle = "Try " + id;
    dto.callToAction->ctaLink = link;
    return dto;
}

std::vector<std::string> slideIds(HomeSlideListModel* slides) {
    std::vector<std::string> out;
    for (const auto& s : slides->slides())
        out.push_back(s.id);
    return out;
}

TEST_F(HomeTest, APageSlideFollowsItsLinkInTheApp) {
    struct Case {
        std::string link;
        bool routes;
        const char* outcome;
    };
    const Case cases[] = {
        {"ostreltve://LIVE", true, "routed"}, // only the host written "live" is the live stream
        {"ostreltve://live/now", true, "live"},  {"ostreltve://shows/harbour-lights", true, "routed"},
        {"ostreltve://nowhere", false, "alert"}, {"", true, "alert"},
        {"not a link", true, "alert"},
    };
    // The row "not a link" is marked as routable but expects an alert, which shows that route is
    // not called for it: the lambda would have set "routed". In the first row, QUrl::host() would
    // give a lower-case host and take LIVE for the live stream, so the link's own spelling has to
    // decide.
    for (const Case& c : cases) {
        HomeViewModel model(sources());
        std::string outcome;
        HomeActions actions;
        actions.alert = [&](const QString& message) {
            outcome = "alert";
            EXPECT_EQ(message, Strings::text(QStringLiteral("Home-Carousel-Content-Error")));
        };
        actions.playLive = [&] { outcome = "live"; };
        actions.route = [&](const QUrl&) {
            // Cleared on refusal, so the alert must come from the controller acting after route
            // has returned false.
            outcome = c.routes ? "routed" : "";
            return c.routes;
        };
        HomeController controller(model, videos, std::move(actions));
        controller.reload();
        CollectionOfCollections document = page({child("dynamic-carousel", "slides", {"pageSlide"})});
        document.slides["pageSlide"] = slide("pageSlide", "node:page", c.link);
        collections.loads.back()(document);
        controller.openSlide(0);
        EXPECT_EQ(outcome, c.outcome) << c.link;
    }
}

TEST_F(HomeTest, ThePreviewPassSlideLeavesWhileSignedInWithAProvider) {
    HomeViewModel model(sources());
    HomeActions actions;
    std::function<void()> signedIn;
    // Keeps the sign-in's completion, so the test decides when it ends and whether the controller
    // still exists by then.
    actions.startTrialSignIn = [&](std::function<void()> done) { signedIn = std::move(done); };
    auto controller = std::make_unique<HomeController>(model, videos, std::move(actions));
    controller->reload();
    auto p = page({child("dynamic-carousel", "slides", {"trial", "a", "Trial"})});
    p.slides["trial"] = slide("trial", "trial", "");
    p.slides["a"] = slide("a", "node:tv_show", "https://www.ostrel.example/shows/a");
    p.slides["Trial"] = slide("Trial", "Trial", ""); // not the preview pass: types match exactly
    collections.loads[0](p);
    ASSERT_EQ(slideIds(model.slides()), (std::vector<std::string>{"trial", "a", "Trial"}));
    const HomeSlide& trial = model.slides()->slides()[0];
    EXPECT_EQ(trial.showName, "Try trial") << "leads with its button title";
    EXPECT_EQ(trial.ctaTitle, "Sign in");

    controller->openSlide(0);
    ASSERT_TRUE(signedIn);
    // The flag has to change before the completion runs, since the slides are filtered by what the
    // provider source returns at that moment.
    providerSignedIn = true;
    signedIn();
    EXPECT_EQ(slideIds(model.slides()), (std::vector<std::string>{"a", "Trial"}));
    EXPECT_EQ(collections.loads.size(), 2u) << "the page loads again after the sign-in";

    // Signed out elsewhere: the status change alone brings it back, page or no page.
    controller.reset();
    providerSignedIn = false;
    // loads[1] was never answered, so trial can only come back from the slides of the first page:
    // the model keeps the unfiltered list and filters it anew here. The controller is already
    // gone, so the model does this without it.
    model.updateSlides();
    EXPECT_EQ(slideIds(model.slides()), (std::vector<std::string>{"trial", "a", "Trial"}));
    // A sign-in that ends after the page has gone reaches nothing.
    signedIn();
    EXPECT_EQ(collections.loads.size(), 2u);
}

TEST_F(HomeTest, ALateVideoTitleReachesOnlyItsOwnSlide) {
    videos.deferred = true;
    HomeViewModel model(sources());
    auto p = page({child("dynamic-carousel", "slides", {"a", "b"})});
    p.slides["a"] = slide("a", "file:mpx_video_1", "https://www.ostrel.example/video/a");
    p.slides["b"] = slide("b", "file:mpx_video_1", "https://www.ostrel.example/video/b");
    model.load(std::nullopt);
    collections.loads[0](p);
    // One lookup for each slide, in slide order: pending[0] is for a and pending[1] for b.
    ASSERT_EQ(videos.pending.size(), 2u);
    // The next load puts the slides the other way round before the lookups answer.
    auto reordered = p;
    reordered.children = {child("dynamic-carousel", "slides", {"b", "a"})};
    model.load(std::nullopt);
    collections.loads[1](reordered);
    EXPECT_EQ(videos.pending.size(), 2u) << "each slide's video is asked for once";
    VideoWithIncludes video;
    video.video.title = "The Video Of A";
    // a now sits at index 1. The title has to find its slide by what it was asked for, not by the
    // index it had then, or it would land on b.
    videos.pending[0].second(video);
    EXPECT_EQ(model.slides()->slides()[0].videoTitle, "");
    EXPECT_EQ(model.slides()->slides()[1].videoTitle, "The Video Of A");
    videos.pending[1].second(AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "video"));
    EXPECT_EQ(model.slides()->slides()[0].videoTitle, "");
}

TEST_F(HomeTest, APeekPlaysFromTheChosenPlace) {
    userId = "viewer";
    HomeViewModel model(sources());
    std::vector<std::pair<std::string, std::optional<int>>> played;
    HomeActions actions;
    actions.userId = [this] { return userId; };
    actions.peekPlay = [&](const std::string& guid, std::optional<int> resumeFrom) {
        played.emplace_back(guid, resumeFrom);
    };
    HomeController controller(model, videos, std::move(actions));
    // Loads the page because the viewer is known. The page is answered empty, so the
    // continue-watching shelf that follows becomes row 0.
    controller.appeared();
    collections.loads[0](page({}));
    HomeShelf watching{kContinueWatchingShelf, QStringLiteral("Continue Watching")};
    VideoItem video;
    video.guid = "guid-1";
    // The position 754.4 reaches peekPlay as 754, since resumeFrom holds a whole number. Playing
    // from the beginning passes 0, which is not the same as passing no position.
    video.watch = WatchProgress{0.5, 754.4};
    watching.videos.push_back(video);
    collections.viewerLoads.back().second({watching});
    ASSERT_EQ(controller.peekActions(0, 0), (QStringList{"Continue Watching", "Play From Beginning"}));
    controller.peekOpened(0, 0);
    controller.performPeekAction(QStringLiteral("Continue Watching"));
    // Opened again because an action uses up the peek: a second action without a new opening does
    // nothing, as the double call further down shows.
    controller.peekOpened(0, 0);
    controller.performPeekAction(QStringLiteral("Play From Beginning"));
    EXPECT_EQ(played,
              (std::vector<std::pair<std::string, std::optional<int>>>{{"guid-1", 754}, {"guid-1", 0}}));

    // The shelf loads again under an open peek: its action goes to the video it showed, wherever
    // that moved, and to none once it has left the shelf.
    played.clear();
    controller.peekOpened(0, 0);
    VideoItem newer;
    newer.guid = "guid-2";
    // guid-1 moves from index 0 to 1 while its peek is open. An action that went by index would
    // play guid-2.
    watching.videos.insert(watching.videos.begin(), newer);
    controller.appeared();
    collections.viewerLoads.back().second({watching});
    ASSERT_EQ(model.rows()->shelfAt(0)->videos()->at(0)->video().guid, "guid-2") << "the peeked video moved";
    controller.performPeekAction(QStringLiteral("Continue Watching"));
    controller.performPeekAction(QStringLiteral("Continue Watching"));
    EXPECT_EQ(played, (std::vector<std::pair<std::string, std::optional<int>>>{{"guid-1", 754}}))
        << "the peeked video, once";
    // guid-1 is now at index 1, and pop_back takes out that very video. Its action must then play
    // nothing, rather than fall back on guid-2, which is still on the shelf.
    controller.peekOpened(0, 1);
    watching.videos.pop_back();
    controller.appeared();
    collections.viewerLoads.back().second({watching});
    controller.performPeekAction(QStringLiteral("Continue Watching"));
    EXPECT_EQ(played.size(), 1u) << "a video that left its shelf is not played";
}

/// The home screen with a tracker standing in for the app's.
class HomeScreenTest : public testing::TrackerFixture {
protected:
    // Shorter than the other fixture's list: the last two sources are left at their defaults, so
    // the tests here run without a provider sign-in source.
    HomeViewModel::Sources sources() {
        return {collections, videos, [] { return QStringLiteral("home-page"); }, [this] { return userId; }};
    }
    // Each call makes new callbacks that write to the same fixture vectors, so what several
    // controllers do adds up unless a test clears them. route refuses each link; a test that needs
    // another answer changes the returned struct before handing it over.
    HomeActions actions() {
        HomeActions a;
        a.tracker = &tracker;
        a.userId = [this] { return userId; };
        a.alert = [this](const QString& message) { alerts.push_back(message); };
        a.reportError = [this](const AppError& error) { reported.push_back(error); };
        a.play = [this](const std::string& guid, const analytics::ContentOrigin& where) {
            played.push_back(guid);
            origins.push_back(where);
        };
        a.openShow = [this](const QString& alias) { shows.push_back(alias); };
        a.route = [](const QUrl&) { return false; };
        return a;
    }
    FakeCollections collections;
    FakeVideos videos;
    std::optional<std::string> userId;
    std::vector<QString> alerts;
    std::vector<AppError> reported;
    std::vector<std::string> played;
    std::vector<analytics::ContentOrigin> origins;
    std::vector<QString> shows;
};

TEST_F(HomeScreenTest, EveryAppearanceRecordsTheVisitAndLoadsOnlyForAKnownViewer) {
    HomeViewModel model(sources());
    HomeController controller(model, videos, actions());
    controller.appeared();
    EXPECT_TRUE(collections.loads.empty()) << "no viewer yet: the page stays as the model holds it";
    userId = "viewer";
    controller.appeared();
    EXPECT_EQ(collections.loads.size(), 1u);

    int pageViews = 0;
    // Counted by name, as the tracker may send other events too. Two appearances must give two
    // page views, the one without a viewer included.
    for (const auto& sent : mixpanel->events)
        if (sent.event == QLatin1String("Page Load:Homepage")) {
            ++pageViews;
            EXPECT_EQ(sent.properties.value("Page Type").toString(), "Homepage");
        }
    EXPECT_EQ(pageViews, 2);
    ASSERT_EQ(omniture->calls.size(), 2u);
    for (const auto& call : omniture->calls) {
        EXPECT_EQ(call.name, "Featured");
        EXPECT_EQ(call.options, analytics::OmnitureContextData::time);
        EXPECT_EQ(call.data.value("tve.title").toString(), "Featured");
        EXPECT_EQ(call.data.value("tve.contenthub").toString(), "Featured");
    }
}

/// A record's one relationship of that name, to one resource.
Relationships relatedTo(const std::string& name, const std::string& type, const std::string& id) {
    RelationshipDTO relationship;
    relationship.data.push_back({type, id});
    return Relationships{{name, relationship}};
}

// Whether a slide may open the show depends on active and frontends, so both are arguments. The id
// differs from the alias, so a test can tell that the alias is what openShow receives.
ShowDTO slideShow(const std::string& alias, bool active, std::vector<std::string> frontends) {
    ShowDTO show;
    show.id = "show-" + alias;
    show.urlAlias = alias;
    show.active = active;
    show.frontends = std::move(frontends);
    return show;
}

TEST_F(HomeScreenTest, ASlideThatLeadsNowhereSaysSoAndIsReported) {
    struct Case {
        const char* type;
        const char* link;
        std::optional<ShowDTO> show;
        const char* alertKey; // none: no alert
        const char* error;    // none: nothing reported
        const char* opened;   // the show page opened, if any
    };
    // A show opens when it is active and its frontends hold "tv" in that exact spelling; "TV" is
    // refused, and a link on the slide does not stand in for a missing show. The type "Unknown" is
    // reported without an alert, while "node:TV_show", which differs only in case from a known
    // type, gives no alert, no report and no page.
    const Case cases[] = {
        {"node:tv_show", "", slideShow("harbour-lights", true, {"web", "tv"}), nullptr, nullptr,
         "harbour-lights"},
        {"node:tv_show", "", slideShow("harbour-lights", false, {"tv"}), "Home-Carousel-Show-Error",
         "Unable to open show for dynamic lead slide", nullptr},
        {"node:tv_show", "", slideShow("harbour-lights", true, {"TV"}), "Home-Carousel-Show-Error",
         "Unable to open show for dynamic lead slide", nullptr},
        {"node:tv_show", "https://www.ostrel.example/shows/a", std::nullopt, "Home-Carousel-Show-Error",
         "Unable to open show for dynamic lead slide", nullptr},
        {"_external", "ftp://files.ostrel.example/a", std::nullopt, "Home-Carousel-URL-Error",
         "Invalid external link for dynamic lead slide", nullptr},
        {"node:page", "ostreltve://nowhere", std::nullopt, "Home-Carousel-Content-Error",
         "Unable to open deep-link for dynamic lead slide", nullptr},
        {"Unknown", "", std::nullopt, nullptr, "Invalid action for dynamic lead slide", nullptr},
        {"node:TV_show", "", slideShow("harbour-lights", true, {"tv"}), nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The callbacks append to the fixture's vectors, so each pass starts from empty ones;
        // otherwise the exact comparisons below would also see earlier passes.
        alerts.clear();
        reported.clear();
        shows.clear();
        HomeViewModel model(sources());
        HomeController controller(model, videos, actions());
        controller.reload();
        CollectionOfCollections document = page({child("dynamic-carousel", "slides", {"12"})});
        document.slides["12"] = slide("12", c.type, c.link);
        // The slide reaches its show through the relationship named "show", whose id must also be
        // a key of document.shows. Without it the slide has no show to open.
        if (c.show) {
            document.shows[c.show->id] = *c.show;
            document.slides["12"].relationships = relatedTo("show", "shows", c.show->id);
        }
        collections.loads.back()(document);
        controller.openSlide(0);
        SCOPED_TRACE(std::string(c.type) + " " + c.link);
        EXPECT_EQ(shows, c.opened ? std::vector<QString>{c.opened} : std::vector<QString>{});
        EXPECT_EQ(alerts,
                  c.alertKey ? std::vector<QString>{Strings::text(c.alertKey)} : std::vector<QString>{});
        const std::string wanted = c.error ? c.error : "";
        // The last report is the one to compare, because a refused route gives two and the slide's
        // own error comes second.
        const std::string summary = reported.empty() ? "" : reported.back().summary();
        EXPECT_EQ(summary, wanted);
        if (!reported.empty()) {
            EXPECT_EQ(reported.back().code(), ErrorCode::dynamicLeadError);
        }
    }
    // The failed route was reported first, with the link it could not follow.
    HomeViewModel model(sources());
    HomeController controller(model, videos, actions());
    controller.reload();
    CollectionOfCollections document = page({child("dynamic-carousel", "slides", {"12"})});
    document.slides["12"] = slide("12", "node:page", "ostreltve://nowhere");
    collections.loads.back()(document);
    reported.clear();
    controller.openSlide(0);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0].code(), ErrorCode::unrouteableURL);
    EXPECT_EQ(reported[0].userInfo().at("URL"), "ostreltve://nowhere");
    EXPECT_EQ(reported[1].details(),
              "Slide: 12, Destination Type: node:page, Destination Link: ostreltve://nowhere");
}

TEST_F(HomeScreenTest, AnUnknownSlideIsReportedWithItsWholeDescription) {
    HomeViewModel model(sources());
    HomeController controller(model, videos, actions());
    controller.reload();
    CollectionOfCollections document = page({child("dynamic-carousel", "slides", {"12"})});
    document.slides["12"] = slide("12", "Unknown", "");
    // slide() has set the link to an empty text; the link has to be absent for the report to write
    // nil.
    document.slides["12"].callToAction->ctaLink.reset();
    collections.loads.back()(document);
    controller.openSlide(0);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].details(), "Slide: 12, Destination Type: Unknown, Destination Link: nil");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(HomeScreenTest, ACarouselVideoIsCountedAtItsSlidesPlace) {
    HomeViewModel model(sources());
    HomeController controller(model, videos, actions());
    controller.reload();
    CollectionOfCollections document = page({child("dynamic-carousel", "slides", {"a", "b", "c"})});
    for (const char* id : {"a", "b", "c"})
        document.slides[id] =
            slide(id, "file:mpx_video_1", std::string("https://www.ostrel.example/video/") + id);
    collections.loads.back()(document);
    // The index counts from zero and the reported positions from one, so slide 2 is counted as 3.
    // A carousel play has no shelf position, but it does carry a shelf name.
    controller.openSlide(2);
    EXPECT_EQ(played, (std::vector<std::string>{"guid-from-link"}));
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_EQ(origins[0].carouselPosition, 3);
    EXPECT_EQ(origins[0].contentPosition, 3);
    EXPECT_EQ(origins[0].shelfName, "Dynamic Lead");
    EXPECT_FALSE(origins[0].shelfPosition);
    const auto& sent = last();
    EXPECT_EQ(sent.properties.value("Carousel Position").toInt(), 3);
    EXPECT_EQ(sent.properties.value("Custom Shelf Title").toString(), "Dynamic Lead");
    EXPECT_EQ(sent.properties.value("Page Name").toString(), "Homepage");

    // A video that cannot be found is said and reported, and counts nothing.
    videos.deferred = true;
    // deferred was set after the page load, so the title lookups are already done and the one
    // pending is the tap's. Its failure must leave the event count unchanged: a click is counted
    // when the video is found, not when the slide is touched.
    const auto before = mixpanel->events.size();
    controller.openSlide(0);
    videos.pending.back().second(AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "video"));
    EXPECT_EQ(alerts, (std::vector<QString>{Strings::text("Home-Carousel-Video-Error")}));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].summary(), "Unable to open video for dynamic lead slide");
    EXPECT_EQ(mixpanel->events.size(), before);
}

TEST_F(HomeScreenTest, ATileTellsThePlayerWhereItWasPicked) {
    HomeViewModel model(sources());
    HomeController controller(model, videos, actions());
    controller.reload();
    collections.loads.back()(
        page({child("featured", "shows", {"s1"}), child("just-added", "videos", {"v1"})}));
    // The arguments are row and tile, both from zero: row 1, tile 0 gives shelf position 2 and
    // content position 1. A shelf tile leaves carouselPosition empty, the reverse of a slide.
    controller.openVideo(1, 0);
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_EQ(origins[0].contentPosition, 1);
    EXPECT_EQ(origins[0].shelfPosition, 2);
    EXPECT_EQ(origins[0].shelfName, "just-added");
    EXPECT_FALSE(origins[0].carouselPosition);
}

TEST_F(HomeScreenTest, ATileRefusedOnThisConnectionOpensNothingAndCountsNoClick) {
    HomeViewModel model(sources());
    bool allowed = false;
    HomeActions refusing = actions();
    // Asked again at each tap and bound to allowed by reference, so the same controller first
    // refuses and then plays once the flag changes.
    refusing.playbackAllowed = [&allowed] { return allowed; };
    HomeController controller(model, videos, std::move(refusing));
    controller.reload();
    collections.loads.back()(page({child("just-added", "videos", {"v1"})}));
    const auto before = mixpanel->events.size();
    controller.openVideo(0, 0);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(mixpanel->events.size(), before);
    allowed = true;
    controller.openVideo(0, 0);
    EXPECT_EQ(played.size(), 1u);
    EXPECT_GT(mixpanel->events.size(), before);
}

TEST_F(HomeScreenTest, SlideArtworkIsTheOriginalPictureOrNone) {
    CollectionOfCollections document = page({child("dynamic-carousel", "slides", {"a"})});
    document.slides["a"] = slide("a", "node:page", "");
    IOSSlideDTO ios;
    ios.id = "ios-a";
    ios.relationships = relatedTo("image", "images", "wide");
    document.iosSlides["ios-a"] = ios;
    document.slides["a"].relationships = relatedTo("iosSlides", "iosSlides", "ios-a");
    ImageDTO wide;
    wide.id = "wide";
    wide.path = "https://images.ostrel.example/wide/original.jpg";
    // A smaller derivative is on offer, so the check below shows that path, the original, is
    // chosen over it.
    wide.derivatives =
        std::map<Derivative, std::string>{{Derivative::SixteenNine1024x1, "https://x/1024.jpg"}};
    document.images["wide"] = wide;
    const auto slides = homePage(document).slides;
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_EQ(slides[0].image, QUrl("https://images.ostrel.example/wide/original.jpg"));
    EXPECT_TRUE(slides[0].compactImage.isEmpty()) << "no phone artwork: the phone placeholder shows";
}

TEST_F(HomeScreenTest, SlideArtworkWhoseAddressDoesNotParseIsNoPicture) {
    // QUrl's default tolerant parsing would repair the space to %20 and the lone percent sign to
    // %25. The empty QUrl expected for both means that the address is parsed strictly, and that a
    // broken one gives no picture instead of a repaired address.
    const std::pair<std::string, QUrl> cases[] = {
        {"https://images.ostrel.example/wide/original.jpg",
         QUrl("https://images.ostrel.example/wide/original.jpg")},
        {"https://images.ostrel.example/wide/two words.jpg", QUrl()},
        {"https://images.ostrel.example/wide/100%.jpg", QUrl()},
        {"", QUrl()},
    };
    for (const auto& [path, expected] : cases) {
        CollectionOfCollections document = page({child("dynamic-carousel", "slides", {"a"})});
        document.slides["a"] = slide("a", "node:page", "");
        document.slides["a"].relationships = relatedTo("iosSlides", "iosSlides", "ios-a");
        IOSSlideDTO ios;
        ios.id = "ios-a";
        ios.relationships = relatedTo("image", "images", "wide");
        document.iosSlides["ios-a"] = ios;
        ImageDTO wide;
        wide.id = "wide";
        wide.path = path;
        document.images["wide"] = wide;
        const auto slides = homePage(document).slides;
        // Asserted before the index is used: the slide itself stays in the carousel, with or
        // without a picture.
        ASSERT_EQ(slides.size(), 1u) << path;
        EXPECT_EQ(slides[0].image, expected) << path;
    }
}

} // namespace
} // namespace ostrel
