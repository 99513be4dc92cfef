/*
 * Checks that pages of a show's videos fetched from a service end up in the store file, can be
 * read back by a later launch without a request, and feed the question whether a viewer has
 * history with a show. A fake service answers from a map of pages and records what it was asked.
 * Launch bundles store, environment and pages over one file, so building two in turn on the same
 * path plays a restart. Store writes are queued, which is why the tests drain the store before
 * they rely on them.
 */
#include "store/Waiting.h"

#include "content/ContentEnvironment.h"
#include "content/model/ContentSchema.h"
#include "content/model/Show.h"
#include "content/model/UserRecords.h"
#include "content/model/Video.h"
#include "foundation/ErrorDefinitions.h"
#include "store/DataStore.h"
#include "ui/tiles/StoredVideoPages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

/// Pages of one show's videos, counted per request; a page without an answer fails.
class PagedVideos : public VideoService {
public:
    std::map<int, std::vector<std::string>> pages;
    // Pages below this number report that more follow: with 2, page 1 has a next page and page 2
    // has none.
    int lastPage = 0;
    int requests = 0;
    std::optional<int> askedSeason;
    bool askedNewestFirst = false;

    void getVideos(const std::string&, std::optional<int> season, bool, bool newestFirst, int page,
                   Completion<VideoPage> done) override {
        // Counted before the lookup, so a request that ends in an error counts as well.
        ++requests;
        askedSeason = season;
        askedNewestFirst = newestFirst;
        auto it = pages.find(page);
        if (it == pages.end())
            return done(AllErrorDefinitions::serviceNoData.makeError("no such page"));
        VideoPage answer;
        for (const auto& guid : it->second) {
            VideoDTO v;
            v.id = guid;
            v.guid = guid;
            v.title = "Title " + guid;
            v.available = QDateTime::fromSecsSinceEpoch(1, QTimeZone::utc());
            v.expiration = QDateTime::fromSecsSinceEpoch(4102444800, QTimeZone::utc());
            answer.videos.push_back(v);
        }
        answer.hasMore = page < lastPage;
        done(std::move(answer));
    }
    // These overrides never call their completion, so a test that came to need one of them would
    // wait in vain; only getVideos answers.
    void getVideoByGuid(const std::string&, Completion<VideoWithIncludes>) override {}
    void getVideoByPermalink(const std::string&, Completion<VideoWithIncludes>) override {}
    void getVideoAfterDate(const std::string&, const QDateTime&, Completion<VideoWithIncludes>) override {}
    void getVideosFromShows(const std::vector<ShowDTO>&, int, bool, Completion<VideosWithIncludes>) override {
    }
    void getVideosFromWatches(const std::vector<WatchDTO>&, Completion<VideosWithIncludes>) override {}
    void getVideosFromSearchQuery(const std::string&, bool, int, Completion<VideoSearchPage>) override {}
};

/// One run of the app over the store file.
struct Launch {
    Launch(const QString& path, Clock& clock, PagedVideos& videos)
        : slot(DataStore::openFile(path, contentSchema()).value())
        , env(slot, clock, ContentServices{}, [] { return ContentSettings{}; }, {})
        , pages(env, videos, [] { return std::optional<std::string>("viewer"); }) {}
    // Finishes the queued store work while the members still stand, so that the next launch on
    // this path finds all of it in the file.
    ~Launch() { slot->drain(); }
    Result<VideoPageResult> fetch(int page, std::optional<std::int64_t> season = 2) {
        // Turns the callback into a return value: the completion fills `out` while runUntil keeps
        // things going, and a wait that ends without an answer is reported as a failure.
        std::optional<Result<VideoPageResult>> out;
        pages.videosForShow(show, page, season, true, std::nullopt,
                            [&](Result<VideoPageResult> r) { out.emplace(std::move(r)); });
        EXPECT_TRUE(test::runUntil([&] { return out.has_value(); }));
        return std::move(*out);
    }
    // Members are built in this order, whatever the initialiser list says: the environment takes
    // the slot and the pages take the environment, so the three must stay in sequence.
    StoreSlot slot;
    ContentEnvironment env;
    StoredVideoPages pages;
    ShowRef show{"show-1", "Harbour Lights", false};
};

std::vector<std::string> guids(const std::vector<VideoItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(item.guid);
    return out;
}

TEST(StoredVideoPagesTest, ServerPagesAreStoredAndTheNextLaunchShowsThemWithoutAsking) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.sqlite");
    ManualClock clock;
    PagedVideos videos;
    // "b" stands ahead of "a", so a result sorted by guid instead of kept in server order would
    // fail below.
    videos.pages = {{1, {"b", "a"}}, {2, {"c"}}};
    videos.lastPage = 2;
    {
        // The enclosing block ends this launch, draining its store, before the second one opens
        // the same file. The clock and the fake service live outside it and carry over.
        Launch app(path, clock, videos);
        auto first = app.fetch(1);
        ASSERT_TRUE(first.ok()) << first.error().description();
        EXPECT_EQ(guids(first->videos), (std::vector<std::string>{"b", "a"})); // server order
        EXPECT_TRUE(first->hasNextPage);
        EXPECT_EQ(first->videos.front().showId, std::optional<std::string>("show-1"));
        EXPECT_EQ(videos.askedSeason, std::optional<int>(2));
        EXPECT_TRUE(videos.askedNewestFirst); // not a classic show
        auto second = app.fetch(2);
        ASSERT_TRUE(second.ok());
        EXPECT_FALSE(second->hasNextPage);
        // Another season's page is kept apart.
        videos.pages = {{1, {"other"}}};
        videos.lastPage = 1;
        ASSERT_TRUE(app.fetch(1, 3).ok());
        // A failed page answers its error and stores nothing.
        EXPECT_FALSE(app.fetch(7).ok());
    }
    // The clock is moved in milliseconds and the age is read in seconds, hence the 90 expected for
    // the first page.
    clock.advance(90 * 1000);
    // Taken before the second launch is built, so the comparison at the end covers its start as
    // well as its cached reads.
    const int asked = videos.requests;
    Launch app(path, clock, videos);
    const CachedVideos cached = app.pages.cachedVideos(app.show, 2, true);
    // Both pages of season 2 come back joined in page order. Season 3's page 1 has not replaced
    // this season's page 1, and the failed page 7 adds nothing to the count of two.
    EXPECT_EQ(guids(cached.videos), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(cached.numberOfPagesCached, 2);
    EXPECT_TRUE(cached.isComplete);
    EXPECT_EQ(cached.firstPageAge, std::optional<std::int64_t>(90));
    EXPECT_EQ(guids(app.pages.cachedVideos(app.show, 3, true).videos), (std::vector<std::string>{"other"}));
    EXPECT_TRUE(app.pages.cachedVideos(app.show, 2, false).videos.empty()); // clips were never fetched
    EXPECT_EQ(videos.requests, asked);
}

TEST(StoredVideoPagesTest, HistoryCountsEveryStoredVideoOfTheShowAndEveryRecordOfTheViewer) {
    QTemporaryDir dir;
    ManualClock clock;
    PagedVideos videos;
    videos.pages = {{1, {"a"}}};
    videos.lastPage = 1;
    Launch app(dir.filePath("store.sqlite"), clock, videos);
    DataStore& store = app.env.records().store();
    // The show with "a", which the page loads, and "b", stored from elsewhere; "c" is another show's.
    store.write([](Context& c) {
        for (const char* id : {"show-1", "show-2"}) {
            Show show;
            show.id = id;
            show.name = id;
            c.insert(show);
        }
    });
    // The helper below looks a show up by id and uses its row, so both shows must be stored before
    // it is called.
    store.drain();
    ASSERT_TRUE(app.fetch(1).ok());
    const auto watch = [&](const char* video, const char* show, std::optional<std::string> user,
                           double viewed) {
        store.write([=](Context& c) {
            auto owner = c.first<Show>(Filter::of<Show>().eq("id", show));
            auto stored = c.first<Video>(Filter::of<Video>().eq("id", video));
            // A video already stored is reused, so repeated calls for "b" add further watch
            // records to one video; "c" is created on its first call.
            if (!stored) {
                stored = Video{};
                stored->id = video;
                stored->guid = video;
            }
            stored->show = owner->row;
            // Saved before the record is made, because the record refers to the video by its row.
            c.save(*stored);
            Watch record;
            record.video = stored->row;
            record.userID = user;
            record.percentViewed = viewed;
            // Off the list in every record, so the history found below cannot come from the
            // continue-watching list.
            record.onContinueWatchingList = false;
            c.insert(record);
        });
        store.drain();
    };
    // Only the id is filled in, so the show has to be found through the stored video "a"; the
    // records themselves hang on "b" and "c".
    VideoItem loaded;
    loaded.id = "a";
    const std::optional<std::string> viewer = "viewer";
    EXPECT_FALSE(app.pages.showHasHistory(loaded, viewer));
    watch("c", "show-2", viewer, 0.5);
    watch("b", "show-1", viewer, 0.004); // rounds below the least that is tracked
    watch("b", "show-1", std::string("someone-else"), 0.5);
    EXPECT_FALSE(app.pages.showHasHistory(loaded, viewer));
    // A record without a user belongs to no viewer: it leaves the answer for "viewer" at false,
    // yet counts when the question is asked without one.
    watch("b", "show-1", std::nullopt, 0.5);
    EXPECT_FALSE(app.pages.showHasHistory(loaded, viewer));
    EXPECT_TRUE(app.pages.showHasHistory(loaded, std::nullopt)) << "records kept without a viewer";
    watch("b", "show-1", viewer, 0.3);
    EXPECT_TRUE(app.pages.showHasHistory(loaded, viewer)) << "off the list, on a video not loaded";
    // With no stored video of this id there is no show to look under, so the answer is false
    // despite the records above.
    loaded.id = "unknown";
    EXPECT_FALSE(app.pages.showHasHistory(loaded, viewer));
}

} // namespace
