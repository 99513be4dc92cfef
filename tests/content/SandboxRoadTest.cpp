/*
 * Runs the content loaders and the user-data classes end to end, from HTTP requests through one
 * shared adapter into a store on disk and back. The first launch fills the store and keeps keys,
 * ids and counts in plain locals; the second opens the same path and must give matching results.
 * The sandbox's request journal, counted between the two launches, shows whether the second one
 * went to the server. The order matters: the first launch has to finish its uploads and be
 * destroyed before the count is taken.
 */
#include "store/Waiting.h"

#include "UserDataApp.h"
#include "api/ContentApiAdapter.h"
#include "content/load/CollectionsOfCollections.h"
#include "content/load/ScheduleLists.h"
#include "content/load/ShowCollections.h"
#include "content/load/ShowLoader.h"
#include "content/load/Slides.h"
#include "content/load/VideoLoader.h"
#include "content/model/ContentSchema.h"
#include "content/user/Favorites.h"
#include "content/user/Watches.h"
#include "support/SandboxProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// Every loader against the sandbox's content API, into the store, and back from the store
// at the next launch without asking the server.
class SandboxRoadTest : public ::testing::Test {
protected:
    // One run of the app over the store at the given path: construction is the start and leaving
    // the scope is the exit. It refers to the adapter without owning it, so the adapter has to
    // outlive it; here the fixture owns the adapter and each Launch lives in a block of the test
    // body.
    struct Launch : test::UserDataStack {
        Launch(const QString& path, ContentApiAdapter& adapter, Clock& clock, UserDefaults& defaults)
            : UserDataStack(
                  path, defaults, clock, services(adapter), [] { return ContentSettings{}; }, {},
                  [&adapter](const std::string& from, const std::string& to, Completion<void> done) {
                      adapter.migrateShowFavorite(from, to, std::move(done));
                  }) {}
        // A derived destructor runs before the base is torn down, so the slot still exists while
        // it is drained.
        ~Launch() { slot->drain(); }
        // The same adapter fills all seven service places, so every request goes to the one
        // sandbox and is counted in one journal.
        static ContentServices services(ContentApiAdapter& a) { return {&a, &a, &a, &a, &a, &a, &a}; }
    };

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing runs against a
        // sandbox that did not start.
        ASSERT_TRUE(sandbox.ok());
        settings.baseUrl = sandbox.url("/content/");
        settings.showEpisodesType = {"Full Episode"};
        settings.videoPageSize = 5;
        settings.timeStepMinutes = 15;
        // The lambda returns the fixture's settings at the time of each call, so a change made
        // after SetUp would still reach the adapter.
        adapter = std::make_unique<ContentApiAdapter>(
            ContentApiCredentials{"ostrel-sandbox-content-key", "ostrel-tests", "session-1"},
            [this] { return settings; }, clock);
    }
    size_t requests() const { return sandbox.journal().size(); }

    ostrel::testing::SandboxProcess sandbox;
    ContentApiSettings settings;
    SystemClock clock;
    FileUserDefaults defaults;
    // Members are destroyed in reverse order, so the adapter goes before the clock and settings it
    // refers to.
    std::unique_ptr<ContentApiAdapter> adapter;
    QTemporaryDir dir;
};

TEST_F(SandboxRoadTest, EveryLoaderStoresWhatTheServerSendsAndTheNextLaunchReadsItBack) {
    const QString path = dir.filePath("store.sqlite");
    const UserIdState user{"road-user", std::nullopt, std::nullopt};
    // These outlive the first launch's block. They are plain values, so they stay usable once that
    // launch and its contexts are gone.
    std::string showName, guid, showId;
    // Both launches ask for the same stretch of the schedule.
    const QDateTime from = QDateTime::currentDateTimeUtc(), to = from.addSecs(6 * 3600);
    std::vector<std::string> carouselSlides, listingIds;
    size_t homeMembers = 0;
    {
        Launch app(path, *adapter, clock, defaults);
        // Records a failure but does not end the test; the runUntil that follows then decides
        // whether it can go on.
        auto failed = [](const AppError& e) { ADD_FAILURE() << e.description(); };

        bool lastPage = false;
        std::vector<Show> all;
        // The callback can answer more than once, so each answer replaces the last and the wait is
        // for the one flagged as final.
        ShowCollections::availableShows(
            app.env,
            [&](auto, auto shows, bool, bool last) {
                all = shows;
                lastPage = last;
            },
            failed);
        ASSERT_TRUE(test::runUntil([&] { return lastPage; }));
        ASSERT_FALSE(all.empty());
        showName = *all.front().name;

        std::optional<Show> show;
        ShowLoader::showNamed(
            app.env, showName, false, [&](const Show& s) { show = s; }, failed);
        ASSERT_TRUE(test::runUntil([&] { return show.has_value(); }));
        showId = *show->id;
        EXPECT_TRUE(show->hasSeasons(app.slot->mainContext()));

        std::optional<Page> page;
        VideoLoader::videosForShow(
            app.env, *show, 1, std::nullopt, true, std::nullopt, *adapter, [&](const Page& p) { page = p; },
            failed);
        ASSERT_TRUE(test::runUntil([&] { return page.has_value(); }));
        // The videos are read through the stored page's membership, not taken from the callback,
        // so this also checks that the page was written.
        auto pageVideos = app.slot->mainContext().memberRecords<Video>(Page::videos(), page->row);
        ASSERT_FALSE(pageVideos.empty());
        guid = *pageVideos.front().guid;

        std::optional<SlideCollection> carousel;
        Slides::homepageCollection(
            app.env, "home-carousel", 10, [&](const SlideCollection& s) { carousel = s; }, failed);
        ASSERT_TRUE(test::runUntil([&] { return carousel.has_value(); }));
        for (const auto& slide : Slides::slides(app.slot->mainContext(), *carousel))
            carouselSlides.push_back(slide.id.value_or(""));
        EXPECT_FALSE(carouselSlides.empty());

        CollectionsPointer home;
        CollectionsOfCollections::queueCollectionsLoad(
            app.env, "home", [&](CollectionsPointer c) { home = c; }, failed);
        ASSERT_TRUE(test::runUntil([&] { return home != nullptr; }));
        homeMembers = home->nonEmptyCollections(app.slot->mainContext()).size();
        EXPECT_GE(homeMembers, 3u);

        bool scheduleDone = false;
        std::vector<Schedule> listings;
        ScheduleLists::schedulesFor(
            app.env, "KOST", from, to, QTimeZone::utc(),
            [&](auto, auto allListings, bool, bool last, auto) {
                listings = allListings;
                scheduleDone = last;
            },
            failed);
        ASSERT_TRUE(test::runUntil([&] { return scheduleDone; }));
        EXPECT_FALSE(listings.empty());
        // The comparison is strict, so listings with equal start times still count as sorted.
        EXPECT_TRUE(
            std::is_sorted(listings.begin(), listings.end(),
                           [](const Schedule& a, const Schedule& b) { return a.startTime < b.startTime; }));
        for (const auto& s : listings)
            listingIds.push_back(s.id.value_or(""));

        int favouriteAnswers = 0, watchAnswers = 0;
        app.favorites.addFavorite(
            user, *show, [&](const Favorite&) { ++favouriteAnswers; }, failed);
        app.watches.updateWatch(
            user, pageVideos.front(), 0.4, 120, true, [&](const Watch&) { ++watchAnswers; }, failed);
        // Each change answers twice, once when stored and again after its upload. Waiting for the
        // second answer leaves nothing unsynced, which the next launch would otherwise push and so
        // add to the request count.
        ASSERT_TRUE(test::runUntil([&] { return favouriteAnswers == 2 && watchAnswers == 2; }));
    }

    // Taken after the first launch is destroyed, so its requests are all on this side of the
    // comparison.
    const size_t before = requests();
    {
        Launch app(path, *adapter, clock, defaults);
        EXPECT_TRUE(ShowLoader::cachedShow(app.env, showName, ShowLookup::byName));
        bool found = false;
        VideoLoader::videoForGuid(app.env, guid, [&](const Video&) { found = true; }, {});
        EXPECT_TRUE(found); // before the call returned
        std::optional<Show> show = ShowLoader::cachedShow(app.env, showName, ShowLookup::byName);
        EXPECT_FALSE(VideoLoader::cachedVideosForShow(app.env, *show, std::nullopt, true).data.empty());
        CollectionsPointer home;
        CollectionsOfCollections::queueCollectionsLoad(app.env, "home",
                                                       [&](CollectionsPointer c) { home = c; }, {});
        ASSERT_TRUE(test::runUntil([&] { return home != nullptr; }));
        EXPECT_EQ(home->nonEmptyCollections(app.slot->mainContext()).size(), homeMembers);

        // The carousel and the schedule come back as they were stored, without the server.
        std::vector<std::string> slides;
        Slides::homepageCollection(app.env, "home-carousel", 10,
                                   [&](const SlideCollection& c) {
                                       for (const auto& slide : Slides::slides(app.slot->mainContext(), c))
                                           slides.push_back(slide.id.value_or(""));
                                   },
                                   {});
        std::vector<std::string> storedListings;
        ScheduleLists::schedulesFor(app.env, "KOST", from, to, QTimeZone::utc(),
                                    [&](auto, auto all, bool, bool, auto) {
                                        // Clearing first means a repeated answer replaces the list
                                        // instead of doubling it.
                                        storedListings.clear();
                                        for (const auto& s : all)
                                            storedListings.push_back(s.id.value_or(""));
                                    },
                                    {});

        bool fromStore = false;
        // The third argument tells a fresh answer from a stored one. A fresh answer arriving later
        // would turn the flag back to false and keep the wait below going.
        ShowCollections::availableShows(app.env, [&](auto, auto, bool fresh, bool) { fromStore = !fresh; },
                                        {});
        std::optional<FavoriteCollection> favourites;
        app.favorites.provider().getCollection(user, true, [&](const auto& c) { favourites = c; }, {});
        // One wait covers four answers in whatever order they come; an empty list counts as not
        // yet answered.
        ASSERT_TRUE(test::runUntil([&] {
            return fromStore && favourites.has_value() && !slides.empty() && !storedListings.empty();
        }));
        // Comparing whole vectors checks the order as well as the ids.
        EXPECT_EQ(slides, carouselSlides);
        EXPECT_EQ(storedListings, listingIds);

        auto shown = Favorites::favoritesForFavoritesPage(app.slot->mainContext(), *favourites);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown.front().isSyncedWithBackend());
        EXPECT_EQ(requests(), before); // everything above came from the store
    }
}

} // namespace
