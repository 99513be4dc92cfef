/*
 * Drives the content adapter against a local sandbox server and checks both the parsed answers and
 * the requests the server recorded. One sandbox process serves the whole suite, while each test
 * gets its own adapter. Answers arrive asynchronously, so tests store them in an Answer or in
 * locals and wait before reading. Fault rules posted to the sandbox delay, cut off or replace
 * replies, and are removed after each test. The later tests cover refused ids, error codes and an
 * adapter destroyed while requests are in flight.
 */
#include "api/ContentApiAdapter.h"

#include "platform/Clock.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrel {
namespace {

using testing::JournalEntry;
using testing::SandboxProcess;
using testing::waitExactly;
using testing::waitUntil;

/// One answer of an asynchronous operation.
template <typename T> struct Answer {
    std::optional<Result<T>> result;
    int calls = 0;
    Completion<T> handler() {
        // The completion captures this, so an Answer must stay in place and alive until its
        // operation has answered or can no longer do so.
        return [this](Result<T> r) {
            ++calls;
            result.emplace(std::move(r));
        };
    }
    // U repeats T so that the return type is formed only when value() is called. With a plain
    // const T& the struct could not be instantiated for void, and Answer<void> is used below, read
    // through result instead.
    template <typename U = T> const U& value() {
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

/// The journal entries of content requests whose path ends with `suffix`.
std::vector<JournalEntry> requestsTo(const SandboxProcess& sandbox, const std::string& suffix) {
    std::vector<JournalEntry> out;
    for (const JournalEntry& entry : sandbox.journal())
        if (entry.service != "faults" && entry.path.ends_with(suffix))
            out.push_back(entry);
    return out;
}

// The adapter gets its settings through a callback that reads the member, so a test may change
// settings after SetUp. The adapter is declared last and is therefore destroyed before the
// settings and the clock.
class ContentApiAdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sandbox = new SandboxProcess(); }
    // A rule whose count isn't used up would otherwise hit the next test, since the process is
    // shared.
    void TearDown() override { sandbox->control("DELETE", "/sandbox/faults"); }
    static void TearDownTestSuite() {
        delete sandbox;
        sandbox = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running without a server.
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

TEST_F(ContentApiAdapterTest, ReadsShowsAndTheirVideos) {
    Answer<AvailableShowsPage> firstPage;
    // The callback may run once per page. It stores the first page, counts the calls and ends the
    // wait when a page says it is complete.
    int pages = 0;
    bool complete = false;
    adapter->getAvailableShows(std::string("sortTitle"), {{"frontends", std::string("tv")}},
                               [&](const auto& page) {
                                   // This assertion leaves only the lambda. After a failed page
                                   // complete stays false, and the wait below fails the test.
                                   ASSERT_TRUE(page.ok()) << page.error().description();
                                   if (pages++ == 0)
                                       firstPage.handler()(page);
                                   complete = page->isComplete;
                               });
    ASSERT_TRUE(waitUntil([&] { return complete; }));
    const ShowDTO show = firstPage.value().shows.front();
    EXPECT_GE(pages, 1);
    const JournalEntry sent = requestsTo(*sandbox, "/content/shows").front();
    // The caller passed only the frontends filter; the adapter adds the active one itself.
    EXPECT_EQ(sent.queryItem("filter[active]"), "1");
    EXPECT_EQ(sent.queryItem("filter[frontends]"), "tv");
    EXPECT_EQ(sent.queryItem("sort"), "sortTitle");

    Answer<ShowDetail> detail;
    adapter->getShow(*show.urlAlias, detail.handler());
    EXPECT_EQ(detail.value().show.id, show.id);
    EXPECT_FALSE(detail.value().aggregates.empty());

    Answer<VideoPage> episodes;
    adapter->getVideos(show.id, std::nullopt, true, true, 1, episodes.handler());
    const auto& videos = episodes.value().videos;
    ASSERT_FALSE(videos.empty());
    EXPECT_TRUE(videos.front().isFullEpisode());
    EXPECT_EQ(
        requestsTo(*sandbox, "/content/videos").back().queryItem("filter[tveAuthWindow][operator][end]"),
        ">");

    Answer<VideoWithIncludes> byGuid, byPermalink;
    adapter->getVideoByGuid(videos.front().guid, byGuid.handler());
    // A query string after the permalink must not spoil the lookup: the same video is expected as
    // by guid.
    adapter->getVideoByPermalink(*videos.front().permalink + "?utm=x", byPermalink.handler());
    EXPECT_EQ(byGuid.value().video.id, videos.front().id);
    EXPECT_EQ(byGuid.value().shows.count(show.id), 1u);
    EXPECT_EQ(byPermalink.value().video.id, videos.front().id);

    Answer<VideosWithIncludes> newest;
    adapter->getVideosFromShows({show}, 3, false, newest.handler());
    // The 3 is an upper limit, so fewer clips are accepted as well.
    EXPECT_LE(newest.value().videos.size(), 3u);
    for (const auto& clip : newest.value().videos)
        EXPECT_FALSE(clip.isFullEpisode());

    Answer<VideoSearchPage> search;
    adapter->getVideosFromSearchQuery(*show.shortTitle, true, 1, search.handler());
    EXPECT_FALSE(search.value().videos.empty());
}

TEST_F(ContentApiAdapterTest, ReadsCollectionsAndSchedules) {
    Answer<HomepageCollection> home;
    adapter->getHomepageCollection("homepageCollection", 10, home.handler());
    EXPECT_FALSE(home.value().slides.empty());

    Answer<CollectionOfCollections> rows;
    adapter->getCollectionOfCollections("home", 10, rows.handler());
    EXPECT_FALSE(rows.value().children.empty());
    // Rows read directly carry no parent name, in contrast to the combined ones, which take the
    // name of the root they replace.
    EXPECT_EQ(rows.value().children.front().parentCollectionName, std::nullopt);

    Answer<ParallelCollections> parallel;
    adapter->getParallelCollectionOfCollections("home-", 10, parallel.handler());
    EXPECT_FALSE(parallel.value().all.empty());

    Answer<NamedCollectionShows> named;
    adapter->getShowsFromCollectionByName("available-shows", named.handler());
    EXPECT_FALSE(named.value().shows.empty());

    const QDateTime start = QDateTime::currentDateTimeUtc();
    std::vector<bool> completes;
    // Two adjoining windows bring two calls of the same callback, in order, and only the last is
    // marked complete.
    adapter->getSchedule("KOST", {{start, start.addSecs(3600)}, {start.addSecs(3600), start.addSecs(7200)}},
                         [&](const Result<ScheduleWindow>& w) {
                             ASSERT_TRUE(w.ok()) << w.error().description();
                             completes.push_back(w->complete);
                         });
    ASSERT_TRUE(waitUntil([&] { return completes.size() == 2; }));
    EXPECT_EQ(completes, (std::vector<bool>{false, true}));
    const JournalEntry sent = requestsTo(*sandbox, "/content/schedules").front();
    // The adapter extends the call sign it was given: "KOST" is asked for as "KOST-TV".
    EXPECT_EQ(sent.queryItem("filter[station.callSign]"), "KOST-TV");
    // Both windows touch at start + 3600. The first asks only up to start + 3599, which leaves the
    // shared second to the next window.
    EXPECT_EQ(sent.queryItem("filter[startTime][value][1]"), std::to_string(start.toSecsSinceEpoch() + 3599));
}

TEST_F(ContentApiAdapterTest, KeepsFavouritesAndWatchesOfAUser) {
    Answer<AvailableShowsPage> shows;
    adapter->getAvailableShows(std::nullopt, {}, shows.handler());
    const auto list = shows.value().shows;
    ASSERT_GE(list.size(), 7u);
    // Deliberately smaller than the seven favourites added next. The adapter built in SetUp can
    // see it because it asks for its settings through the callback.
    settings.videoPageSize = 3;
    for (std::size_t i = 0; i < 7; ++i) {
        // A fresh Answer per turn is fine because value() waits, so the completion has run before
        // the object goes out of scope.
        Answer<ShowFavoritesDTO> added;
        adapter->postShowFavorite("user-a", list[i].id, added.handler());
        EXPECT_EQ(added.value().showID, list[i].id);
    }
    std::vector<ShowFavoritesDTO> all;
    bool last = false;
    // Pages are appended as they come, and hasMore turning false ends the wait.
    adapter->getShowFavorites("user-a", [&](const Result<ItemsPage<ShowFavoritesDTO>>& page) {
        ASSERT_TRUE(page.ok());
        all.insert(all.end(), page->items.begin(), page->items.end());
        last = !page->hasMore;
    });
    ASSERT_TRUE(waitUntil([&] { return last; }));
    EXPECT_EQ(all.size(), 7u);

    Answer<void> removed, migrated;
    adapter->deleteShowFavorite({"user-a", all.front().id}, removed.handler());
    ASSERT_TRUE(waitUntil([&] { return removed.result.has_value(); }));
    EXPECT_TRUE(removed.result->ok());
    adapter->migrateShowFavorite("user-a", "user-b", migrated.handler());
    ASSERT_TRUE(waitUntil([&] { return migrated.result.has_value(); }));
    EXPECT_TRUE(migrated.result->ok());
    Answer<FavoriteShows> favouriteShows;
    // all still holds the seven favourites read before the removal, so skipping the first, deleted
    // one leaves six.
    adapter->getFavoriteShows({all.begin() + 1, all.end()}, favouriteShows.handler());
    EXPECT_EQ(favouriteShows.value().shows.size(), 6u);

    Answer<VideoPage> episodes;
    adapter->getVideos(list[0].id, std::nullopt, true, false, 1, episodes.handler());
    // A watch without an id is created, and the server's answer supplies the id that the later
    // update relies on.
    WatchDTO watch;
    watch.videoId = episodes.value().videos.front().id;
    watch.percentViewed = 0.5;
    watch.watchDuration = 600;
    Answer<WatchDTO> created;
    adapter->saveWatch(watch, "user-b", created.handler());
    const WatchDTO stored = created.value();
    EXPECT_FALSE(stored.id.empty());
    EXPECT_EQ(stored.percentViewed, 0.5);

    // The copy keeps the stored id, which makes saveWatch update that record instead of creating a
    // second one.
    WatchDTO further = stored;
    further.percentViewed = 0.9;
    Answer<WatchDTO> updated;
    adapter->saveWatch(further, "user-b", updated.handler());
    EXPECT_EQ(updated.value().percentViewed, 0.9);
    const JournalEntry update = requestsTo(*sandbox, "/watches/" + stored.id).back();
    // The update travels as a POST whose header names PATCH as the real method, so both have to be
    // checked.
    EXPECT_EQ(update.method, "POST");
    EXPECT_EQ(update.header("X-HTTP-Method-Override"), "PATCH");

    std::vector<WatchDTO> watches;
    adapter->getWatches("user-b", [&](const Result<ItemsPage<WatchDTO>>& page) {
        ASSERT_TRUE(page.ok()) << page.error().description();
        watches.insert(watches.end(), page->items.begin(), page->items.end());
    });
    ASSERT_TRUE(waitUntil([&] { return !watches.empty(); }));
    EXPECT_EQ(watches.front().percentViewed, 0.9);
}

TEST_F(ContentApiAdapterTest, RefusesIdsThatWouldLeaveTheirPathAndSendsNothing) {
    // The count is compared again at the end: an equal number proves that no refused call reached
    // the server.
    const std::size_t before = sandbox->journal().size();
    std::vector<AppError> errors;
    // The parameter is generic because the refused operations answer with different result types.
    auto collect = [&](auto result) {
        ASSERT_FALSE(result.ok());
        errors.push_back(result.error());
    };
    // Each of these ids would change the path it is put into: by a separator, plain or
    // percent-encoded, by a parent step, by starting a query or fragment, or by leaving the
    // segment empty.
    for (const char* id : {"../../videos", "a/b", "a?b", "a#b", "..", "a%2Fb", ""}) {
        adapter->deleteShowFavorite({"user-a", std::string(id)}, collect);
        adapter->deleteShowFavorite({std::string(id), "f1"}, collect);
        adapter->getWatches(id, collect);
    }
    adapter->postShowFavorite("user-a", std::nullopt, collect);
    adapter->saveWatch(WatchDTO{}, "user-a", collect); // no video to record
    // Seven ids times three operations make 21, and the two calls above bring it to 23. Nothing
    // waits here, so an answer that came later would be missing from the count.
    EXPECT_EQ(errors.size(), 23u);                     // every refusal arrives before the call returns
    for (const auto& e : errors)
        EXPECT_EQ(e.code(), ErrorCode::serviceOther);
    EXPECT_EQ(errors.back().summary(), "VideoId unavailable");

    // Without a usable id the path would name the whole catalogue: an empty answer instead.
    Answer<VideosWithIncludes> fromWatches;
    // An empty id and an unset one are treated alike, and neither is an error in a reading
    // operation.
    WatchDTO unnamed;
    unnamed.videoId = "";
    adapter->getVideosFromWatches({unnamed, WatchDTO{}}, fromWatches.handler());
    EXPECT_TRUE(fromWatches.value().videos.empty());
    Answer<FavoriteShows> fromFavourites;
    adapter->getFavoriteShows({ShowFavoritesDTO{"f", std::nullopt, std::string()}}, fromFavourites.handler());
    EXPECT_TRUE(fromFavourites.value().shows.empty());
    EXPECT_EQ(sandbox->journal().size(), before);
}

TEST_F(ContentApiAdapterTest, BadAnswersEndInTheCodedError) {
    // The reply keeps status 200 and the right content type, so an error can come only from the
    // body.
    auto replace = [](std::string body) {
        return Json{{"action", "replace"},
                    {"status", 200},
                    {"body", std::move(body)},
                    {"contentType", "application/vnd.api+json"}};
    };
    struct Case {
        Json rule;
        ErrorCode code;
    };
    // Only the empty body has a code of its own, serviceNoData. A failed status, a broken
    // connection, cut-off JSON, 5000 nested brackets and a video without its attributes all end in
    // serviceAPIError.
    std::vector<Case> cases = {
        {Json{{"action", "fail"}, {"status", 503}}, ErrorCode::serviceAPIError},
        {Json{{"action", "cutoff"}}, ErrorCode::serviceAPIError},
        {replace(""), ErrorCode::serviceNoData},
        {replace(R"({"data":[{"id":)"), ErrorCode::serviceAPIError},
        {replace(std::string(5000, '[')), ErrorCode::serviceAPIError},
        {replace(R"({"data":[{"id":"v","type":"videos"}]})"), ErrorCode::serviceAPIError},
    };
    for (auto& c : cases) {
        c.rule["path"] = "^/content/videos";
        // One use per rule: each case must meet its own fault, not a leftover of the previous one.
        c.rule["times"] = 1;
        ASSERT_TRUE(sandbox->control("POST", "/sandbox/faults", c.rule.dump()));
        Answer<VideoWithIncludes> answer;
        adapter->getVideoByGuid("any", answer.handler());
        // The text is cut to 80 characters because one rule carries a body of 5000.
        EXPECT_EQ(answer.error().code(), c.code) << c.rule.dump().substr(0, 80);
    }
    // A reading operation of the other kind hands over the parser's own error.
    Json empty = replace(R"({"data":[]})");
    empty["path"] = "^/content/videos";
    empty["times"] = 1;
    ASSERT_TRUE(sandbox->control("POST", "/sandbox/faults", empty.dump()));
    Answer<VideoWithIncludes> none;
    // The body is valid JSON with an empty list, so the failure arises only when the videos are
    // counted.
    adapter->getVideoAfterDate("show-1", QDateTime::currentDateTimeUtc(), none.handler());
    EXPECT_EQ(none.error().summary(), "Expected to find 1 video, instead found 0");
}

TEST_F(ContentApiAdapterTest, AnAdapterThatIsGoneAnswersNothingMore) {
    // The delay holds the replies back until the adapter has been destroyed below. The second rule
    // applies twice, once for the migration and once for the deletion.
    ASSERT_TRUE(sandbox->control(
        "POST", "/sandbox/faults",
        Json{{"path", "^/content/shows"}, {"action", "delay"}, {"delayMs", 300}, {"times", 1}}.dump()));
    ASSERT_TRUE(sandbox->control(
        "POST", "/sandbox/faults",
        Json{{"path", "^/content/users"}, {"action", "delay"}, {"delayMs", 300}, {"times", 2}}.dump()));
    int calls = 0;
    adapter->getShow("anything", [&](auto) { ++calls; });
    // Writes still report: their outcome is the caller's record, whoever sent it.
    std::optional<Result<void>> migrated, failed;
    adapter->migrateShowFavorite("user-x", "user-y", [&](Result<void> r) { migrated.emplace(r); });
    adapter->deleteShowFavorite({"user-x", "no-such-favourite"}, [&](Result<void> r) { failed.emplace(r); });
    adapter.reset();
    ASSERT_TRUE(waitUntil([&] { return migrated && failed; }));
    EXPECT_TRUE(migrated->ok());
    EXPECT_FALSE(failed->ok());
    // The condition is never true, so this waits the full 400 ms. That is longer than the 300 ms
    // delay, so a late answer to the read would have been counted.
    waitExactly([] { return false; }, 400);
    EXPECT_EQ(calls, 0);
}

TEST_F(ContentApiAdapterTest, AnAdapterThatIsGoneNeitherReadsItsSettingsNorContinuesItsReads) {
    // The favourites stay in flight past the adapter; the first window of the schedule answers
    // after it is gone, and would ask for the second.
    ASSERT_TRUE(sandbox->control(
        "POST", "/sandbox/faults",
        Json{{"path", "^/content/users"}, {"action", "delay"}, {"delayMs", 400}, {"times", 1}}.dump()));
    ASSERT_TRUE(sandbox->control(
        "POST", "/sandbox/faults",
        Json{{"path", "^/content/schedules"}, {"action", "delay"}, {"delayMs", 100}, {"times", 2}}.dump()));
    bool owned = true;
    int lateSettings = 0;
    // This adapter replaces the fixture's, because its settings callback has to count the reads
    // that come after the adapter is gone.
    adapter = std::make_unique<ContentApiAdapter>(
        ContentApiCredentials{"ostrel-sandbox-content-key", "ostrel-tests", "session-2"},
        [&] {
            lateSettings += owned ? 0 : 1;
            return settings;
        },
        clock);
    // The sandbox is shared, so requests of earlier tests are counted first and only the
    // difference matters.
    const std::size_t windowsAsked = requestsTo(*sandbox, "/content/schedules").size();
    int answers = 0;
    adapter->getShowFavorites("user-gone", [&](const auto&) { ++answers; });
    const QDateTime start = QDateTime::currentDateTimeUtc();
    adapter->getSchedule("KOST", {{start, start.addSecs(3600)}, {start.addSecs(3600), start.addSecs(7200)}},
                         [&](const auto&) { ++answers; });
    adapter.reset();
    // Set only after reset() has returned, so reads made up to the end of the destruction aren't
    // counted as late.
    owned = false;
    // 800 ms outlasts both delays, 400 for the favourites and 100 for the schedule, and leaves
    // time for a second window to be requested.
    waitExactly([] { return false; }, 800);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(lateSettings, 0);
    // Exactly one more request: the first window was sent before the adapter went, and its reply
    // must not trigger the second.
    EXPECT_EQ(requestsTo(*sandbox, "/content/schedules").size(), windowsAsked + 1);
}

TEST_F(ContentApiAdapterTest, DebugRequestAnswersIndentedText) {
    std::optional<std::string> text, failure;
    // The requested address is returned at once, while the text or the failure follows through one
    // of the two callbacks.
    const std::string shown = adapter->getRawResponse(
        "shows", [&](std::string t) { text = t; }, [&](std::string t) { failure = t; });
    EXPECT_EQ(shown, settings.baseUrl + "shows");
    ASSERT_TRUE(waitUntil([&] { return text || failure; }));
    ASSERT_TRUE(text) << *failure;
    // A line break followed by two spaces and a quote shows that the JSON was reformatted with
    // indentation.
    EXPECT_NE(text->find("\n  \""), std::string::npos);
    adapter->getRawResponse(
        "has space", [&](std::string t) { text = t; }, [&](std::string t) { failure = t; });
    // Read without waiting: an address that can't be built is reported before the call returns.
    EXPECT_EQ(failure, "Unable to construct valid URL to has space");
}

} // namespace
} // namespace ostrel
