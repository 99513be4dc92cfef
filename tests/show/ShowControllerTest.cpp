#include "screens/show/ShowController.h"

#include "foundation/ErrorDefinitions.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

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

class FakePages : public VideoPageSource {
public:
    struct Request {
        std::optional<std::int64_t> season;
        bool full;
        Completion<VideoPageResult> done;
    };
    std::vector<Request> requests;
    CachedVideos cachedVideos(const ShowRef&, std::int64_t, bool) override { return {}; }
    void videosForShow(const ShowRef&, int, std::optional<std::int64_t> season, bool full,
                       std::optional<bool>, Completion<VideoPageResult> done) override {
        requests.push_back({season, full, std::move(done)});
    }
};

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

class ShowControllerTest : public ::testing::Test {
protected:
    FakeShows shows;
    FakePages pages;
};

TEST_F(ShowControllerTest, SeasonsComeFromTheShowAndATapPointsTheListsAtOne) {
    ShowController controller(shows, pages, ShowActions{}, "harbour-lights");
    shows.loads[0](detail("Harbour Lights", {1, 2}));
    EXPECT_EQ(controller.seasons(), (QStringList{"Season 1", "Season 2"}));
    EXPECT_EQ(controller.selectedSeason(), 1) << "the newest season of a current show";
    EXPECT_EQ(controller.description(), "Three sisters & a lighthouse");
    EXPECT_EQ(pages.requests.back().season, 2);
    controller.didUpdateSeason(0);
    EXPECT_EQ(pages.requests.back().season, 1);
    EXPECT_EQ(controller.selectedSeason(), 0);
}

TEST_F(ShowControllerTest, LinkSeasonIsChosenOnceThenTheViewersChoiceHolds) {
    ShowController controller(shows, pages, ShowActions{}, "harbour-lights", 1);
    shows.loads[0](detail("Harbour Lights", {1, 2, 3}));
    EXPECT_EQ(controller.selectedSeason(), 0);
    controller.didUpdateSeason(2);
    EXPECT_EQ(controller.selectedSeason(), 2);
}

TEST_F(ShowControllerTest, FailedShowLoadFailsThePageAndAFailedVideoListOffersRetry) {
    ShowController controller(shows, pages, ShowActions{}, "gone");
    shows.loads[0](AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "gone"));
    EXPECT_EQ(controller.state(), ContentState::Failed);
    controller.retry();
    shows.loads[1](detail("Back Again", {1}));
    EXPECT_EQ(controller.state(), ContentState::Ready);
    EXPECT_EQ(controller.listState(), ContentState::Loading);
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

TEST_F(ShowControllerTest, AnswerForAnEarlierLoadIsDropped) {
    ShowController controller(shows, pages, ShowActions{}, "a");
    controller.retry(); // not loaded yet: asks again
    shows.loads[1](detail("Newer", {1}));
    shows.loads[0](detail("Older", {1}));
    EXPECT_EQ(controller.title(), "Newer");
}

} // namespace
} // namespace ostrel
