/*
 * Drives a video collection model through cached and paged loading, with a page source that
 * answers only when the test says so. A test usually calls reset with a show and season, may
 * preload from the cached answer, starts loading, and then answers the recorded requests by index.
 * The model's videos and load state can be read straight after an answer, but its signals come
 * through the event loop, so tests that count or order them call settle first.
 */
#include "ui/tiles/VideoCollectionModel.h"

#include "foundation/ErrorDefinitions.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// One string serves as id, guid and title, so a test can tell from the id alone which batch a
// video came from.
VideoItem video(const std::string& id) {
    VideoItem v;
    v.id = id;
    v.guid = id;
    v.title = id;
    v.videoType = "Full Episode";
    return v;
}

// Numbers the ids from 0: videos("a", 3) gives a0, a1 and a2. Batches that must stay distinct need
// different prefixes.
std::vector<VideoItem> videos(const std::string& prefix, int count) {
    std::vector<VideoItem> out;
    for (int i = 0; i < count; ++i)
        out.push_back(video(prefix + std::to_string(i)));
    return out;
}

/// Holds every page request until the test answers it.
class FakePages : public VideoPageSource {
public:
    struct Request {
        int page;
        std::optional<std::int64_t> season;
        Completion<VideoPageResult> done;
    };
    CachedVideos cached;
    std::vector<Request> requests;

    // Ignores its arguments and returns whatever the test last put in cached, so that must be set
    // before the model preloads.
    CachedVideos cachedVideos(const ShowRef&, std::int64_t, bool) override { return cached; }
    void videosForShow(const ShowRef&, int page, std::optional<std::int64_t> season, bool,
                       std::optional<bool>, Completion<VideoPageResult> done) override {
        requests.push_back({page, season, std::move(done)});
    }
    // The completion is moved out before it is called because it may ask for the next page at
    // once. That appends to requests and can reallocate the vector while the call is running. The
    // used entry stays in place, so later indexes don't shift, but each can be answered only once.
    void answer(size_t index, std::vector<VideoItem> items, bool more) {
        auto done = std::move(requests.at(index).done);
        done(VideoPageResult{std::move(items), more});
    }
};

class VideoCollectionModelTest : public ::testing::Test {
protected:
    void settle() { QCoreApplication::processEvents(); }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const auto& v : model.videos())
            out.push_back(v->video().id);
        return out;
    }
    FakePages pages;
    // Declared after pages because it is built on it; members go in reverse order, so the model is
    // destroyed first.
    VideoCollectionModel model{VideoSegmentType::episodes, VideoDisplayType::showLevel, std::nullopt, pages};
    ShowRef show{"show-1", "Harbour Lights", false};
};

TEST_F(VideoCollectionModelTest, PagesLoadInTurnWithCallbacksInOrder) {
    std::vector<std::string> events;
    QObject::connect(&model, &VideoCollectionModel::didCompleteFirstPageLoad,
                     [&] { events.push_back("first"); });
    QObject::connect(&model, &VideoCollectionModel::didUpdateVideoCollection,
                     [&] { events.push_back("update"); });
    QObject::connect(&model, &VideoCollectionModel::didStartPagedServerLoading,
                     [&] { events.push_back("start"); });
    QObject::connect(&model, &VideoCollectionModel::didEndPagedServerLoading,
                     [&] { events.push_back("end"); });
    model.reset(show, 2);
    model.startPagedServerLoading();
    EXPECT_TRUE(model.isLoadingFirstPage());
    EXPECT_TRUE(events.empty()) << "callbacks are queued";
    // Saying that more pages follow makes the model ask for page 2 from inside this completion,
    // before any event is processed.
    pages.answer(0, videos("a", 3), true);
    ASSERT_EQ(pages.requests.size(), 2u);
    EXPECT_EQ(pages.requests[1].page, 2);
    pages.answer(1, videos("b", 2), false);
    settle();
    // Page 1 gives first and then update, page 2 only update, and end comes after the last page's
    // videos.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "first", "update", "update", "end"}));
    EXPECT_EQ(model.serverLoadState(), VideoCollectionModel::LoadState::completed);
    EXPECT_EQ(model.videos().size(), 5u);
    EXPECT_EQ(model.tiles()->count(), 5);
}

TEST_F(VideoCollectionModelTest, FailedPageStopsTheLoadSoItCanBeRestarted) {
    QSignalSpy ended(&model, &VideoCollectionModel::didEndPagedServerLoading);
    model.reset(show, 1);
    model.startPagedServerLoading();
    // Taken by hand because answer() can only deliver videos, not an error.
    auto done = std::move(pages.requests[0].done);
    done(AllErrorDefinitions::serviceNoData.makeError(std::nullopt, "show-1"));
    settle();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(model.serverLoadState(), VideoCollectionModel::LoadState::stopped);
    model.startPagedServerLoading();
    ASSERT_EQ(pages.requests.size(), 2u);
    // No page was loaded, so the restart asks for page 1 again.
    EXPECT_EQ(pages.requests[1].page, 1);
}

TEST_F(VideoCollectionModelTest, ResetMakesEarlierRequestsStale) {
    model.reset(show, 1);
    model.startPagedServerLoading();
    // The new season is fully stored, so nothing new is asked; the old season's page is late.
    pages.cached = {true, 10, 10, videos("s2-", 2), 1};
    model.reset(show, 2);
    model.preloadModelUsingCache(300);
    EXPECT_FALSE(model.shouldStartPagedServerLoading());
    // Index 0 is still season 1's request, the only one made.
    pages.answer(0, videos("s1-", 4), false);
    settle();
    EXPECT_EQ(ids(), (std::vector<std::string>{"s2-0", "s2-1"}));
    EXPECT_EQ(model.lastPageNumberLoaded(), 0);
}

TEST_F(VideoCollectionModelTest, ServerPagesOverwriteStoredOnesInPlace) {
    pages.cached = {false, 400, 400, videos("c", 10), 2};
    model.reset(show, 1);
    // An age of 400 is past the limit of 300, yet the stored videos are shown while a refresh is
    // due.
    model.preloadModelUsingCache(300);
    EXPECT_TRUE(model.cacheAgeRequiresRefresh());
    EXPECT_TRUE(model.hasVideosFromCache());
    model.loadFirstPageFromServerOnly();
    pages.answer(0, videos("s", 4), true);
    // The four server videos replace c0 to c3, and c4 to c9 stay because more pages were
    // announced: 4 + 6 = 10.
    EXPECT_EQ(model.videos().size(), 10u);
    EXPECT_EQ(model.videos()[3]->video().id, "s3");
    EXPECT_EQ(model.videos()[4]->video().id, "c4");
    // Only the first page was wanted, so no second request follows even though more was true.
    EXPECT_EQ(model.serverLoadState(), VideoCollectionModel::LoadState::stopped);

    model.reset(show, 1);
    model.preloadModelUsingCache(300);
    model.startPagedServerLoading();
    pages.answer(1, videos("s", 4), false);
    // This was the last page, so the stored videos beyond it are dropped.
    EXPECT_EQ(model.videos().size(), 4u);
    EXPECT_EQ(model.tiles()->count(), 4);
}

TEST_F(VideoCollectionModelTest, CacheAgeAtTheRefreshTimeIsFresh) {
    // The limit itself still counts as fresh: 300 passes and 301 does not.
    pages.cached = {true, 300, 300, videos("c", 1), 1};
    model.reset(show, 1);
    model.preloadModelUsingCache(300);
    EXPECT_FALSE(model.cacheAgeRequiresRefresh());
    pages.cached = {true, 301, 301, videos("c", 1), 1};
    model.reset(show, 1);
    model.preloadModelUsingCache(300);
    EXPECT_TRUE(model.cacheAgeRequiresRefresh());
    pages.cached = {true, 10, 10, {}, 1};
    model.reset(show, 1);
    model.preloadModelUsingCache(300);
    EXPECT_TRUE(model.cacheAgeRequiresRefresh()) << "pages without viewable videos";
}

TEST_F(VideoCollectionModelTest, StopWhileAPageIsInFlightTakesItButAsksNoMore) {
    QSignalSpy ended(&model, &VideoCollectionModel::didEndPagedServerLoading);
    model.reset(show, 1);
    model.startPagedServerLoading();
    model.stopPagedServerLoading();
    // More pages are announced, but the earlier stop keeps page 2 from being requested.
    pages.answer(0, videos("a", 2), true);
    settle();
    EXPECT_EQ(pages.requests.size(), 1u);
    EXPECT_EQ(model.videos().size(), 2u);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(VideoCollectionModelTest, StartWithoutShowOnlyAnnounces) {
    QSignalSpy started(&model, &VideoCollectionModel::didStartPagedServerLoading);
    // No reset came before this, so the model has no show to ask for.
    model.startPagedServerLoading();
    settle();
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(pages.requests.empty());
    EXPECT_EQ(model.serverLoadState(), VideoCollectionModel::LoadState::stopped);
}

} // namespace
} // namespace ostrel
