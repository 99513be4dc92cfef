/*
 * Checks the rules of the stored models: which records orphan collection keeps, which ones leave
 * with their owner, and what a record answers from its own fields or from related rows. Tests with
 * a store insert linked records in a write, pass row ids on as the links, and then read the
 * outcome through main(). The others build records as plain values. Times are passed in as
 * seconds, so no expected value depends on the day the tests run.
 */
#include "content/ContentFixture.h"

#include "content/model/CarouselItem.h"
#include "content/model/Collections.h"
#include "content/model/Image.h"
#include "content/model/Page.h"
#include "content/model/Schedules.h"
#include "content/model/Show.h"
#include "content/model/UserRecords.h"
#include "content/model/Video.h"

#include "store/OrphanCollector.h"

using namespace ostrel;
using ostrel::test::ContentStoreTest;

namespace {

class OrphanTest : public ContentStoreTest {
protected:
    // The reads that follow must see the result, so the store is drained of pending work and the
    // event loop settled before returning.
    void collect() {
        OrphanCollector(orphanRules()).deleteOrphans(*store);
        store->drain();
        test::settle();
    }
    bool exists(const std::string& showId) {
        return main().first<Show>(Filter::of<Show>().eq("id", showId)).has_value();
    }
};

TEST_F(OrphanTest, ShowsStayWhileAnythingStillPointsAtThem) {
    write([](Context& c) {
        // Links between records hold the row and not the id string, so the helper returns the row.
        auto show = [&](const char* id) { return inserted(c, Show{.id = id}).row; };
        // Each show but the first is held in a different way. "listed" is a member of a show
        // collection, "onSlide" hangs on a slide in a slide collection, and "favourite" on a
        // favourite. "watched" and "inCollection" are held at one remove, by a video that a watch
        // or a video collection holds in turn, so that video has to survive as well. Nothing
        // points at "lonely".
        const RowId lonely = show("lonely"), listed = show("listed"), onSlide = show("onSlide"),
                    favourite = show("favourite"), watched = show("watched"),
                    inCollection = show("inCollection");
        (void)lonely;
        auto sc = inserted(c, ShowCollection{.name = "available-shows"});
        c.setMembers(ShowCollection::allShows(), sc.row, {listed});
        inserted(c, Slide{.id = "s", .show = onSlide});
        auto sl = inserted(c, SlideCollection{.name = "homepageCollection"});
        // Exactly one slide has been inserted, so the first one is the slide meant.
        c.setMembers(SlideCollection::slides(), sl.row, {c.first<Slide>()->row});
        inserted(c, Favorite{.userID = "u", .show = favourite});
        auto watchedVideo = inserted(c, Video{.guid = "w", .show = watched});
        inserted(c, Watch{.mpxGUID = "w", .video = watchedVideo.row});
        auto listedVideo = inserted(c, Video{.guid = "l", .show = inCollection});
        auto vc = inserted(c, VideoCollection{.name = "latest"});
        c.setMembers(VideoCollection::videos(), vc.row, {listedVideo.row});
    });
    collect();
    EXPECT_FALSE(exists("lonely"));
    for (const char* kept : {"listed", "onSlide", "favourite", "watched", "inCollection"})
        EXPECT_TRUE(exists(kept)) << kept;
}

TEST_F(OrphanTest, VideosImagesAndListingsGoOnceNothingHoldsThem) {
    write([](Context& c) {
        auto poster = inserted(c, Image{.id = "poster"});
        inserted(c, Image{.id = "unused"});
        auto slideImage = inserted(c, Image{.id = "slide"});
        // Of the three images, the poster is held by this collection and the slide image by a
        // slide that is itself a collection member. "unused" has no holder, which leaves two.
        inserted(c, ShowCollection{.name = "x", .posterImage = poster.row});
        auto sl = inserted(c, SlideCollection{.name = "homepageCollection"});
        auto slide = inserted(c, Slide{.id = "s", .image = slideImage.row});
        c.setMembers(SlideCollection::slides(), sl.row, {slide.row});
        inserted(c, Video{.guid = "free"});
        auto paged = inserted(c, Video{.guid = "paged"});
        auto page = inserted(c, Page{.showID = "x"});
        // Membership of a page is what keeps "paged"; the video "free" has no page, watch or
        // collection and goes.
        c.setMembers(Page::videos(), page.row, {paged.row});
        auto kept = inserted(c, Schedule{.id = "kept"});
        inserted(c, Schedule{.id = "dropped"});
        auto list = inserted(c, ScheduleList{.stationCallsign = "KOST"});
        c.setMembers(ScheduleList::allListings(), list.row, {kept.row});
    });
    collect();
    EXPECT_EQ(main().count<Video>(), 1);
    EXPECT_EQ(main().first<Video>()->guid, "paged");
    EXPECT_EQ(main().count<Image>(), 2);
    EXPECT_FALSE(main().first<Image>(Filter::of<Image>().eq("id", std::string("unused"))));
    EXPECT_EQ(main().count<Schedule>(), 1);
}

TEST_F(ContentStoreTest, OwnedRecordsLeaveWithTheirOwners) {
    write([](Context& c) {
        auto show = inserted(c, Show{.id = "s"});
        inserted(c, Season{.number = 1, .show = show.row});
        auto video = inserted(c, Video{.guid = "v"});
        inserted(c, AuthWindow{.type = "free", .videoWithTVEAuthWindow = video.row});
        auto program = inserted(c, Program{.id = "p"});
        auto series = inserted(c, Program{.id = "q"});
        // One schedule owns two programs, as program and as series, and both must go when it is
        // removed.
        inserted(c, Schedule{.id = "a", .program = program.row, .series = series.row});
        // Shared by two collections, so removing the first must leave it in place; it goes once
        // the second is removed.
        auto shared = inserted(c, ShowCollection{.name = "row"});
        inserted(c, Collection{.id = "1", .showCollection = shared.row});
        inserted(c, Collection{.id = "2", .showCollection = shared.row});
        auto fc = inserted(c, FavoriteCollection{.userID = "u"});
        inserted(c, Favorite{.userID = "u", .favoriteCollection = fc.row});
    });
    write([](Context& c) {
        // An empty filter matches each record of the type, so only the owners are deleted by name
        // here; the seasons, windows, programs and favourites must follow by themselves.
        c.removeWhere<Show>({});
        c.removeWhere<Video>({});
        c.removeWhere<Schedule>({});
        c.removeWhere<FavoriteCollection>({});
        c.remove<Collection>(c.first<Collection>(Filter::of<Collection>().eq("id", std::string("1")))->row);
    });
    EXPECT_EQ(main().count<Season>(), 0);
    EXPECT_EQ(main().count<AuthWindow>(), 0);
    EXPECT_EQ(main().count<Program>(), 0);
    EXPECT_EQ(main().count<Favorite>(), 0);
    EXPECT_EQ(main().count<ShowCollection>(), 1); // still held by the second member
    write([](Context& c) { c.removeWhere<Collection>({}); });
    EXPECT_EQ(main().count<ShowCollection>(), 0);
}

TEST_F(ContentStoreTest, ShowsAnswerTheirDerivedQuestions) {
    struct Case {
        std::optional<std::string> category;
        bool classic, current;
    };
    // The category is compared without regard to case but as a whole: "CLASSIC" counts, while a
    // leading space or a trailing "s" makes it something else. A show without a category is
    // neither classic nor current.
    for (const Case& k : std::vector<Case>{{"Classic", true, false},
                                           {"CLASSIC", true, false},
                                           {" classic", false, false},
                                           {"classics", false, false},
                                           {"current", false, true},
                                           {std::nullopt, false, false}}) {
        Show s{.category = k.category};
        EXPECT_EQ(s.isClassic(), k.classic) << k.category.value_or("nil");
        EXPECT_EQ(s.isCurrent(), k.current) << k.category.value_or("nil");
    }
    // This match does depend on case: "TV" is not enough, while "tv" counts at any place in the
    // list.
    EXPECT_FALSE((Show{.frontends = std::vector<std::string>{"TV"}}).isFrontEndTV());
    EXPECT_TRUE((Show{.frontends = std::vector<std::string>{"web", "tv"}}).isFrontEndTV());
    // The show has no title, and the attribute is filled with a fixed text instead of being left
    // out.
    EXPECT_EQ((Show{.genre = "Drama"}).analyticsAttributes(),
              (std::vector<std::pair<std::string, std::string>>{{"Show", "Data Not Available"},
                                                                {"Genre", "Drama"}}));

    const RowId show = write<RowId>([](Context& c) {
        auto s = inserted(c, Show{.id = "s"});
        // Inserted as 3, none, 1 and expected as 1, 3, none: seasons without a number sort after
        // the numbered ones.
        for (auto n :
             {std::optional<std::int64_t>(3), std::optional<std::int64_t>(), std::optional<std::int64_t>(1)})
            inserted(c, Season{.number = n, .show = s.row});
        // Both collections belong to the same user and both hold the show as a favourite. The one
        // with the higher timestamp, 20, decides, so "new" is the favourite found.
        auto older = inserted(c, FavoriteCollection{.userID = "u", .timestamp = 10});
        auto newer = inserted(c, FavoriteCollection{.userID = "u", .timestamp = 20});
        inserted(c, Favorite{.id = "old", .userID = "u", .show = s.row, .favoriteCollection = older.row});
        inserted(c, Favorite{.id = "new", .userID = "u", .show = s.row, .favoriteCollection = newer.row});
        return s.row;
    });
    // Read once, before the favourite is marked for deletion below. The methods query the context
    // they are given, so this older copy still sees that change.
    const Show s = *main().get<Show>(show);
    auto seasons = s.sortedSeasons(main());
    ASSERT_EQ(seasons.size(), 3u);
    EXPECT_EQ(seasons[0].number, 1);
    EXPECT_EQ(seasons[1].number, 3);
    EXPECT_FALSE(seasons[2].number);
    EXPECT_EQ(s.favorite(main(), std::string("u"))->id, "new");
    EXPECT_FALSE(s.isFavorite(main(), std::nullopt));
    write([](Context& c) {
        // What the query returns is a local copy; setting the flag has no effect on the store
        // until update writes it back.
        auto f = *c.first<Favorite>(Filter::of<Favorite>().eq("id", std::string("new")));
        f.requiresDeletion = true;
        c.update(f);
    });
    EXPECT_FALSE(s.favorite(main(), std::string("u"))); // the older, unmarked one does not count
}

TEST_F(ContentStoreTest, VideosWorkOutTheirEntitlementFromOpenWindows) {
    const double now = 1798761600;
    const RowId v = write<RowId>([&](Context& c) {
        auto video = inserted(c, Video{.guid = "v", .videoType = "full episode", .entitlement = "entitled"});
        // Three windows, of which one can decide. This one closed a second before now, the next is
        // open but has no type, and the third is open, typed and linked through the other window
        // relation. The result is therefore "ostrel-auth".
        inserted(c, AuthWindow{.start = now - 60,
                               .end = now - 1,
                               .type = "tve-expired",
                               .videoWithTVEAuthWindow = video.row});
        inserted(c, AuthWindow{.start = now - 60,
                               .end = now + 60,
                               .type = std::nullopt,
                               .videoWithTVEAuthWindow = video.row});
        inserted(c, AuthWindow{.start = now - 60,
                               .end = now + 60,
                               .type = "ostrel-auth",
                               .videoWithOstrelAuthWindow = video.row});
        return video.row;
    });
    Video video = *main().get<Video>(v);
    // The full-episode check ignores case while the clip check does not, so "full episode" answers
    // yes to both.
    EXPECT_TRUE(video.isFullEpisode());
    EXPECT_TRUE(video.isClip()); // lower case is not one of the long-form types
    EXPECT_EQ(video.calculatedEntitlement(main(), now), "ostrel-auth");
    EXPECT_EQ(video.calculatedEntitlement(main(), now + 120), "free"); // every window closed
    video.videoType = "Clip";
    // For a clip the open windows are not consulted and the stored entitlement is returned as it
    // is.
    EXPECT_EQ(video.calculatedEntitlement(main(), now), "entitled");
    // The value is compared with its case: "Free" does not make a video free.
    video.entitlement = "Free";
    EXPECT_FALSE(video.isFree(main(), now));

    // The end is exclusive, so a video that expires exactly now can't be viewed, and one without a
    // start date can't be viewed either.
    EXPECT_TRUE((Video{.available = now - 1, .expires = now + 3600}).viewable(now));
    EXPECT_FALSE((Video{.available = now - 1, .expires = now}).viewable(now));
    EXPECT_FALSE((Video{.expires = now + 3600}).viewable(now));
}

TEST(VideoOrder, UndatedVideosComeLastAndKeepTheirOrder) {
    // The undated u1 and u2 stand between dated videos here. They must move behind d1, d2, d3 and
    // still come out with u1 before u2, which needs a sort that keeps equal items in place.
    std::vector<Video> videos = {{.guid = "u1"},
                                 {.guid = "d3", .aired = 3},
                                 {.guid = "u2"},
                                 {.guid = "d1", .aired = 1},
                                 {.guid = "d2", .aired = 2}};
    std::vector<std::string> order;
    for (const auto& v : Video::sortedByAirDate(videos))
        order.push_back(*v.guid);
    EXPECT_EQ(order, (std::vector<std::string>{"d1", "d2", "d3", "u1", "u2"}));
}

TEST(WatchThresholds, RoundToTwoDecimalsBeforeComparing) {
    struct Case {
        double value;
        bool tracked, partial;
        double normalized;
    };
    // Rounding comes first and decides the edges. 0.004 becomes 0.00 and is not tracked, 0.005
    // becomes 0.01 and is. 0.9449 becomes 0.94 and stays as it is, while 0.945 becomes 0.95 and is
    // normalised to 1. Partly watched includes 0.95, so 0.954 still counts and 0.955, rounded to
    // 0.96, does not. Values above 1 are capped at 1.
    for (const Case& k : std::vector<Case>{{0.004, false, false, 0.0},
                                           {0.005, true, true, 0.01},
                                           {0.9449, true, true, 0.94},
                                           {0.945, true, true, 1.0},
                                           {0.954, true, true, 1.0},
                                           {0.955, true, false, 1.0},
                                           {1.2, true, false, 1.0}}) {
        EXPECT_EQ(Watch::meetsMinimumForTracking(k.value), k.tracked) << k.value;
        EXPECT_EQ(Watch::isPartiallyWatched(k.value), k.partial) << k.value;
        EXPECT_DOUBLE_EQ(Watch::normalizedPercentViewed(k.value), k.normalized) << k.value;
    }
    EXPECT_FALSE(Watch::meetsMinimumForTracking(std::nullopt));
    const double now = 1798761600;
    // A watch lasts 90 days with the last second included: exactly 90 days old is still valid, one
    // second more is not. Without a date it counts as expired.
    EXPECT_TRUE((Watch{.dateTimeWatched = now - 90 * 86400.0}).hasNotExpired(now));
    EXPECT_FALSE((Watch{.dateTimeWatched = now - 90 * 86400.0 - 1}).hasNotExpired(now));
    EXPECT_FALSE(Watch{}.hasNotExpired(now));
}

TEST(CarouselItems, ShowsAndSlidesAnswerTheCarousel) {
    // Image and compact key art get different numbers, 4 and 5, but neither may turn up as the
    // compact image of a show's item.
    const auto show = carouselItem(
        Show{.id = "s", .shortTitle = "Tidewater", .tuneIn = "Sundays", .image = 4, .keyArtCompact = 5});
    EXPECT_EQ(show.showName, "Tidewater");
    EXPECT_EQ(show.ctaTitle, "Sundays");
    EXPECT_FALSE(show.compactImage); // not the compact key art
    EXPECT_FALSE(show.hasAssetName);
    // The slide's destination type decides whether there is an asset name: the mpx video file has
    // one, the show node has none.
    EXPECT_TRUE(carouselItem(Slide{.ctaDestinationType = "file:mpx_video_1"}).hasAssetName);
    EXPECT_FALSE(carouselItem(Slide{.ctaDestinationType = "node:tv_show"}).hasAssetName);
}

} // namespace
