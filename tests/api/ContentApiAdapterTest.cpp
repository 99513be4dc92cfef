#include "api/ContentApiAdapter.h"

#include "platform/Clock.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using testing::SandboxProcess;
using testing::waitUntil;

/// One answer of an asynchronous operation.
template <typename T> struct Answer {
    std::optional<Result<T>> result;
    int calls = 0;
    Completion<T> handler() {
        return [this](Result<T> r) {
            ++calls;
            result.emplace(std::move(r));
        };
    }
    const T& value() {
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        if (!result->ok())
            ADD_FAILURE() << result->error().description();
        return result->value();
    }
    const AppError& error() {
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_FALSE(result->ok());
        return result->error();
    }
};

class ContentApiAdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sandbox = new SandboxProcess(); }
    static void TearDownTestSuite() {
        delete sandbox;
        sandbox = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(sandbox->ok());
        settings.baseUrl = sandbox->url("/content/");
        settings.showEpisodesType = {"Full Episode"};
        settings.searchEpisodesSort = "-airdate";
        settings.searchEpisodesType = "Full Episode";
        settings.searchClipsSort = "-airdate";
        settings.searchClipsType = "Clip";
        settings.videoPageSize = 5;
        settings.timeStepMinutes = 15;
        adapter = std::make_unique<ContentApiAdapter>(
            ContentApiCredentials{"ostrel-sandbox-content-key", "ostrel-tests", "session-1"},
            [this] { return settings; }, clock);
    }

    static SandboxProcess* sandbox;
    SystemClock clock;
    ContentApiSettings settings;
    std::unique_ptr<ContentApiAdapter> adapter;
};
SandboxProcess* ContentApiAdapterTest::sandbox = nullptr;

TEST_F(ContentApiAdapterTest, ReadsAShowAndItsEpisodes) {
    Answer<AvailableShowsPage> shows;
    adapter->getAvailableShows(std::string("sortTitle"), {{"frontends", std::string("tv")}}, shows.handler());
    const auto& page = shows.value();
    ASSERT_FALSE(page.shows.empty());
    const ShowDTO& show = page.shows.front();

    Answer<ShowDetail> detail;
    adapter->getShow(*show.urlAlias, detail.handler());
    EXPECT_EQ(detail.value().show.id, show.id);

    Answer<VideoPage> episodes;
    adapter->getVideos(show.id, std::nullopt, true, true, 1, episodes.handler());
    const auto& videos = episodes.value().videos;
    ASSERT_FALSE(videos.empty());
    EXPECT_TRUE(videos.front().isFullEpisode());

    Answer<VideoWithIncludes> byGuid;
    adapter->getVideoByGuid(videos.front().guid, byGuid.handler());
    EXPECT_EQ(byGuid.value().video.id, videos.front().id);
}

} // namespace
} // namespace ostrel
