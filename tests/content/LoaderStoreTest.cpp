/*
 * Checks what the content loaders put in the store, what they read back, and in which order their
 * answers arrive. The fixture wraps the store in a slot and builds an environment on it; tests
 * that need their own service build a second environment on the same slot, so records written
 * through one can be read through the other. Where answers come on a later turn of the event loop,
 * callbacks set locals captured by reference, and a test has to run the loop until they have fired
 * before it reads the result or returns.
 */
#include "content/ContentFixture.h"
#include "content/FakeContentServer.h"

#include "content/ContentEnvironment.h"
#include "content/load/ScheduleLists.h"
#include "content/load/VideoLoader.h"

using namespace ostrel;

namespace {

class LoaderStoreTest : public test::ContentStoreTest {
protected:
    void SetUp() override {
        ContentStoreTest::SetUp();
        // The slot is built on the store of the base class, so the base SetUp has to run first.
        slot = std::make_unique<StoreSlot>(store);
        env = std::make_unique<ContentEnvironment>(
            *slot, clock, ContentServices{}, [] { return ContentSettings{}; }, nullptr);
    }
    static VideoDTO video(const std::string& guid) {
        VideoDTO v;
        v.id = guid;
        v.guid = guid;
        // The window runs from 1970 to 2100, so these videos count as available and unexpired
        // whenever the tests run.
        v.available = QDateTime::fromSecsSinceEpoch(1, QTimeZone::utc());
        v.expiration = QDateTime::fromSecsSinceEpoch(4102444800, QTimeZone::utc());
        return v;
    }
    // Stores one page of the show "show" and waits for the completion, so the reads that follow
    // find it in place. The wait is also needed because the completion writes to a local of this
    // function. A season of nullopt stands for a page that lists all seasons together.
    void savePage(std::optional<int> season, int number, bool more, const std::string& sort,
                  std::vector<std::string> guids) {
        std::vector<VideoDTO> dtos;
        for (const auto& g : guids)
            dtos.push_back(video(g));
        bool done = false;
        PageStore::savePage(*env, "show", true, season, number, more, sort, dtos, {},
                            [&](Result<std::optional<Page>>) { done = true; });
        ASSERT_TRUE(test::runUntil([&] { return done; }));
    }
    static std::vector<std::string> guids(const std::vector<Video>& videos) {
        std::vector<std::string> out;
        // Dereferenced without a check, so each video passed in must have a guid.
        for (const auto& v : videos)
            out.push_back(*v.guid);
        return out;
    }

    // Members are destroyed in reverse order, so the environment goes before the slot and the
    // clock it was built with.
    ManualClock clock;
    std::unique_ptr<StoreSlot> slot;
    std::unique_ptr<ContentEnvironment> env;
};

TEST_F(LoaderStoreTest, AnAnswerArrivingAfterTheEnvironmentWentIsDropped) {
    // The content API still answers a failure once its caller has gone, as when the app quits
    // while a request is out; what the loader would do with it reads the environment.
    struct HeldAnswer : test::FakeContentServer {
        // The completion is kept instead of called, which lets the test destroy the environment
        // between the request and its answer.
        Completion<VideoWithIncludes> held;
        void getVideoAfterDate(const std::string&, const QDateTime&,
                               Completion<VideoWithIncludes> done) override {
            held = std::move(done);
        }
    };
    // Success and failure take different paths through the loader, so each gets a run of its own,
    // with a new environment because the previous run destroyed its one.
    for (const bool succeeds : {true, false}) {
        env = std::make_unique<ContentEnvironment>(
            *slot, clock, ContentServices{}, [] { return ContentSettings{}; }, nullptr);
        HeldAnswer api;
        // Both callbacks add to the same count, so zero at the end means that neither was heard.
        int heard = 0;
        VideoLoader::nextVideo(
            *env, Show{.id = "show"}, QDateTime::currentDateTimeUtc(), api, [&](const Video&) { ++heard; },
            [&](const AppError&) { ++heard; });
        ASSERT_TRUE(api.held);
        // The order matters: the request must already be out, which the check on the held
        // completion proves, and the environment must be gone before the answer is given.
        env.reset();
        if (succeeds)
            api.held(VideoWithIncludes{.video = video("late")});
        else
            api.held(test::FakeContentServer::offline());
        // Runs whatever the late answer may have posted to the event loop, so a callback that was
        // merely deferred would be counted too.
        QCoreApplication::processEvents();
        EXPECT_EQ(heard, 0) << (succeeds ? "answer" : "failure");
    }
}

TEST_F(LoaderStoreTest, AnAllSeasonsPageNeverOverwritesOneSeasonsPage) {
    // The two pages share show, number and sort, and differ in the season alone. If the season
    // were left out when looking for a page to replace, the second save would take the place of
    // "s3-a".
    savePage(3, 1, true, "newestFirst", {"s3-a"});
    savePage(std::nullopt, 1, true, "newestFirst", {"all-a", "all-b"});
    Show show{.id = "show"};
    EXPECT_EQ(guids(VideoLoader::cachedVideosForShow(*env, show, 3, true, true).data),
              (std::vector<std::string>{"s3-a"}));
    EXPECT_EQ(guids(VideoLoader::cachedVideosForShow(*env, show, std::nullopt, true, true).data),
              (std::vector<std::string>{"all-a", "all-b"}));
}

TEST_F(LoaderStoreTest, StoredPagesComeBackInPageOrderForTheOrderAskedFor) {
    // Page 2 is saved before page 1, so the expected p1, p2 can't come from the order of
    // insertion. The "oldestFirst" page saved between them also has number 1 and must not appear
    // in the "newestFirst" list.
    savePage(std::nullopt, 2, false, "newestFirst", {"p2"});
    savePage(std::nullopt, 1, true, "oldestFirst", {"old-1"});
    savePage(std::nullopt, 1, true, "newestFirst", {"p1"});
    Show show{.id = "show"};
    auto cached = VideoLoader::cachedVideosForShow(*env, show, std::nullopt, true, true);
    EXPECT_EQ(guids(cached.data), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_TRUE(cached.isComplete); // from the last page, page 2
    EXPECT_EQ(cached.numberOfPagesCached, 2);
    // The last argument picks the sort: true read the "newestFirst" pages above, false reads the
    // "oldestFirst" one.
    EXPECT_EQ(guids(VideoLoader::cachedVideosForShow(*env, show, std::nullopt, true, false).data),
              (std::vector<std::string>{"old-1"}));
}

TEST_F(LoaderStoreTest, WindowsOverlappingTheListAddTheirNewListingsInStartOrder) {
    // Each listing lasts half an hour, so starts 1800 seconds apart make a schedule without gaps.
    auto listing = [](const std::string& id, qint64 start) {
        ScheduleDTO s;
        s.id = id;
        s.startTime = QDateTime::fromSecsSinceEpoch(start, QTimeZone::utc());
        s.endTime = s.startTime.addSecs(1800);
        return s;
    };
    const double rangeStart = 1798761600, rangeEnd = rangeStart + 86400;
    auto store = [&](std::vector<ScheduleDTO> window) {
        write([&](Context& c) {
            // The filter sets no condition, so the first call creates the list and the second
            // finds that same list and merges its window into it.
            ScheduleList list = findOrCreate<ScheduleList>(c, Filter::of<ScheduleList>(), false, true, {});
            ScheduleLists::configure(c, list, "KOST", rangeStart, rangeEnd, rangeStart, false, window, {},
                                     60);
            c.update(list);
        });
    };
    const qint64 t = 1798790400;
    // The list starts with a at t and b half an hour later. The second window brings y an hour
    // before t, z half an hour before t, and a again. Appending the new ones would give a, b, y,
    // z; by start time they must read y, z, a, b. Five listings go in and four remain.
    store({listing("a", t), listing("b", t + 1800)});
    // A window one step longer reaches back over "a": only what is new is added.
    store({listing("y", t - 3600), listing("z", t - 1800), listing("a", t)});
    std::vector<std::string> ids;
    auto list = main().first<ScheduleList>();
    for (const auto& s : ScheduleLists::allListings(main(), *list))
        ids.push_back(*s.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"y", "z", "a", "b"}));
    EXPECT_EQ(main().count<Schedule>(), 4); // the repeated "a" was not kept
}

} // namespace

#include "content/debug/ServiceDebugData.h"

namespace {

class FakeDebugService final : public DebugService {
public:
    // Each request replaces both callbacks, so calling one of them answers the latest request.
    std::function<void(std::string)> success, failure;
    std::string getRawResponse(const std::string& endpoint, std::function<void(std::string)> onSuccess,
                               std::function<void(std::string)> onFailure) override {
        // Nothing is answered here: the test calls one of the two later and so decides both the
        // outcome and the moment. The URL returned is what the caller of getResponseString gets
        // back at once.
        success = std::move(onSuccess);
        failure = std::move(onFailure);
        return "https://api.example.test/" + endpoint;
    }
};

TEST_F(LoaderStoreTest, TheApiExplorerSeesTheLastAnswerFirstThenTheFreshOne) {
    FakeDebugService debug;
    std::vector<std::pair<std::string, bool>> seen;
    auto record = [&](const ServiceDebugData& d, bool fresh) {
        seen.emplace_back(d.responseString.value_or(""), fresh);
    };
    EXPECT_EQ(ServiceDebugData::getResponseString(*env, ServiceName::Images, record, {}, debug),
              "https://api.example.test/images");
    // There is no earlier answer on the first request, so the failure text arrives alone and is
    // marked fresh. It is also remembered: the second request hands out "offline" again, marked
    // not fresh, before the JSON text arrives as the fresh one. That makes three records from two
    // requests.
    debug.failure("offline");
    ASSERT_TRUE(test::runUntil([&] { return seen.size() == 1; }));
    ServiceDebugData::getResponseString(*env, ServiceName::Images, record, {}, debug);
    debug.success("{\"data\": []}");
    ASSERT_TRUE(test::runUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {"offline", true}, {"offline", false}, {"{\"data\": []}", true}}));
    // The capitalised spelling names no service, although the request above put "images" in its
    // URL.
    EXPECT_FALSE(serviceNameFromRaw("Images"));
}

} // namespace

#include "content/FakeContentServer.h"
#include "content/load/ShowCollections.h"

namespace {

// A shows service whose named collection lists the shows in the order it is given.
class NamedShows final : public test::FakeContentServer {
public:
    std::vector<std::string> order;
    bool fail = false;
    void getShowsFromCollectionByName(const std::string& name,
                                      Completion<NamedCollectionShows> done) override {
        // This service answers inside the call, unlike the ones further down that wait for a turn
        // of the event loop.
        if (fail)
            return done(offline());
        NamedCollectionShows answer;
        answer.collection = CollectionDTO("c-" + name, name, "shows");
        RelationshipDTO shows;
        for (const auto& id : order) {
            // The sequence travels in the relationship alone, because the shows themselves are
            // keyed by id and carry no position.
            shows.data.push_back({"shows", id});
            ShowDTO s;
            s.id = id;
            answer.shows[id] = s;
        }
        answer.collection.relationships = Relationships{{"shows", shows}};
        done(answer);
    }
};

TEST_F(LoaderStoreTest, ANamedShowCollectionFollowsTheEditorsLatestList) {
    NamedShows service;
    ContentServices services;
    services.shows = &service;
    ContentEnvironment named(
        *slot, clock, services, [] { return ContentSettings{}; }, nullptr);
    // Gives the ids in the order delivered, or nullopt when the load failed, so a test can tell
    // failure from the return value. The wait ends on either callback.
    auto load = [&] {
        std::optional<std::vector<std::string>> ids;
        std::optional<AppError> failure;
        ShowCollections::loadCollection(
            named, "end-card",
            [&](const ShowCollection&, std::vector<Show> shows) {
                // Set before the loop, so a success with no shows would come back as an empty list
                // and not be taken for a failure.
                ids.emplace();
                for (const auto& s : shows)
                    ids->push_back(*s.id);
            },
            [&](const AppError& e) { failure = e; });
        EXPECT_TRUE(test::runUntil([&] { return ids || failure; }));
        return ids;
    };
    // These ids are not in alphabetical order, so a result sorted by id would not match.
    service.order = {"zeta", "alpha", "mid"};
    EXPECT_EQ(load(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    service.order = {"mid", "new"}; // removed by the editors: no longer recommended
    EXPECT_EQ(load(), (std::vector<std::string>{"mid", "new"}));
    service.fail = true;
    EXPECT_FALSE(load()); // answered with a failure, not left waiting
    service.fail = false;
    service.order = {};
    EXPECT_FALSE(load()); // a collection without shows is a failure too
}

} // namespace

#include "content/load/StoredShowDetails.h"

#include <QTimer>

namespace {

// A shows service whose one show can change or go offline between loads; it answers on the
// next turn of the loop, as the content API does.
class OneShow final : public test::FakeContentServer {
public:
    // Empty means offline: the next load then fails.
    std::optional<ShowDetail> show;
    void getShow(const std::string&, Completion<ShowDetail> done) override {
        // The answer is copied when the call is made, so changing the show afterwards affects
        // later loads and not one already under way.
        QTimer::singleShot(0, [done, answer = show] {
            if (!answer)
                return done(offline());
            done(*answer);
        });
    }
};

TEST_F(LoaderStoreTest, TheShowPageGetsTheStoredShowAfterItsCallThenTheFetchedOne) {
    OneShow service;
    ContentServices services;
    services.shows = &service;
    ContentEnvironment shows(
        *slot, clock, services, [] { return ContentSettings{}; }, nullptr);
    StoredShowDetails details(shows, service);

    // A relationship holds only a type and an id; the record itself sits in the map of its kind
    // under that id. The keys "key", "ios", "c" and "agg" used here must therefore match the ones
    // filled in below.
    RelationshipDTO keyArt, ios, collection, aggregates;
    keyArt.data.push_back({"images", "key"});
    ios.data.push_back({"iosProperties", "ios"});
    collection.data.push_back({"collections", "c"});
    aggregates.data.push_back({"aggregatesShowProperties", "agg"});
    ShowDetail fetched;
    fetched.show.id = "s1";
    fetched.show.urlAlias = "tidewater";
    fetched.show.shortTitle = "Tidewater";
    fetched.show.relationships =
        Relationships{{"showKeyart", keyArt}, {"iosProperties", ios}, {"aggregates", aggregates}};
    fetched.images["key"] = ImageDTO{.id = "key",
                                     .derivatives = std::map<Derivative, std::string>{
                                         {Derivative::SixteenNine1024x1, "https://img.example.test/k.jpg"}}};
    // The editorial collection hangs two steps away from the show: the show names the iOS
    // properties, and these name the collection.
    fetched.iosProperties["ios"] = IOSPropertiesDTO{"ios", Relationships{{"showCollection", collection}}};
    fetched.collections["c"] = CollectionDTO("c", "tidewater-extras", "collections");
    // The seasons are given as 2, 1; the answer checked below has them as 1, 2.
    fetched.aggregates["agg"] = ShowAggregate{"agg", std::vector<std::int64_t>{2, 1}};

    std::vector<std::string> answers; // the title of each answer, or "failed"
    std::optional<ShowDetail> last;
    auto load = [&] {
        // Cleared for each load, so the counts waited for below are those of a single call.
        answers.clear();
        details.getShow("tidewater", [&](Result<ShowDetail> r) {
            answers.push_back(r.ok() ? r.value().show.shortTitle.value_or("") : "failed");
            if (r.ok())
                last = r.value();
        });
        // Even an answer that needs only the store has to come after getShow has returned, so a
        // caller can finish its own set-up first.
        EXPECT_TRUE(answers.empty()) << "never inside the call";
    };

    // Known only from the show list, without seasons: the page waits for the content API and
    // gets the listed show only when that fails.
    write([](Context& c) { inserted(c, Show{.id = "s1", .name = "tidewater", .shortTitle = "Listed"}); });
    load();
    ASSERT_TRUE(test::runUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"Listed", "failed"}));
    // The listed show still has no seasons, so it is not handed out ahead of the fetch and the
    // fetched one arrives alone. From the next load on, the stored record is complete enough to
    // come first.
    service.show = fetched;
    load();
    ASSERT_TRUE(test::runUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"Tidewater"}));

    // What the page reads comes back from the stored record as the document named it.
    service.show->show.shortTitle = "Tidewater (new)";
    load();
    ASSERT_TRUE(test::runUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"Tidewater", "Tidewater (new)"}));
    // Each successful answer overwrites this, so it is the second one of the last load, titled
    // "Tidewater (new)".
    const ShowDetail& stored = *last;
    EXPECT_EQ(stored.show.urlAlias, "tidewater");
    // Each lookup goes from a relationship name to an id, and from there to the record in the map
    // passed in, so it tests that both halves came through.
    const ImageDTO* art = relatedRecord(stored.show.relationships, "showKeyart", stored.images);
    ASSERT_TRUE(art && art->derivatives);
    EXPECT_EQ(art->derivatives->at(Derivative::SixteenNine1024x1), "https://img.example.test/k.jpg");
    const ShowAggregate* seasons = relatedRecord(stored.show.relationships, "aggregates", stored.aggregates);
    ASSERT_TRUE(seasons && seasons->seasons);
    EXPECT_EQ(*seasons->seasons, (std::vector<std::int64_t>{1, 2}));
    // Two steps again: the collection is looked up through the relationships of the iOS
    // properties, not through those of the show.
    const IOSPropertiesDTO* companion =
        relatedRecord(stored.show.relationships, "iosProperties", stored.iosProperties);
    ASSERT_TRUE(companion);
    const CollectionDTO* editorials =
        relatedRecord(companion->relationships, "showCollection", stored.collections);
    ASSERT_TRUE(editorials);
    EXPECT_EQ(editorials->name, "tidewater-extras");

    service.show.reset(); // the content API is down: the stored show, then the failure
    load();
    ASSERT_TRUE(test::runUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"Tidewater (new)", "failed"}));
}

} // namespace

#include "content/load/StoredVideos.h"

namespace {

// A video service that knows one video by its permalink and counts what it is asked.
class OneVideo final : public test::FakeContentServer {
public:
    // Counts permalink requests, including those that end in a failure.
    int asked = 0;
    bool online = true;
    void getVideoByPermalink(const std::string& permalink, Completion<VideoWithIncludes> done) override {
        ++asked;
        VideoWithIncludes answer;
        answer.video.id = "v1";
        answer.video.guid = "OST-1";
        answer.video.title = "The Long Tide";
        // Whatever permalink is asked for is echoed back, so any link succeeds while the service
        // is online.
        answer.video.permalink = permalink;
        answer.video.type = "Full Episode";
        answer.video.available = QDateTime::fromSecsSinceEpoch(1, QTimeZone::utc());
        answer.video.expiration = QDateTime::fromSecsSinceEpoch(4102444800, QTimeZone::utc());
        answer.video.tveAuthWindows = {{"window", "free", answer.video.available, answer.video.expiration}};
        // The online flag is read when the timer fires, not when the call is made, and through
        // this pointer, so the service has to outlive its pending answers.
        QTimer::singleShot(0, [this, done, answer] { online ? done(answer) : done(offline()); });
    }
};

TEST_F(LoaderStoreTest, ACarouselVideoIsFetchedOnceThenAnsweredFromTheStore) {
    OneVideo service;
    ContentServices services;
    services.videos = &service;
    ContentEnvironment videos(
        *slot, clock, services, [] { return ContentSettings{}; }, nullptr);
    StoredVideos stored(videos, service);
    // Runs one lookup by guid or by permalink and returns its result by value, since the local it
    // was written to ends with the call. It waits for the callback in either case, as a stored
    // video is answered on a later turn too.
    auto look = [&](bool byGuid, const std::string& key) {
        std::optional<Result<VideoWithIncludes>> answer;
        auto done = [&](Result<VideoWithIncludes> r) { answer = std::move(r); };
        byGuid ? stored.getVideoByGuid(key, done) : stored.getVideoByPermalink(key, done);
        EXPECT_FALSE(answer) << "never inside the call";
        EXPECT_TRUE(test::runUntil([&] { return answer.has_value(); }));
        return *answer;
    };
    const std::string link = "https://www.ostrel.example/video/the-long-tide";
    auto fetched = look(false, link);
    ASSERT_TRUE(fetched.ok()) << fetched.error().description();
    EXPECT_EQ(fetched.value().video.guid, "OST-1");
    EXPECT_EQ(service.asked, 1);

    service.online = false; // the stored video answers by permalink and by guid alike
    // The second pair finds by guid a video that was fetched by its permalink, so the stored
    // record must serve both keys. The single window is checked as well, since it has to be stored
    // and read back along with the video.
    for (auto [byGuid, key] : {std::pair{false, link}, std::pair{true, std::string("OST-1")}}) {
        auto again = look(byGuid, key);
        ASSERT_TRUE(again.ok()) << again.error().description();
        EXPECT_EQ(again.value().video.title, "The Long Tide");
        EXPECT_EQ(again.value().video.permalink, link);
        ASSERT_EQ(again.value().video.tveAuthWindows.size(), 1u);
        EXPECT_EQ(again.value().video.tveAuthWindows.front().type, "free");
    }
    EXPECT_EQ(service.asked, 1);
    // The service would echo this link if it were online, so the failure shows that nothing in the
    // store was matched to it by mistake.
    EXPECT_FALSE(look(false, link + "-other").ok()); // unknown and offline: the failure
}

} // namespace

#include "content/ContentMaintenance.h"

namespace {

// A search service that finds the same videos for any text, or is offline.
class Search final : public test::FakeContentServer {
public:
    bool online = true;
    std::vector<VideoDTO> hits;
    void getVideosFromSearchQuery(const std::string&, bool, int, Completion<VideoSearchPage> done) override {
        VideoSearchPage page;
        page.videos = hits;
        // Each search reports page 2 as the next one; the test checks that this number reaches the
        // caller.
        page.nextPage = 2;
        QTimer::singleShot(0, [this, done, page] { online ? done(page) : done(offline()); });
    }
};

TEST_F(LoaderStoreTest, SearchResultsStayOnlyWhileAWatchOrAPageHoldsThem) {
    Search service;
    service.hits = {video("found-a"), video("found-b"), video("found-c")};
    ContentServices services;
    services.videos = &service;
    ContentEnvironment search(
        *slot, clock, services, [] { return ContentSettings{}; }, nullptr);
    // Written through the fixture's environment, while the search below uses its own; both work on
    // the same store. The search then finds "found-b" already there, and the list at the end holds
    // it once.
    savePage(std::nullopt, 1, false, "newestFirst", {"found-b"}); // a show page lists one of them

    std::optional<std::pair<std::vector<Video>, std::optional<int>>> found;
    VideoLoader::searchVideos(
        search, "tide", true, 1,
        [&](std::vector<Video> v, std::optional<int> next) { found.emplace(v, next); },
        [](const AppError& e) { ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(test::runUntil([&] { return found.has_value(); }));
    EXPECT_EQ(guids(found->first), (std::vector<std::string>{"found-a", "found-b", "found-c"}));
    EXPECT_EQ(found->second, 2);
    // The search hands out videos that already have their store row, so the watch can point at
    // "found-c" directly.
    write([&](Context& c) { inserted(c, Watch{.video = found->first[2].row}); }); // one was watched

    // The purge takes "found-a", which neither a page nor a watch holds, even though its
    // availability window is still open. The page keeps "found-b" and the watch keeps "found-c".
    ContentMaintenance(search).purgeExpiredModels(std::nullopt);
    std::vector<std::string> kept;
    // Sorted by guid, so the comparison doesn't depend on the order in which the videos were
    // stored.
    for (const auto& v : main().fetch<Video>(Filter::of<Video>(), Sort{"guid", true}))
        kept.push_back(*v.guid);
    EXPECT_EQ(kept, (std::vector<std::string>{"found-b", "found-c"}));

    service.online = false;
    std::optional<AppError> failure;
    VideoLoader::searchVideos(
        search, "tide", true, 1, [](auto, auto) { ADD_FAILURE() << "offline"; },
        [&](const AppError& e) { failure = e; });
    ASSERT_TRUE(test::runUntil([&] { return failure.has_value(); }));
    // The summary names the text searched for, and the service's own error stays reachable as the
    // root cause.
    EXPECT_EQ(failure->summary(), "Unable to fetch videos based on query of tide");
    ASSERT_TRUE(failure->rootCauseError());

    // The next episode needs a date: without one it fails at once, asking nothing.
    std::optional<AppError> next;
    VideoLoader::nextVideo(
        search, Show{.id = "show"}, std::nullopt, service, [](const Video&) { ADD_FAILURE(); },
        [&](const AppError& e) { next = e; });
    // There is no wait before this check, so the failure callback has to run inside the call,
    // unlike the answers of the loads above.
    ASSERT_TRUE(next);
    EXPECT_EQ(next->summary(), "Unable to retrieve data from video");
}

} // namespace
