// What the end card offers after a video, from a catalogue and a viewer of our own, and how the
// card counts down to it.
#include "screens/player/EndCard.h"

#include "foundation/ErrorDefinitions.h"
#include "platform/Clock.h"
#include "support/UnservedVideos.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

namespace ostrel {
namespace {

/// A show's videos two to a page; answers at once, or when the test releases them.
class FakeCatalogue final : public testing::UnservedVideos {
public:
    // An id that is not listed simply has no videos, so a test fills in only the shows it needs.
    std::map<std::string, std::vector<VideoDTO>> episodes, clips; // by show id, in the service's order
    bool deferred = false;
    // Answers held back while `deferred` is set. The test runs them itself, in the order the
    // requests were made.
    std::deque<std::function<void()>> pending;
    // One line for each request, such as "id-harbour clips p1", so a test can check which pages
    // were fetched.
    std::vector<std::string> asked;

    void getVideos(const std::string& showId, std::optional<int> season, bool fullEpisodes, bool, int page,
                   Completion<VideoPage> done) override {
        asked.push_back(showId + (fullEpisodes ? " episodes" : " clips") +
                        (season ? " S" + std::to_string(*season) : "") + " p" + std::to_string(page));
        std::vector<VideoDTO> all;
        // The season is compared as text, as the videos carry it. Without a season all of the
        // show's videos are taken.
        for (const VideoDTO& v : (fullEpisodes ? episodes : clips)[showId])
            if (!season || v.seasonNumber == std::to_string(*season))
                all.push_back(v);
        VideoPage answer;
        // Pages count from 1, so page 2 starts at index 2.
        const size_t from = size_t(page - 1) * 2;
        for (size_t i = from; i < all.size() && i < from + 2; ++i)
            answer.videos.push_back(all[i]);
        // With five videos, pages 1 and 2 report more to come (2 < 5 and 4 < 5) and page 3 does
        // not.
        answer.hasMore = from + 2 < all.size();
        // The held answer is a copy, so later changes to the catalogue do not reach it.
        if (deferred)
            pending.push_back([done, answer] { done(answer); });
        else
            done(answer);
    }
};

// Whole days after a fixed moment in UTC. The tests rely only on which day is earlier or whether
// two are equal.
QDateTime day(int d) {
    return QDateTime::fromSecsSinceEpoch(1798761600 + qint64(d) * 86400, QTimeZone::utc());
}

// A season or air date given as nullopt leaves that field of the video unset, which is how an
// undated episode is made.
VideoDTO video(const std::string& guid, std::optional<int> season, std::optional<int> airedOn,
               const char* type = "Full Episode") {
    VideoDTO v;
    v.guid = guid;
    v.title = "Title " + guid;
    v.type = type;
    if (season)
        v.seasonNumber = std::to_string(*season);
    if (airedOn)
        v.airdate = day(*airedOn);
    return v;
}

// The id is the name with "id-" in front, the key under which the catalogue lists the show's
// videos.
EndCardShow show(const std::string& name) {
    return EndCardShow{"id-" + name, name, "Title " + name, "About " + name, std::nullopt};
}

// Feeds the model from plain containers that a test can refill between searches. The callbacks
// read them through `this`, so a change counts from the next call on. The model is declared last
// and so destroyed before the data it reads.
struct EndCardModelTest : ::testing::Test {
    FakeCatalogue catalogue;
    std::map<std::string, std::vector<std::optional<int>>> seasons{{"harbour", {1, 2}}};
    std::set<std::string> watched, favourites;
    std::vector<EndCardShow> viewerShows;
    std::map<std::string, std::vector<EndCardShow>> collections;
    bool autoNext = true;
    std::unique_ptr<EndCardModel> model;

    void SetUp() override {
        EndCardSources s;
        s.videos = &catalogue;
        s.autoNextEnabled = [this] { return autoNext; };
        s.userKnown = [] { return true; };
        s.seasons = [this](const EndCardShow& sh, auto done) { done(seasons[sh.name]); };
        s.watchedCompletely = [this](const std::string& guid) { return watched.count(guid) > 0; };
        s.isFavorite = [this](const std::string& name) { return favourites.count(name) > 0; };
        s.favoriteShows = [this](auto done) { done(viewerShows); };
        // A collection that is not listed answers nullopt, which is not the same as an empty one.
        s.showCollection = [this](const std::string& name, auto done) {
            if (collections.count(name))
                done(collections[name]);
            else
                done(std::nullopt);
        };
        // Only drama has a collection of its own, and for other genres there is none to ask for.
        s.recommendationCollection =
            [](const std::optional<std::string>& genre) -> std::optional<std::string> {
            if (genre == std::optional<std::string>("drama"))
                return "drama-picks";
            return std::nullopt;
        };
        model = std::make_unique<EndCardModel>(std::move(s));
    }
    // Gives an empty text if no video was found, so tests can compare without checking for null
    // first.
    std::string next() const { return model->nextVideoRecord() ? model->nextVideoRecord()->guid : ""; }
    std::string type() const { return model->nextRecommendationType().value_or(""); }
};

TEST_F(EndCardModelTest, TheNextEpisodeIsTheFirstUnwatchedOneAiredLaterInThisOrALaterSeason) {
    // Season 1, out of air-date order: the one playing, one aired with it, one watched, one undated.
    catalogue.episodes["id-harbour"] = {video("e4", 1, 4),
                                        video("e1", 1, 1),
                                        video("e2", 1, 1),
                                        video("e3", 1, 3),
                                        video("eX", 1, std::nullopt),
                                        video("s2e1", 2, 9),
                                        video("s2e2", 2, 8)};
    watched = {"e3", "e4"};
    // From day 1, e2 aired at the same instant, e3 and e4 are watched and eX has no date, so
    // season 1 offers nothing. In season 2 day 8 comes before day 9, which picks s2e2 although it
    // is listed last.
    model->cacheNextVideo(video("e1", 1, 1), show("harbour"));
    EXPECT_EQ(next(), "s2e2") << "same instant, watched and undated are passed over; season 2 follows";
    EXPECT_EQ(type(), "Mid-Series");
    EXPECT_FALSE(model->isFavoriteRecommendation());
    EXPECT_TRUE(model->hasNextContent());

    // A favourite show's own next episode counts as a favourite; letters in the season search all.
    favourites = {"harbour"};
    watched.clear();
    VideoDTO lettered = video("e1", 1, 1);
    lettered.seasonNumber = "one";
    // The season list holds an entry without a number beside season 1, and the search has to cope
    // with both.
    seasons["harbour"] = {std::nullopt, 1};
    model->cacheNextVideo(lettered, show("harbour"));
    // With nothing watched any more, e3 on day 3 is the first to air after day 1.
    EXPECT_EQ(next(), "e3");
    EXPECT_EQ(type(), "Favorites");
    EXPECT_TRUE(model->isFavoriteRecommendation());
}

TEST_F(EndCardModelTest, WithoutOneTheFavouritesAndThenARecommendedShowAreOffered) {
    catalogue.episodes["id-harbour"] = {video("e1", 1, 1)};
    catalogue.episodes["id-copper"] = {video("c2", 1, 5), video("c1", 1, 2)};
    seasons["copper"] = {1};
    seasons["empty"] = {};
    // Includes the show being played, a show without seasons and one show twice. None of these may
    // upset the search among favourites.
    viewerShows = {show("harbour"), show("empty"), show("copper"), show("copper")};
    favourites = {"copper", "empty"};
    // The only harbour episode is the one playing, so the search moves on to the favourites. There
    // c1 of day 2 wins over c2 of day 5, which is listed first.
    model->cacheNextVideo(video("e1", 1, 1), show("harbour"));
    EXPECT_EQ(next(), "c1") << "the earliest unwatched episode of a favourite show";
    EXPECT_EQ(type(), "Favorites");

    // Every favourite finished: the genre's collection holds only this show and a favourite, so
    // the default collection is asked next.
    watched = {"c1", "c2"};
    VideoDTO drama = video("e1", 1, 1);
    drama.genre = "drama";
    collections["drama-picks"] = {show("harbour"), show("copper")};
    collections[EndCardModel::kDefaultRecommendations] = {show("copper"), show("lantern")};
    model->cacheNextVideo(drama, show("harbour"));
    // With no episode left the model offers a show instead, so the video stays empty while
    // nextShow is set.
    EXPECT_EQ(next(), "");
    ASSERT_TRUE(model->nextShow());
    EXPECT_EQ(model->nextShow()->name, "lantern");
    EXPECT_EQ(type(), "Show");
    EXPECT_TRUE(model->hasNextContent());

    // The setting is asked again at each call, so turning it off takes effect without a new
    // search.
    autoNext = false;
    EXPECT_FALSE(model->hasNextContent()) << "an earlier show is not offered once auto-next is off";
}

TEST_F(EndCardModelTest, ClipsGoToTheOneListedAfterAndStopPagingOnceItIsKnown) {
    // Newest first and two to a page: k1 and k2, then k3 and k4, then k5.
    catalogue.clips["id-harbour"] = {video("k1", 1, 9, "Clip"), video("k2", 1, 8, "Clip"),
                                     video("k3", 1, 7, "Clip"), video("k4", 1, 6, "Clip"),
                                     video("k5", 1, 5, "Clip")};
    model->cacheNextVideo(video("k2", 1, 8, "Clip"), show("harbour"));
    EXPECT_EQ(next(), "k3") << "the current clip ends page 1; the next page's first follows it";
    EXPECT_EQ(type(), "Single Clip");
    // Page 3 must not be asked for, since the next clip is known once page 2 has arrived.
    EXPECT_EQ(catalogue.asked, (std::vector<std::string>{"id-harbour clips p1", "id-harbour clips p2"}));

    collections[EndCardModel::kDefaultRecommendations] = {show("harbour"), show("lantern")};
    // No clip follows k5, so the default collection is used. Harbour is the show being played and
    // is skipped, which leaves lantern.
    model->cacheNextVideo(video("k5", 1, 5, "Clip"), show("harbour"));
    EXPECT_EQ(next(), "") << "the oldest clip has none after it";
    ASSERT_TRUE(model->nextShow());
    EXPECT_EQ(model->nextShow()->name, "lantern");
}

TEST_F(EndCardModelTest, ANewSearchDropsWhatTheOneBeforeStillHadOnTheWay) {
    catalogue.clips["id-harbour"] = {video("k1", 1, 9, "Clip"), video("k2", 1, 8, "Clip"),
                                     video("k3", 1, 7, "Clip")};
    catalogue.episodes["id-harbour"] = {video("e1", 1, 1), video("e2", 1, 2)};
    // From here on nothing is answered until the loop below releases it, so both searches are open
    // at once.
    catalogue.deferred = true;
    model->cacheNextVideo(video("k1", 1, 9, "Clip"), show("harbour"));
    model->cacheNextVideo(video("e1", 1, 1), show("harbour"));
    // An answer may lead to further requests, so the loop runs until the queue is empty. Each
    // entry is taken out before it is called, because the call itself may add to the queue.
    while (!catalogue.pending.empty()) {
        auto answer = catalogue.pending.front();
        catalogue.pending.pop_front();
        answer();
    }
    // The clip search was answered first, yet its result must not appear: the later search for the
    // episode decides.
    EXPECT_EQ(next(), "e2");
    EXPECT_EQ(type(), "Mid-Series");
}

// Drives a real model and card with a clock moved by hand, so each second of the countdown can be
// checked without waiting.
TEST(EndCard, UpNextCountsDownToZeroThenPlaysWhileARecommendedShowKeepsItsTitle) {
    ManualClock clock;
    FakeCatalogue catalogue;
    catalogue.episodes["id-harbour"] = {video("e1", 1, 1), video("e2", 1, 2)};
    EndCardSources s;
    s.videos = &catalogue;
    s.autoNextEnabled = [] { return true; };
    s.userKnown = [] { return true; };
    s.seasons = [](const EndCardShow&, auto done) { done({1}); };
    s.showCollection = [](const std::string&, auto done) { done(std::vector<EndCardShow>{show("lantern")}); };
    EndCardModel model(s);
    EndCard card(clock);
    card.totalSeconds = [] { return 3; };
    std::vector<bool> plays;
    // The flag tells whether the countdown ran out (true) or the viewer chose to play (false).
    card.onPlayNext = [&](bool fromCountdown) { plays.push_back(fromCountdown); };

    model.cacheNextVideo(video("e1", 1, 1), show("harbour"));
    // The card takes what it shows from the model here, so it is configured again after each new
    // search.
    card.configure(model);
    EXPECT_TRUE(card.isUpNext());
    EXPECT_TRUE(card.titleLine().endsWith(QStringLiteral(" 3 seconds"))) << card.titleLine().toStdString();
    EXPECT_EQ(card.titleLead() + QLatin1Char(' ') + card.titleCount(), card.titleLine())
        << "the words and the bold count make up the line";
    EXPECT_EQ(card.titleCount(), QStringLiteral("3 seconds"));
    EXPECT_EQ(card.showTitle(), QStringLiteral("Title harbour"));
    EXPECT_EQ(card.episodeTitleLine(), QStringLiteral("Title e2"));
    clock.advance(2000);
    EXPECT_EQ(card.titleCount(), QStringLiteral("1 second")) << "one is counted in the singular";
    clock.advance(1000);
    EXPECT_TRUE(card.titleLine().endsWith(QStringLiteral(" 0 seconds")));
    EXPECT_TRUE(plays.empty()) << "the line shows 0 before the tick that plays";
    // A count of 3 shows 3, 2, 1 and 0 for a second each, so playing starts after four seconds and
    // not three.
    clock.advance(1000);
    ASSERT_EQ(plays, std::vector<bool>{true});
    EXPECT_EQ(card.countDownDuration(), 3);

    // A clip at its show's end leads to a show: its title stays, nothing counts down.
    model.cacheNextVideo(video("k1", 1, 1, "Clip"), show("harbour"));
    card.configure(model);
    EXPECT_FALSE(card.isUpNext());
    EXPECT_EQ(card.titleLine(), QStringLiteral("Recommended for You"));
    EXPECT_TRUE(card.titleCount().isEmpty());
    EXPECT_EQ(card.episodeLine(), QStringLiteral("Title lantern"));
    // Far longer than the countdown of before, so one still running would have shown itself by
    // adding a second play.
    clock.advance(20000);
    EXPECT_EQ(card.titleLine(), QStringLiteral("Recommended for You"));
    EXPECT_EQ(plays.size(), 1u);
    card.playNow();
    // No countdown ran for this card, so its duration is 0, whereas the one that ran out reported
    // the full 3.
    EXPECT_EQ(card.countDownDuration(), 0);
    EXPECT_EQ(plays.back(), false);
}

} // namespace
} // namespace ostrel
