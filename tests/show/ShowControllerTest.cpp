/*
 * Drives the show page's controller through fake services that keep each request's callback
 * instead of answering. A test builds a controller, calls the stored callbacks in the order it
 * wants to study, runs the event loop and reads the controller's state, models and the actions it
 * called. That makes late, repeated, stale and failed answers easy to stage: calling the same show
 * callback twice plays a stored copy followed by a fetched one. The helper functions build linked
 * records whose ids must match for the controller to find seasons, shelves and videos.
 */
#include "screens/show/ShowController.h"

#include "foundation/ErrorDefinitions.h"
#include "platform/Clock.h"
#include "support/CollectionRecords.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Statically linked QML modules have to be imported by name, or the engine cannot find them. The
// test that creates the real page depends on this.
Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_TilesPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_ShowPlugin)

namespace ostrel {
namespace {

using testing::collectionOf;

// Records the callback of each show request, in the order the controllers ask. With several
// controllers in one test, the position tells whose callback it is. The other requests are
// accepted and never answered.
class FakeShows : public ShowsService {
public:
    std::vector<Completion<ShowDetail>> loads;
    void getShow(const std::string&, Completion<ShowDetail> done) override {
        loads.push_back(std::move(done));
    }
    void getFavoriteShows(const std::vector<ShowFavoritesDTO>&, Completion<FavoriteShows>) override {}
    void getAvailableShows(std::optional<std::string>, std::map<std::string, ShowFilterValue>,
                           PageHandler<AvailableShowsPage>) override {}
    void getShowsFromCollectionByName(const std::string&, Completion<NamedCollectionShows>) override {}
};

// Stores the requests for video lists so that a test can answer episodes and clips separately and
// in any order.
class FakePages : public VideoPageSource {
public:
    struct Request {
        // The season's number, not its position in the strip.
        std::optional<std::int64_t> season;
        // True for the list of full episodes, false for the list of clips.
        bool full;
        // Some tests empty this once it has been called, to mark the request as answered.
        Completion<VideoPageResult> done;
    };
    std::vector<Request> requests;
    /// The viewer's progress as stored now, by video id.
    std::map<std::string, WatchProgress> watches;
    // With nothing cached, a list stays in its loading state until the test answers the request.
    CachedVideos cachedVideos(const ShowRef&, std::int64_t, bool) override { return {}; }
    std::optional<WatchProgress> currentWatch(const VideoItem& video) override {
        // Looked up at the time of the call, so a test can change the map and then announce the
        // change. A video without an entry has no progress.
        const auto found = watches.find(video.id);
        return found == watches.end() ? std::nullopt : std::optional(found->second);
    }
    void videosForShow(const ShowRef&, int, std::optional<std::int64_t> season, bool full,
                       std::optional<bool>, Completion<VideoPageResult> done) override {
        requests.push_back({season, full, std::move(done)});
    }
};

// Builds a show as the service delivers it. The seasons are not a field of the show: its
// "aggregates" relationship names "agg-1", and the record under that id holds them. The
// description carries tags and an entity to check that both are turned into plain text.
ShowDetail detail(const std::string& title, std::vector<std::int64_t> seasons) {
    ShowDetail d;
    d.show.id = "show-1";
    d.show.shortTitle = title;
    d.show.description = "<p>Three <b>sisters</b> &amp; a lighthouse</p>";
    RelationshipDTO aggregates;
    aggregates.data.push_back({"aggregatesShowProperties", "agg-1"});
    d.show.relationships = Relationships{{"aggregates", aggregates}};
    d.aggregates["agg-1"] = ShowAggregate{"agg-1", std::move(seasons)};
    return d;
}

class FakeCollections : public CollectionsService {
public:
    std::vector<std::pair<std::string, Completion<CollectionOfCollections>>> loads;
    void getCollectionOfCollections(const std::string& name, int,
                                    Completion<CollectionOfCollections> done) override {
        loads.emplace_back(name, std::move(done));
    }
    void getParallelCollectionOfCollections(const std::string&, int,
                                            Completion<ParallelCollections>) override {}
};

/// A show whose phone companion names its editorial collection of collections.
ShowDetail withEditorials(ShowDetail d, const std::string& collectionName) {
    // The collection's name is reached in steps: the show points to "ios-1", that record's
    // showCollection relationship points to "c-page", and the collection under that id has the
    // name to ask for. A mismatched id anywhere breaks the chain.
    RelationshipDTO ios;
    ios.data.push_back({"iosProperties", "ios-1"});
    // Relies on the relationships that detail() has already set; an optional without a value must
    // not be dereferenced.
    d.show.relationships->emplace("iosProperties", ios);
    IOSPropertiesDTO properties;
    properties.id = "ios-1";
    RelationshipDTO collection;
    collection.data.push_back({"collections", "c-page"});
    properties.relationships = Relationships{{"showCollection", collection}};
    d.iosProperties["ios-1"] = properties;
    d.collections["c-page"] = CollectionDTO("c-page", collectionName, "collections");
    return d;
}

// The shelves come from the caller, while the records they can refer to are fixed: show s2, clip
// v9 and full episode v10. An id that is not among them has no record behind it.
CollectionOfCollections editorialPage(std::vector<CollectionDTO> children) {
    CollectionOfCollections p;
    p.children = std::move(children);
    ShowDTO other;
    other.id = "s2";
    other.shortTitle = "Quiet Valley";
    other.urlAlias = "quiet-valley";
    other.sortTitle = "Quiet Valley";
    p.shows["s2"] = other;
    RelationshipDTO ofOther;
    ofOther.data.push_back({"shows", "s2"});
    VideoDTO extra;
    extra.id = "v9";
    extra.guid = "guid-extra";
    extra.title = "Behind the Lighthouse";
    extra.type = "Clip";
    extra.relationships = Relationships{{"show", ofOther}};
    p.videos["v9"] = extra;
    // Copied after the relationship is set, so the episode belongs to the same show as the clip
    // and differs in id, guid, title and type.
    VideoDTO episode = extra;
    episode.id = "v10";
    episode.guid = "guid-episode";
    episode.title = "The Storm";
    episode.type = "Full Episode";
    p.videos["v10"] = episode;
    return p;
}

/// A season's first page: episodes 1 and 2 of season 1, ids e1 and e2.
VideoPageResult twoEpisodes() {
    VideoPageResult episodes;
    for (int n : {1, 2}) {
        VideoItem video;
        video.id = "e" + std::to_string(n);
        video.guid = "guid-" + video.id;
        video.title = "Episode " + std::to_string(n);
        video.videoType = "Full Episode";
        video.seasonNumber = "1";
        video.episodeNumber = std::to_string(n);
        // The episodes air one day apart, so their air dates follow their numbers.
        video.aired = QDateTime(QDate(2026, 3, n), QTime(20, 0));
        episodes.videos.push_back(video);
    }
    return episodes;
}

class ShowControllerTest : public ::testing::Test {
protected:
    // The controllers hold on to these services. As members of the fixture they outlive any
    // controller created inside a test body.
    FakeShows shows;
    FakePages pages;
    FakeCollections collections;
};

TEST_F(ShowControllerTest, SeasonsComeFromTheShowAndATapPointsTheListsAtOne) {
    // No action is set here: the page has to work without any of its optional callbacks.
    ShowController controller(shows, pages, ShowActions{}, "harbour-lights");
    shows.loads[0](detail("Harbour Lights", {1, 2}));
    EXPECT_EQ(controller.seasons(), (QStringList{"2", "1"})) << "the strip starts at the latest season";
    // An index into the strip, not a season number: 0 is season 2 here.
    EXPECT_EQ(controller.selectedSeason(), 0) << "the newest season of a current show";
    EXPECT_EQ(controller.description(), "Three sisters & a lighthouse");
    EXPECT_EQ(pages.requests.back().season, 2);
    // The argument is an index as well. Position 1 of the strip "2", "1" is season 1, and the
    // request carries that number.
    controller.didUpdateSeason(1);
    EXPECT_EQ(pages.requests.back().season, 1);
    EXPECT_EQ(controller.selectedSeason(), 1);
}

TEST_F(ShowControllerTest, AClassicInAnyLetterCaseOpensAtItsFirstSeason) {
    for (const char* category : {"Classic", "CLASSIC", "classic"}) {
        ShowController controller(shows, pages, ShowActions{}, "old-harbour");
        // Given out of order, so the strip has to be sorted: oldest first for a classic, where the
        // default is still index 0 but now means season 1.
        ShowDetail d = detail("Old Harbour", {3, 1, 2});
        d.show.category = category;
        // The vector grows by one with each controller, so the last entry belongs to the current
        // one.
        shows.loads.back()(d);
        EXPECT_EQ(controller.seasons(), (QStringList{"1", "2", "3"})) << category;
        EXPECT_EQ(controller.selectedSeason(), 0) << category;
        EXPECT_EQ(pages.requests.back().season, 1) << category;
    }
}

TEST_F(ShowControllerTest, LinkSeasonIsChosenOnceThenTheViewersChoiceHolds) {
    // The last argument is the season number from the link. In the strip "3", "2", "1" season 1
    // stands at index 2.
    ShowController controller(shows, pages, ShowActions{}, "harbour-lights", 1);
    shows.loads[0](detail("Harbour Lights", {1, 2, 3}));
    EXPECT_EQ(controller.selectedSeason(), 2);
    controller.didUpdateSeason(0);
    EXPECT_EQ(controller.selectedSeason(), 0);
    // The same callback again plays a second answer for the same page. Applying the link's season
    // once more would move the index back to 2.
    shows.loads[0](detail("Harbour Lights", {1, 2, 3}));
    EXPECT_EQ(controller.selectedSeason(), 0) << "a later answer keeps the viewer's season";

    // A fetched show with a season its stored copy lacked: the strip lists it and marks the
    // season the lists now show.
    ShowController fresh(shows, pages, ShowActions{}, "harbour-lights");
    shows.loads[1](detail("Harbour Lights", {1, 2}));
    // Nobody has chosen a season on this page, so the default follows the new list. Index 0 meant
    // season 2 after the first answer and means season 3 now, and the videos have to be asked for
    // again to match.
    shows.loads[1](detail("Harbour Lights", {1, 2, 3}));
    EXPECT_EQ(fresh.seasons(), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(fresh.selectedSeason(), 0);
    EXPECT_EQ(pages.requests.back().season, 3);
}

TEST_F(ShowControllerTest, FailedShowLoadStopsQuietlyAndAFailedVideoListOffersRetry) {
    int reported = 0;
    {
        // The actions are copied into the controller, and the counter they refer to is declared
        // outside the block, so it outlives the controller.
        ShowActions actions;
        actions.reportError = [&](const AppError&) { ++reported; };
        ShowController failed(shows, pages, actions, "gone");
        shows.loads[0](AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "gone"));
        // No spinner left turning, and nothing on the page offers to load the show again.
        EXPECT_NE(failed.state(), ContentState::Loading);
        EXPECT_NE(failed.state(), ContentState::Ready);
        // A retry concerns the video lists. After a failed show load it must neither send a second
        // request nor report the error again.
        failed.retry();
        EXPECT_EQ(shows.loads.size(), 1u);
        EXPECT_EQ(reported, 1);
    }
    ShowController controller(shows, pages, ShowActions{}, "back-again");
    // Index 1 is this controller's request; index 0 belongs to the one that failed above.
    shows.loads[1](detail("Back Again", {1}));
    EXPECT_EQ(controller.state(), ContentState::Ready);
    // The page and its list have separate states: the show is known, so the page is ready while
    // its videos are still on their way.
    EXPECT_EQ(controller.listState(), ContentState::Loading);
    // Taking the callback out before calling it makes sure that a request is answered once.
    for (auto& request : pages.requests)
        if (request.done)
            std::exchange(request.done,
                          {})(AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "videos"));
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.listState(), ContentState::Failed);
    controller.retry();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.listState(), ContentState::Loading);
}

TEST_F(ShowControllerTest, AShowThatFailedToLoadSaysSoWithoutOfferingToLoadItAgain) {
    // The controller, engine and window are declared before the page, so the page is destroyed
    // while all three still exist.
    ShowController failed(shows, pages, ShowActions{}, "gone");
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Ostrel/Show/ShowPage.qml")));
    QQuickWindow window;
    window.resize(390, 844);
    std::unique_ptr<QObject> page(
        component.createWithInitialProperties({{"controller", QVariant::fromValue(&failed)}}));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    auto* item = qobject_cast<QQuickItem*>(page.get());
    item->setParentItem(window.contentItem());
    // A window does not size the items placed in it, so the page gets the window's size by hand.
    item->setSize(QSizeF(window.size()));
    window.show();
    auto* message = page->findChild<QQuickItem*>(QStringLiteral("showFailed"));
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isVisible()) << "while the show loads";
    shows.loads[0](AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "gone"));
    // Gives the page's bindings and any posted change a chance to run before visibility is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(message->isVisible());
    // The search covers all descendants. Testing the class by name avoids including Qt's private
    // header for buttons, and a button that exists but is hidden is accepted.
    for (auto* button : message->findChildren<QQuickItem*>())
        EXPECT_FALSE(button->inherits("QQuickAbstractButton") && button->isVisible());
}

// The guid doubles as id and title, so one short string identifies a clip in a failed check.
VideoItem clip(const std::string& guid) {
    VideoItem v;
    v.id = v.guid = guid;
    v.title = guid;
    v.videoType = "Clip";
    return v;
}

TEST_F(ShowControllerTest, ASeasonOfClipsAloneOpensOnItsClipsAndAnEmptyOneSaysWhatIsMissing) {
    std::vector<QString> alerts;
    ShowActions actions;
    actions.alert = [&](const QString& message) { alerts.push_back(message); };
    ShowController controller(shows, pages, std::move(actions), "harbour-lights");
    shows.loads[0](detail("Harbour Lights", {1, 2}));
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.segment(), 0);
    // Full-episode requests get an empty list and clip requests get two clips. The choice to move
    // to the clips needs both answers, since either list alone cannot show that the other is
    // empty.
    for (auto& request : pages.requests)
        if (request.done)
            std::exchange(request.done, {})(VideoPageResult{
                request.full ? std::vector<VideoItem>{} : std::vector{clip("c1"), clip("c2")}});
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.segment(), 1) << "moved to the clips without a word";
    // With one kind of video there is nothing to switch between, so the control is hidden.
    EXPECT_FALSE(controller.showEpisodeClipControl());
    EXPECT_EQ(controller.listState(), ContentState::Ready);
    EXPECT_TRUE(alerts.empty());

    // A season with neither kind: the page stays on episodes and says none are there.
    controller.didUpdateSeason(1);
    // Requests answered in the first round have an empty callback and are skipped; those sent for
    // the new season are answered here.
    for (auto& request : pages.requests)
        if (request.done)
            std::exchange(request.done, {})(VideoPageResult{});
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.segment(), 0);
    EXPECT_EQ(controller.listState(), ContentState::Empty);
    EXPECT_EQ(controller.listMessage(), "No Episodes for this season yet.");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ShowControllerTest, AMissingShowGoesBackToItsLinkAndAnyOtherFailureIsReported) {
    // Both errors have the code serviceNoData. What marks a show as missing is the parse error
    // wrapped inside; without it the failure counts as a service that could not be reached.
    const AppError missing = AllErrorDefinitions::serviceNoData.makeError(
        std::nullopt, "show",
        AllErrorDefinitions::serviceJSONParseError.makeError(std::nullopt, "no document"));
    const AppError unreachable = AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "offline");
    // Going back to the link takes both conditions: the page was opened from a link and the show
    // is missing. The second and third rows each drop one of them.
    struct Case {
        bool fromLink;
        const AppError* error;
        bool linkTold;
    } cases[] = {{true, &missing, true}, {true, &unreachable, false}, {false, &missing, false}};
    for (const Case& c : cases) {
        std::vector<QString> linkFailures;
        std::vector<AppError> reports;
        ShowActions actions;
        // The controller knows it was opened from a link by having this action, so it is left
        // unset in the third case.
        if (c.fromLink)
            actions.linkFailed = [&](const QString& details) { linkFailures.push_back(details); };
        actions.reportError = [&](const AppError& error) { reports.push_back(error); };
        ShowController controller(shows, pages, std::move(actions), "harbor-lights");
        shows.loads.back()(*c.error);
        if (c.linkTold) {
            EXPECT_EQ(linkFailures, std::vector<QString>{"Show 'harbor-lights' not found"});
            EXPECT_TRUE(reports.empty());
        } else {
            EXPECT_TRUE(linkFailures.empty());
            // Checked with ASSERT because the next lines read the first element.
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].code(), ErrorCode::serviceNoData);
            // The report keeps the code but has a summary that names where the failure was
            // noticed.
            EXPECT_EQ(reports[0].summary(), "CMS Unreachable From ShowDetailsViewController");
        }
    }
}

TEST_F(ShowControllerTest, EditorialShelvesFollowTheNewestShowAnswer) {
    ShowActions actions;
    // Shelves are requested through this service, so a test that leaves it unset gets none.
    actions.collections = &collections;
    QString opened;
    std::string played;
    actions.openShow = [&](const QString& alias) { opened = alias; };
    actions.play = [&](const std::string& guid, std::optional<int>) { played = guid; };
    ShowController controller(shows, pages, std::move(actions), "harbour-lights");
    // The stored show answers, then the fetched one: each asks for the shelves.
    shows.loads[0](withEditorials(detail("Harbour Lights", {1}), "show-1-page"));
    shows.loads[0](withEditorials(detail("Harbour Lights", {1}), "show-1-page"));
    ASSERT_EQ(collections.loads.size(), 2u);
    EXPECT_EQ(collections.loads[0].first, "show-1-page");
    // The newer request is answered first. Of its four collections two become shelves: the one of
    // slides is of a kind the page does not draw, and the last has no items.
    collections.loads[1].second(editorialPage({collectionOf("extras", "videos", {"v9", "v10"}, "Extras"),
                                               collectionOf("slides", "slides", {"x"}, "Ignored"),
                                               collectionOf("more", "shows", {"s2"}, std::nullopt),
                                               collectionOf("empty", "videos", {}, "Nothing")}));
    // The answer to the older request arrives last. It must be dropped, or the single "Stale"
    // shelf would replace the two current ones.
    collections.loads[0].second(editorialPage({collectionOf("stale", "videos", {"v9"}, "Stale")}));
    TileShelfListModel* shelves = controller.editorials();
    ASSERT_EQ(shelves->count(), 2);
    EXPECT_EQ(shelves->rows()[0]->title(), "Extras");
    EXPECT_FALSE(shelves->rows()[0]->showsShows());
    EXPECT_EQ(shelves->rows()[1]->title(), "More to Watch") << "an untitled shelf has the common title";
    EXPECT_TRUE(shelves->rows()[1]->showsShows()) << "show shelves, and only they, draw tall tiles";
    // A clip is titled with its own title, its show's name below; a full episode with its show's.
    VideoTileListModel* extras = shelves->rows()[0]->videos();
    const auto line = [&](int row, int role) { return extras->data(extras->index(row), role).toString(); };
    EXPECT_EQ(line(0, VideoTileListModel::TitleRole), "Behind the Lighthouse");
    EXPECT_EQ(line(0, VideoTileListModel::OptionalSubtitleRole), "Quiet Valley");
    EXPECT_EQ(line(1, VideoTileListModel::TitleRole), "Quiet Valley");
    // Arguments are the shelf and the tile within it. The shelf index counts the shelves kept, so
    // the show shelf, third in the answer, is 1.
    controller.openEditorialVideo(0, 0);
    controller.openEditorialShow(1, 0);
    // A shelf index past the end is ignored, so the alias opened by the line before is still the
    // one checked below.
    controller.openEditorialShow(5, 0);
    EXPECT_EQ(played, "guid-extra");
    EXPECT_EQ(opened, "quiet-valley");

    // A later answer without shelves keeps them.
    shows.loads.back()(withEditorials(detail("Harbour Lights", {1}), "show-1-page"));
    // The answer holds nothing that can be drawn. It is the newest one, yet clearing the shelves
    // for it would empty a page the viewer is already reading.
    collections.loads.back().second(editorialPage({collectionOf("slides", "slides", {"x"}, "Only slides")}));
    EXPECT_EQ(shelves->count(), 2);
}

TEST_F(ShowControllerTest, AnswersThatArriveAfterThePageHasGoneReachNothing) {
    ShowActions actions;
    actions.collections = &collections;
    auto controller = std::make_unique<ShowController>(shows, pages, std::move(actions), "harbour-lights");
    shows.loads[0](withEditorials(detail("Harbour Lights", {1}), "show-1-page"));
    ASSERT_EQ(collections.loads.size(), 1u);
    // Both stored callbacks now outlive the controller they were made for, so they have to notice
    // that it has gone before touching it.
    controller.reset();
    collections.loads[0].second(editorialPage({collectionOf("extras", "videos", {"v9"}, "Extras")}));
    shows.loads[0](withEditorials(detail("Harbour Lights", {1}), "show-1-page"));
    EXPECT_EQ(collections.loads.size(), 1u) << "a show answer after the page has gone asks for no shelves";
}

TEST_F(ShowControllerTest, APickedVideoTellsThePlayerWhereItWasPicked) {
    ShowActions actions;
    actions.collections = &collections;
    std::vector<std::pair<std::string, analytics::ContentOrigin>> picked;
    // With this action set, a picked video goes here together with its place on the page, which
    // the plain play action does not receive.
    actions.playPicked = [&](const std::string& guid, const analytics::ContentOrigin& where) {
        picked.emplace_back(guid, where);
    };
    ShowController controller(shows, pages, std::move(actions), "harbour-lights");
    shows.loads[0](withEditorials(detail("Harbour Lights", {1}), "show-1-page"));
    const VideoPageResult episodes = twoEpisodes();
    // Confirms which list is being answered before episodes are put into it.
    ASSERT_TRUE(pages.requests.at(0).full);
    pages.requests[0].done(episodes);
    collections.loads.at(0).second(editorialPage({collectionOf("extras", "videos", {"v9"}, "Extras")}));
    QCoreApplication::processEvents();
    // Quick play has no video until the episodes are in, and the steps below depend on it.
    ASSERT_TRUE(controller.quickPlayModel().quickPlayVideo());
    // The smart tile names the episode below its season and episode.
    auto* smartTile = controller.quickPlayTiles();
    ASSERT_EQ(smartTile->count(), 1);
    const QModelIndex first = smartTile->index(0);
    EXPECT_TRUE(
        smartTile->data(first, VideoTileListModel::TitleRole).toString().contains(QStringLiteral(" | ")));
    EXPECT_EQ(smartTile->data(first, VideoTileListModel::SubtitleRole).toString(),
              QStringLiteral("Episode 1"));

    // Three ways to pick a video, in the order in which the entries are checked: the smart tile,
    // the second episode and the first editorial tile.
    controller.quickPlay();
    controller.playVideo(ShowController::Episodes, 1);
    controller.openEditorialVideo(0, 0);
    ASSERT_EQ(picked.size(), 3u);
    const analytics::ContentOrigin& smart = picked[0].second;
    EXPECT_EQ(picked[0].first, "guid-e1");
    // Positions are reported from 1, while the calls take indexes from 0: episode index 1 comes
    // out as position 2 below.
    EXPECT_EQ(smart.contentPosition, 1);
    EXPECT_EQ(smart.shelfPosition, 1);
    EXPECT_EQ(smart.shelfName, "Smart Tile");
    EXPECT_EQ(smart.smartTileTitle, controller.quickPlayModel().title()->toStdString());
    // No progress is stored for this viewer, which makes them new to the show and the first
    // episode the one to offer.
    EXPECT_EQ(smart.smartTileScenario, "New to Show");
    EXPECT_EQ(smart.smartTileVideoID, "e1");
    EXPECT_EQ(smart.smartTileEpisodeName, "Episode 1");
    const analytics::ContentOrigin& shelf = picked[1].second;
    EXPECT_EQ(picked[1].first, "guid-e2");
    EXPECT_EQ(shelf.contentPosition, 2);
    EXPECT_EQ(shelf.shelfPosition, 1);
    EXPECT_EQ(shelf.shelfName, controller.episodeShelf()->title().toStdString());
    // The smart tile's details stay empty for a video picked from an ordinary shelf.
    EXPECT_FALSE(shelf.smartTileScenario);
    // Editorial shelves are numbered after the season's one video shelf.
    EXPECT_EQ(picked[2].first, "guid-extra");
    EXPECT_EQ(picked[2].second.shelfPosition, 2);
    EXPECT_EQ(picked[2].second.shelfName, "Extras");
}

TEST_F(ShowControllerTest, APeekActsOnTheVideoItOpenedOnAndOnNoneOnceItHasLeftTheList) {
    ShowActions actions;
    actions.collections = &collections;
    std::vector<std::string> played;
    actions.play = [&](const std::string& guid, std::optional<int>) { played.push_back(guid); };
    actions.userId = [] { return std::optional<std::string>("viewer"); };
    ShowController controller(shows, pages, std::move(actions), "harbour-lights");
    shows.loads[0](withEditorials(detail("Harbour Lights", {1, 2}), "show-1-page"));
    // Ids carry the season and episode, such as s2e1, so videos at the same place in two seasons
    // can be told apart.
    const auto season = [](int number, std::vector<int> episodes) {
        VideoPageResult page;
        for (int n : episodes) {
            VideoItem video;
            video.id = "s" + std::to_string(number) + "e" + std::to_string(n);
            video.guid = "guid-" + video.id;
            video.videoType = "Full Episode";
            video.seasonNumber = std::to_string(number);
            video.episodeNumber = std::to_string(n);
            page.videos.push_back(video);
        }
        return page;
    };
    // The season's episodes: its latest request for full episodes.
    const auto answer = [&](const VideoPageResult& page) {
        // Searches from the newest request backwards and answers the first one for full episodes,
        // passing over requests for clips and older seasons.
        for (auto r = pages.requests.rbegin(); r != pages.requests.rend(); ++r)
            if (r->full) {
                r->done(page);
                return;
            }
    };
    // The page opens at season 2, the latest of the two.
    answer(season(2, {1, 2}));
    QCoreApplication::processEvents();

    controller.peekOpened(ShowController::Episodes, 1);
    controller.performPeekAction(QStringLiteral("Play Video"));
    // The first action uses up the peek, so repeating it plays nothing.
    controller.performPeekAction(QStringLiteral("Play Video"));
    EXPECT_EQ(played, std::vector<std::string>{"guid-s2e2"}) << "the peeked video, once";

    // Another season takes the list's places under an open peek: its action plays none of them.
    controller.peekOpened(ShowController::Episodes, 1);
    // Index 1 selects season 1. Row 1 held s2e2 when the peek opened and will hold s1e2, so a peek
    // that remembered its row would play the wrong episode.
    controller.didUpdateSeason(1);
    answer(season(1, {1, 2}));
    QCoreApplication::processEvents();
    // Proves that the new list is filled: the peek finds nothing because its video has gone, not
    // because the list is empty.
    ASSERT_EQ(controller.episodeModel().videos().size(), 2u);
    controller.performPeekAction(QStringLiteral("Play Video"));
    EXPECT_EQ(played.size(), 1u);
}

// Progress a player opened from the page records shows on the episode's tile and moves the smart
// tile on, without the page being opened again.
TEST_F(ShowControllerTest, ProgressRecordedWhileThePageWaitsShowsOnItsTilesAndSmartTile) {
    ShowActions actions;
    // The tiles read progress through their own environment, so the viewer is given both here and
    // in the actions.
    auto tiles = std::make_shared<TileEnvironment>();
    tiles->userId = [] { return std::optional<std::string>("viewer"); };
    actions.tiles = tiles;
    actions.userId = [] { return std::optional<std::string>("viewer"); };
    std::function<void()> watchesChanged;
    int subscriptions = 0;
    // Keeps the controller's callback so the test can announce a change itself. The returned
    // Disposable holds nothing to undo.
    actions.observeWatches = [&](QObject*, std::function<void()> changed) {
        ++subscriptions;
        watchesChanged = std::move(changed);
        return Disposable{};
    };
    auto controller = std::make_unique<ShowController>(shows, pages, std::move(actions), "harbour-lights");
    ASSERT_EQ(subscriptions, 1);
    shows.loads[0](detail("Harbour Lights", {1}));
    const VideoPageResult episodes = twoEpisodes();
    pages.requests.at(0).done(episodes);
    QCoreApplication::processEvents();
    // Held by reference across all the changes below, so the model must be updated in place.
    const ShowQuickPlayModel& quick = controller->quickPlayModel();
    ASSERT_EQ(quick.userQuickPlayState(), UserQuickPlayState::userHasNoShowHistory);
    VideoTileListModel* shelf = controller->episodes();
    const auto progress = [&](int row) {
        return shelf->data(shelf->index(row), VideoTileListModel::ProgressRole);
    };
    // A tile without progress may give an invalid value or zero; both count as none.
    EXPECT_FALSE(progress(0).isValid() && progress(0).toDouble() > 0);

    // The player stores 40 % of the first episode, then again as it uploads.
    WatchProgress watch;
    // A fraction, not a percentage: 0.4 is 40 %, and the tile reports the same 0.4.
    watch.percentViewed = 0.4;
    watch.watchDuration = 600;
    watch.lastWatched = QDateTime::currentDateTime();
    pages.watches["e1"] = watch;
    // The callback carries no data. The controller has to read the stored progress again, which is
    // why the map is changed first.
    watchesChanged();
    // The second call finds the same progress, and must leave the tile and the offered episode as
    // the first one did.
    watchesChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(quick.userQuickPlayState(), UserQuickPlayState::userPlaybackInMiddleOfAnEpisode);
    ASSERT_TRUE(quick.quickPlayVideo());
    EXPECT_EQ(quick.quickPlayVideo()->video().id, "e1");
    EXPECT_NEAR(progress(0).toDouble(), 0.4, 1e-9);

    // Watched to the end: the tile offers the next episode.
    pages.watches["e1"].percentViewed = 1.0;
    watchesChanged();
    QCoreApplication::processEvents();
    ASSERT_TRUE(quick.quickPlayVideo());
    EXPECT_EQ(quick.quickPlayVideo()->video().id, "e2");
}

/// The viewer's favourites as the store keeps them, with changes that answer when told.
struct FakeFavorites {
    // What the store would answer now. Tests set it by hand, since recording a change does not
    // alter it.
    bool stored = false;
    // When false there is no viewer, and a change is refused before it starts.
    bool userKnown = true;
    // For each change, whether it adds, and the callback for its outcome. The callback can be
    // called more than once.
    std::vector<std::pair<bool, std::function<void(bool)>>> changes;
    std::vector<QString> alerts;

    ShowActions actions() {
        // The callbacks capture this object, so it has to be declared before the controller that
        // uses them.
        ShowActions a;
        a.isFavorite = [this](const std::string&) { return stored; };
        a.setFavorite = [this](const std::string&, bool add, std::function<void(bool)> done) {
            // Returning false means the change never started: the callback is dropped and no
            // outcome will follow.
            if (!userKnown)
                return false;
            changes.emplace_back(add, std::move(done));
            return true;
        };
        a.alert = [this](const QString& message) { alerts.push_back(message); };
        return a;
    }
};

TEST_F(ShowControllerTest, FavouriteButtonConfirmsOnlyAChangeThatStartsAndFallsBackToTheStoreOnFailure) {
    FakeFavorites favorites;
    favorites.stored = true;
    ShowController controller(shows, pages, favorites.actions(), "harbour-lights");
    std::vector<std::pair<QString, bool>> confirmations;
    QObject::connect(&controller, &ShowController::favoriteConfirmed,
                     [&](const QString& text, bool added) { confirmations.emplace_back(text, added); });
    EXPECT_FALSE(controller.canFavorite()) << "no heart before the show is known";
    shows.loads[0](detail("Harbour Lights", {1}));
    EXPECT_TRUE(controller.canFavorite());
    ASSERT_TRUE(controller.isFavorite()) << "read from the store with the show";

    // A removal that fails: confirmed at once, then the button shows the stored state again.
    controller.toggleFavorite();
    // The button flips on the tap, before the store has answered.
    EXPECT_FALSE(controller.isFavorite());
    ASSERT_EQ(favorites.changes.size(), 1u);
    EXPECT_FALSE(favorites.changes[0].first);
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].first, "Removed from your favorites");
    EXPECT_FALSE(confirmations[0].second);
    // A failure sends the button back to the store's value, which is still true, and alerts once.
    favorites.changes[0].second(false);
    EXPECT_TRUE(controller.isFavorite());
    EXPECT_EQ(favorites.alerts.size(), 1u);

    // An addition that is stored.
    favorites.stored = false;
    controller.toggleFavorite(); // from the stale flag: a removal of a show no longer stored
    favorites.changes.back().second(true);
    // The store now agrees with the removal, so the tap after this one is an addition.
    EXPECT_FALSE(controller.isFavorite());
    controller.toggleFavorite();
    EXPECT_TRUE(favorites.changes.back().first);
    EXPECT_EQ(confirmations.back().first, "Added to your favorites");
    favorites.stored = true;
    favorites.changes.back().second(true);
    EXPECT_TRUE(controller.isFavorite());
    EXPECT_EQ(favorites.alerts.size(), 1u);

    // Without a viewer nothing flips and nothing is confirmed.
    favorites.userKnown = false;
    // Keeps the count from before the tap, since earlier steps have already confirmed several
    // changes.
    const auto confirmed = confirmations.size();
    controller.toggleFavorite();
    EXPECT_TRUE(controller.isFavorite());
    EXPECT_EQ(confirmations.size(), confirmed);
}

// The store keeps a change whose upload the server refused, and uploads it again later: the
// viewer is not told that it failed, nor invited to tap again, which would undo it.
TEST_F(ShowControllerTest, AStoredFavouriteChangeWhoseUploadFailsStandsWithoutAnAlert) {
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "addition" : "removal");
        FakeFavorites favorites;
        // Starts from the opposite state, so the first tap makes the change named by the case.
        favorites.stored = !add;
        ShowController controller(shows, pages, favorites.actions(), "harbour-lights");
        shows.loads.back()(detail("Harbour Lights", {1}));
        controller.toggleFavorite();
        ASSERT_EQ(favorites.changes.size(), 1u);
        favorites.stored = add;
        // One change reports twice, first for the store and then for the upload. A failure after a
        // stored change leaves the button alone, while a failure as the first report reverts it
        // and alerts.
        favorites.changes[0].second(true);  // stored
        favorites.changes[0].second(false); // the upload failed; the record stays as changed
        EXPECT_EQ(controller.isFavorite(), add);
        EXPECT_TRUE(favorites.alerts.empty());
    }
}

// The button takes a second tap once the confirmation has gone, while the first change's upload
// may still be on its way; the removal joins that upload and hears its failure too. Both
// changes stood in the store, so the failure is no reason to alert over the viewer's last word.
TEST_F(ShowControllerTest, AnEarlierTapsFailedUploadDoesNotAlertOverTheNextChange) {
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "added, then removed" : "removed, then added");
        FakeFavorites favorites;
        favorites.stored = !add;
        ShowController controller(shows, pages, favorites.actions(), "harbour-lights");
        shows.loads.back()(detail("Harbour Lights", {1}));
        controller.toggleFavorite();
        favorites.stored = add;
        favorites.changes[0].second(true); // stored; its upload is on its way
        // The second tap comes between the two reports of the first change, so two callbacks are
        // open at once.
        controller.toggleFavorite();
        ASSERT_EQ(favorites.changes.size(), 2u);
        EXPECT_EQ(favorites.changes[1].first, !add);
        favorites.stored = !add;
        favorites.changes[1].second(true);
        // Both callbacks hear of the failure, the older one first. Neither may alert or bring back
        // the first tap's state: with add true the button must end at false.
        favorites.changes[0].second(false); // the shared upload fails
        favorites.changes[1].second(false);
        EXPECT_EQ(controller.isFavorite(), !add);
        EXPECT_TRUE(favorites.alerts.empty());
    }
}

TEST_F(ShowControllerTest, OnlyAnAddedFavouriteLeadsToTheOfferToRegister) {
    FakeFavorites favorites;
    ShowActions actions = favorites.actions();
    std::vector<std::pair<QString, std::optional<std::int64_t>>> offers;
    // The other conditions of the offer are left unset, and the offer is still made.
    actions.registrationOffer.profilesOffered = [] { return true; };
    actions.registrationOffer.open = [&](const QString& title, std::optional<std::int64_t> season) {
        offers.emplace_back(title, season);
    };
    ShowController controller(shows, pages, std::move(actions), "harbour-lights");
    shows.loads[0](detail("Harbour Lights", {1, 3}));
    // The strip is "3", "1", so index 1 chooses season 1. The offer must still carry 3, the season
    // the page opened at.
    controller.didUpdateSeason(1);
    controller.toggleFavorite();
    // The offer waits for the confirmation to end instead of coming with the tap.
    controller.favoriteConfirmationEnded();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].first, "Harbour Lights");
    EXPECT_EQ(offers[0].second, 3) << "the default season, not the one chosen";
    // The store has to hold the addition first, so that the next tap counts as a removal.
    favorites.stored = true;
    favorites.changes.back().second(true);
    controller.toggleFavorite(); // a removal
    controller.favoriteConfirmationEnded();
    EXPECT_EQ(offers.size(), 1u);
}

// The offer keeps to once a session, unless the session is more than a day old; it is never made
// while profiles are off or to a viewer who has one.
TEST_F(ShowControllerTest, TheOfferToRegisterComesOnceASessionUnlessTheSessionIsADayOld) {
    // Each row changes what decides the offer. A day is 86,400 seconds: at exactly that age an
    // offer already shown is not repeated, and one second later it is. The last row has an old
    // session and still gets none, because profiles being off outweighs its age.
    struct Case {
        const char* name;
        bool profilesOffered, signedIn, shownThisSession;
        qint64 sessionAgeSeconds;
        bool offered;
    } cases[] = {
        {"first time this session", true, false, false, 60, true},
        {"shown already", true, false, true, 60, false},
        {"shown, session exactly a day old", true, false, true, 86'400, false},
        {"shown, session over a day old", true, false, true, 86'401, true},
        {"signed in to a profile", true, true, false, 60, false},
        {"profiles off", false, false, false, 86'401, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        // Taken before the clock moves, so the session's age equals the advance that follows.
        QDateTime start = clock.now();
        // The ages are in seconds and the clock takes milliseconds.
        clock.advance(c.sessionAgeSeconds * 1000);
        FakeFavorites favorites;
        ShowActions actions = favorites.actions();
        int offers = 0;
        // A reference into the actions, so the offer must be filled in before the actions are
        // moved into the controller.
        RegistrationOffer& offer = actions.registrationOffer;
        offer.profilesOffered = [&c] { return c.profilesOffered; };
        offer.profileSignedIn = [&c] { return c.signedIn; };
        offer.shownThisSession = [&c] { return c.shownThisSession; };
        offer.sessionStart = [start] { return start; };
        // The age is measured on the manual clock, which makes the one-second difference exact.
        offer.clock = &clock;
        offer.open = [&](const QString&, std::optional<std::int64_t>) { ++offers; };
        ShowController controller(shows, pages, std::move(actions), "harbour-lights");
        shows.loads.back()(detail("Harbour Lights", {1}));
        controller.toggleFavorite();
        controller.favoriteConfirmationEnded();
        EXPECT_EQ(offers, c.offered ? 1 : 0);
    }
}

TEST_F(ShowControllerTest, ASharedShowCarriesItsTitleAndHashtag) {
    // An absent tag leaves the hashtag out, while an empty one still adds a lone "#". The last row
    // changes the app's name to show that it comes from the actions.
    struct Case {
        const char* appName;
        std::optional<std::string> twitter;
        const char* text;
    } cases[] = {
        {"Ostrel", "HarborLights",
         "Watching Harbor Lights on the Ostrel app. #HarborLights Download it here"},
        {"Ostrel", std::nullopt, "Watching Harbor Lights on the Ostrel app. Download it here"},
        {"Ostrel", "", "Watching Harbor Lights on the Ostrel app. # Download it here"},
        {"Zintar", std::nullopt, "Watching Harbor Lights on the Zintar app. Download it here"},
    };
    for (const Case& c : cases) {
        std::vector<ShareParameters> shared;
        ShowActions actions;
        actions.appName = QString::fromUtf8(c.appName);
        actions.shareLink = [] { return QStringLiteral("https://www.ostrel.example/shows/?cmp=app_share"); };
        actions.share = [&](const ShareParameters& parameters) { shared.push_back(parameters); };
        ShowController controller(shows, pages, std::move(actions), "harbor-lights");
        auto d = detail("Harbor Lights", {1});
        // With no tag the show's social record stays unset altogether, instead of holding an empty
        // value.
        if (c.twitter)
            d.show.social = ShowDTO::Social{.twitter = c.twitter};
        shows.loads.back()(d);
        controller.share();
        ASSERT_EQ(shared.size(), 1u);
        // One text serves as title, message and subject, so a change to the wording has to reach
        // all three.
        EXPECT_EQ(shared[0].title, QString::fromUtf8(c.text));
        EXPECT_EQ(shared[0].message, QString::fromUtf8(c.text));
        EXPECT_EQ(shared[0].subject, QString::fromUtf8(c.text));
        // The link is passed on exactly as the action returned it, with its query.
        EXPECT_EQ(shared[0].linkURLString, "https://www.ostrel.example/shows/?cmp=app_share");
    }
}

} // namespace
} // namespace ostrel
