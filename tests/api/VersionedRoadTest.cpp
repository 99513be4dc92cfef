/*
 * Drives the content services end to end against one sandbox server shared by the suite, and
 * checks what comes back as well as what was asked of the server. Calls answer through a handler,
 * and each test blocks on the matching `wait()` before it looks at the result. The app-side
 * services in `local` are built on `remote`, whose `vornAPI()` the lower-level tests call
 * directly. Faults posted to the sandbox change its next answers, and its journal shows which
 * requests reached it. The last two tests build a cache of their own instead of using the
 * fixture's.
 */
#include "api/ServiceManagers.h"

#include "support/LogCapture.h"
#include "support/PoolAnswer.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>

namespace ostrel {
namespace {

using testing::PoolAnswer;
using testing::SandboxProcess;
using testing::waitUntil;

// Each test gets new managers over a new temporary folder, so its cache starts empty although the
// server is shared. Members are destroyed in reverse order: `local` goes before the `remote` it
// was built on, and both go before the folder is removed.
class VersionedRoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sandbox = new SandboxProcess(12); }
    static void TearDownTestSuite() {
        delete sandbox;
        sandbox = nullptr;
    }
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body, so no test runs without its
        // managers.
        ASSERT_TRUE(sandbox->ok());
        remote = std::make_unique<RemoteServicesManager>(
            ContentApiCredentials{"sandbox-ostrel-content-api-key", "ostrel-tests", "sid"},
            VersionedContentApi::Settings{sandbox->url("/api/v4.0.0/"), 300, cacheDir.path()});
        local = std::make_unique<LocalServicesManager>(*remote);
    }
    // The sandbox outlives the test, so a fault that was not used up would otherwise hit the next
    // one.
    void TearDown() override { sandbox->control("DELETE", "/sandbox/faults"); }

    static SandboxProcess* sandbox;
    QTemporaryDir cacheDir;
    std::unique_ptr<RemoteServicesManager> remote;
    std::unique_ptr<LocalServicesManager> local;
};
SandboxProcess* VersionedRoadTest::sandbox = nullptr;

// Counts the journal entries whose path is exactly `path`. The journal is shared by the suite, so
// callers compare two counts instead of expecting an absolute one.
std::size_t requestsTo(const SandboxProcess& sandbox, const std::string& path) {
    std::size_t n = 0;
    for (const auto& entry : sandbox.journal())
        if (entry.path == path)
            ++n;
    return n;
}

// Each answer feeds the next call: the first show's name fetches its seasons, then its id and
// those seasons fetch the videos. The fatal assertions in between guard the values that are
// dereferenced next.
TEST_F(VersionedRoadTest, WalksAllShowsAndBuildsOneWithItsSeasonsAndVideos) {
    PoolAnswer<ServiceResponse<std::vector<ShowQo>>> all;
    local->showsService().availableShows(all.handler());
    auto shows = all.wait();
    ASSERT_TRUE(shows.ok()) << shows.error().description();
    ASSERT_FALSE(shows->result.empty());
    // The comparison is strict, so neighbours with equal titles still count as sorted.
    EXPECT_TRUE(std::is_sorted(shows->result.begin(), shows->result.end(),
                               [](const ShowQo& a, const ShowQo& b) { return a.sortTitle < b.sortTitle; }));
    const ShowQo first = shows->result.front();

    PoolAnswer<ServiceResponse<ShowQo>> withSeasons;
    local->showsService().showWithSeasons(first.seriesName, withSeasons.handler());
    auto show = withSeasons.wait();
    ASSERT_TRUE(show.ok()) << show.error().description();
    ASSERT_TRUE(show->result.seasonNumbersWithEpisodes);
    ASSERT_FALSE(show->result.seasonNumbersWithEpisodes->empty());

    PoolAnswer<PageServiceResponse<std::vector<VideoQo>>> videos;
    local->videoService().videosForSeasons(PageServiceRequest("local.videos", {0, 5, 0}), *first.id, false,
                                           *show->result.seasonNumbersWithEpisodes, videos.handler());
    auto page = videos.wait();
    ASSERT_TRUE(page.ok()) << page.error().description();
    ASSERT_FALSE(page->value.empty());
    EXPECT_TRUE(page->value.front().isFullEpisode);
    EXPECT_EQ(page->value.front().show.id, first.id);
    // The total may count videos beyond this page, so it is only bounded from below.
    EXPECT_GE(page->page.totalCount, page->value.size());

    PoolAnswer<ServiceResponse<ShowQo>> missing;
    local->showsService().availableShowByName("no such show", missing.handler());
    // An unknown name must come back as an error, not as a success with an empty show.
    EXPECT_EQ(missing.wait().error().code(), ErrorCode::serviceNoData);
}

TEST_F(VersionedRoadTest, AnswersRepeatsFromTheCacheButNotBadOnes) {
    const PageServiceRequest request("t", {0, 3, 0});
    // Taken before the first call, because earlier tests may already have asked for this path.
    const std::size_t before = requestsTo(*sandbox, "/api/v4.0.0/series");
    for (int i = 0; i < 2; ++i) {
        PoolAnswer<JSONAPIResponse> answer;
        remote->vornAPI()->availableShows(request, answer.handler());
        auto r = answer.wait();
        ASSERT_TRUE(r.ok()) << r.error().description();
        // The first round must go to the server and the second must not, so the flag is false for
        // `i` 0 and true for `i` 1.
        EXPECT_EQ(r->apiResponse.isFromCache, i == 1);
    }
    // Two answers may cost one request: a count of 4 before the loop must be 5 here.
    EXPECT_EQ(requestsTo(*sandbox, "/api/v4.0.0/series"), before + 1);

    // A 200 that does not parse fails, and is not answered from the cache next time.
    ASSERT_TRUE(sandbox->control("POST", "/sandbox/faults",
                                 Json{{"path", "^/api/v4\\.0\\.0/series"},
                                      {"action", "replace"},
                                      {"status", 200},
                                      {"body", "{\"data\": ["},
                                      {"contentType", "application/vnd.api+json"},
                                      {"times", 1}}
                                     .dump()));
    // The page differs from the one cached above; repeating `{0, 3, 0}` would be answered from the
    // cache and never meet the fault. With `times` at 1 the fault is spent on the first call, so
    // the second gets the server's real answer.
    const PageServiceRequest other("t", {3, 3, 0});
    PoolAnswer<JSONAPIResponse> bad, again;
    remote->vornAPI()->availableShows(other, bad.handler());
    EXPECT_EQ(bad.wait().error().code(), ErrorCode::serviceJSONParseError);
    remote->vornAPI()->availableShows(other, again.handler());
    auto retried = again.wait();
    ASSERT_TRUE(retried.ok());
    EXPECT_FALSE(retried->apiResponse.isFromCache);

    ASSERT_TRUE(sandbox->control(
        "POST", "/sandbox/faults",
        Json{{"path", "^/api/v4\\.0\\.0/series"}, {"action", "fail"}, {"status", 404}, {"times", 1}}.dump()));
    PoolAnswer<JSONAPIResponse> notFound;
    // Again a page not asked for before, so that the request reaches the server and its 404.
    remote->vornAPI()->availableShows(PageServiceRequest("t", {6, 3, 0}), notFound.handler());
    EXPECT_EQ(notFound.wait().error().summary(), "Network error (404)");
}

// A link is followed only on the API's own server, and a different port on the same host already
// counts as another one. Both cases must end in an error.
TEST_F(VersionedRoadTest, FollowsNoLinkToAnotherServer) {
    PoolAnswer<JSONValueResponse> foreign;
    remote->vornAPI()->seasonsForShow(ServiceRequest("t"), "http://elsewhere.example.test/v4.0.0/x",
                                      foreign.handler());
    EXPECT_EQ(foreign.wait().error().code(), ErrorCode::serviceOther);
    QUrl otherPort(QString::fromStdString(sandbox->url("/api/v4.0.0/series")));
    // Only the port changes, for example 8080 to 8081, so host and path cannot be what causes the
    // refusal.
    otherPort.setPort(otherPort.port() + 1);
    PoolAnswer<JSONValueResponse> port;
    remote->vornAPI()->seasonsForShow(ServiceRequest("t"), otherPort.toString().toStdString(),
                                      port.handler());
    EXPECT_EQ(port.wait().error().code(), ErrorCode::serviceOther);
}

// The road's cache is one named store under the caches folder: its log lines name it, not a path.
TEST_F(VersionedRoadTest, TheCacheIsTheNamedStoreWithTheGivenTimeToLive) {
    // Must exist before the API object, whose construction already logs the creation of the cache.
    testing::LogCapture log;
    QTemporaryDir caches;
    VersionedContentApi api({"k", "r", "s"}, {sandbox->url("/api/v4.0.0/"), 86400, caches.path()}, nullptr);
    EXPECT_TRUE(log.contains("Created response cache VornAPI-V4-ResponseCache with TTL 86400"));
    EXPECT_TRUE(QFileInfo(caches.filePath(QStringLiteral("VornAPI-V4-ResponseCache"))).isDir());
    // The log is checked right after this returns, without waiting, so the purge has to be
    // finished by then.
    api.cache().purgeNow();
    EXPECT_TRUE(log.contains("Started purging cache VornAPI-V4-ResponseCache"));
    EXPECT_TRUE(log.contains("Finished purging cache VornAPI-V4-ResponseCache"));
}

TEST_F(VersionedRoadTest, AnUnusableCacheFolderOnlyCostsTheCache) {
    // `/proc` is a kernel file system in which no ordinary folder can be created, whatever rights
    // the test runs with.
    ResponseCache cache(QStringLiteral("unusable"), QStringLiteral("/proc/ostrel-cannot-write-here"), 60);
    EXPECT_FALSE(cache.isUsable());
    ApiConnector connector(versionedApiSessionConfiguration({"sandbox-ostrel-content-api-key", "r", "s"}),
                           CallbackQueue::threadPool());
    // One round would prove little, since a first read misses a working cache too. The second
    // would give 1 if anything had been stored.
    for (int i = 0; i < 2; ++i) {
        // The callbacks capture this by reference, so the `wait()` at the end of the round must
        // come before it goes out of scope.
        PoolAnswer<int> one;
        cache.read(
            connector, "t", QUrl(QString::fromStdString(sandbox->url("/api/v4.0.0/series"))), nullptr,
            [&](APIResponse r) { one.handler()(r.isFromCache ? 1 : 0); },
            [&](std::optional<AppError>, std::optional<HttpExchange>) { one.handler()(-1); });
        // 0 stands for a successful answer from the server, 1 for one from the cache and -1 for a
        // failure. Expecting 0 therefore checks both that the request worked and that nothing was
        // cached.
        EXPECT_EQ(one.wait().value(), 0);
    }
}

} // namespace
} // namespace ostrel
