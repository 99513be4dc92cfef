/*
 * Drives PassEpisodeLoader against two in-memory fakes and checks which episode it offers for an
 * ordered list of slides or for a guid. A test fills the fakes' maps, then starts a search, which
 * ends within the call because the fakes' lookups answer synchronously. A key missing from a map
 * is answered as a failure, so leaving an entry out is how a test stages an error. The catalogue
 * also logs its season requests, which shows the order of the search and where it stopped. The
 * last test calls the episode number comparison directly, without the fixture.
 */
#include "screens/pass/PassEpisodeLoader.h"
#include "support/LogCapture.h"
#include "support/UnservedVideos.h"

#include <gtest/gtest.h>

#include <map>

namespace ostrel {
namespace {

using testing::LogCapture;
using testing::UnservedVideos;

VideoDTO video(const std::string& guid, const char* type, const char* entitlement,
               std::optional<std::string> episode = std::nullopt) {
    VideoDTO v;
    v.guid = guid;
    v.type = type;
    v.entitlement = entitlement;
    v.episodeNumber = std::move(episode);
    return v;
}

/// Serves the videos behind permalinks and the first page of each season; what it does not hold
/// fails. It answers at once and records the season pages asked for.
struct Catalogue final : UnservedVideos {
    // Separate from byGuid: a video entered under a permalink is not found by its guid, nor the
    // other way round.
    std::map<std::string, VideoDTO> byPermalink;
    std::map<std::string, VideoDTO> byGuid;
    /// (show id, season) to its first page; a season held without videos answers empty.
    std::map<std::pair<std::string, int>, std::vector<VideoDTO>> seasons;
    // Grows over all searches of one test, so clear it before checking the requests of a later
    // search.
    std::vector<std::string> asked;

    void getVideoByGuid(const std::string& guid, Completion<VideoWithIncludes> done) override {
        if (auto it = byGuid.find(guid); it != byGuid.end())
            done(VideoWithIncludes{it->second, {}, {}});
        else
            done(none());
    }
    void getVideoByPermalink(const std::string& link, Completion<VideoWithIncludes> done) override {
        if (auto it = byPermalink.find(link); it != byPermalink.end())
            done(VideoWithIncludes{it->second, {}, {}});
        else
            done(none());
    }
    void getVideos(const std::string& show, std::optional<int> season, bool fullEpisodes, bool newestFirst,
                   int page, Completion<VideoPage> done) override {
        // Logged before the lookup, so requests that fail are in the list too. A missing season is
        // written, and looked up, as 0.
        asked.push_back(show + " S" + std::to_string(season.value_or(0)) + (fullEpisodes ? " full" : "") +
                        (newestFirst ? " newest" : " oldest") + " p" + std::to_string(page));
        // A held season with no videos is a successful empty page, while a season not held is a
        // failure. The loader treats the two differently: the first moves it to the next season,
        // the second ends the show.
        if (auto it = seasons.find({show, season.value_or(0)}); it != seasons.end())
            done(VideoPage{it->second, {}, false});
        else
            done(none());
    }
};

/// Shows by URL alias, with their season numbers; an alias it does not hold fails.
struct Shows final : ShowsService {
    std::map<std::string, ShowDetail> byAlias;

    // The show's id is "show-" plus the alias, so season pages must be filed under
    // "show-old-mill", not "old-mill"; a loader that mixed up the two would miss them. Passing
    // nullopt gives an aggregate without a season list, which is a different case from an empty
    // list.
    void add(const std::string& alias, std::optional<std::vector<std::int64_t>> seasons,
             const char* category = "current") {
        ShowDetail detail;
        detail.show.id = "show-" + alias;
        detail.show.urlAlias = alias;
        detail.show.category = category;
        detail.aggregates.emplace(detail.show.id, ShowAggregate{detail.show.id, std::move(seasons)});
        byAlias[alias] = std::move(detail);
    }
    void getShow(const std::string& alias, Completion<ShowDetail> done) override {
        if (auto it = byAlias.find(alias); it != byAlias.end())
            done(it->second);
        else
            done(UnservedVideos::none());
    }
    // The three overrides from here on drop their completion, so a search that came to depend on
    // one would show up as "unanswered".
    void getFavoriteShows(const std::vector<ShowFavoritesDTO>&, Completion<FavoriteShows>) override {}
    void getAvailableShows(std::optional<std::string>, std::map<std::string, ShowFilterValue>,
                           PageHandler<AvailableShowsPage>) override {}
    void getShowsFromCollectionByName(const std::string&, Completion<NamedCollectionShows>) override {}
};

PassSlide videoSlide(const std::string& link) {
    return {CallToActionDestinationType::Video, link, std::nullopt};
}
PassSlide showSlide(const std::string& alias) {
    return {CallToActionDestinationType::Show, "", alias};
}

struct PassEpisodeLoaderTest : ::testing::Test {
    Catalogue videos;
    Shows shows;
    // Declared after the two fakes because members are built in declaration order and destroyed in
    // reverse, so the fakes outlive the loader.
    PassEpisodeLoader loader{videos, shows};

    /// The guid found, "none" when the search found nothing, "unanswered" while it runs.
    std::string featured(std::vector<PassSlide> slides) {
        // The callback writes to these locals by reference, so it has to run before this method
        // returns. That holds while the fakes answer within the call.
        std::string found = "unanswered";
        int answers = 0;
        loader.findFeaturedEpisode(std::move(slides), [&](std::optional<PassEpisode> episode) {
            ++answers;
            found = episode ? episode->guid.toStdString() : "none";
        });
        // Zero answers pass here and reach the caller as "unanswered"; a second answer to the same
        // search fails.
        EXPECT_LE(answers, 1);
        return found;
    }
};

TEST_F(PassEpisodeLoaderTest, AVideoSlideOffersOnlyAFullEpisodeThatNeedsACredit) {
    videos.byPermalink["/free"] = video("free-1", "Full Episode", "free");
    videos.byPermalink["/clip"] = video("clip-1", "Clip", "auth");
    videos.byPermalink["/paid"] = video("paid-1", "Full Episode", "auth");
    const PassSlide page{CallToActionDestinationType::Page, "/about", std::nullopt};
    const PassSlide unlinked = videoSlide("");
    // Each slide misses one condition: the first is a full episode but free, the second needs a
    // credit but is a clip.
    EXPECT_EQ(featured({videoSlide("/free"), videoSlide("/clip")}), "none");
    // A slide of another kind, an empty link and a failed lookup are passed over in turn until the
    // fourth slide fits.
    EXPECT_EQ(featured({page, unlinked, videoSlide("/gone"), videoSlide("/paid")}), "paid-1");
    EXPECT_EQ(featured({}), "none");
}

TEST_F(PassEpisodeLoaderTest, AShowSlideOffersTheHighestEpisodeOfItsNewestSeasonWithAny) {
    // Given out of order, and with a 10 that would sort below 9 as text, so only a numeric sort
    // asks for season 10 first.
    shows.add("harbour-lights", std::vector<std::int64_t>{2, 10, 9});
    videos.seasons[{"show-harbour-lights", 10}] = {};
    // The highest episode stands in the middle of the page, so taking the first or last entry
    // would fail, and so would comparing as text, where "9" beats "11".
    videos.seasons[{"show-harbour-lights", 9}] = {video("e9", "Full Episode", "auth", "9"),
                                                  video("e11", "Full Episode", "free", "11"),
                                                  video("e10", "Full Episode", "auth", "10")};
    LogCapture log;
    EXPECT_EQ(featured({showSlide("harbour-lights")}), "e11") << "11 above 9, and not tested for being free";
    EXPECT_EQ(videos.asked, (std::vector<std::string>{"show-harbour-lights S10 full newest p1",
                                                      "show-harbour-lights S9 full newest p1"}))
        << "seasons by number, highest first; page 1 of each";
    // Logged for the empty season 10, although the search goes on to succeed with season 9.
    EXPECT_TRUE(log.contains("Failed to get the latest video from show 'harbour-lights'"));

    // A classic show lists its episodes oldest first, and its page is asked in that order.
    shows.add("old-mill", std::vector<std::int64_t>{1}, "classic");
    videos.seasons[{"show-old-mill", 1}] = {video("m1", "Full Episode", "auth", "1")};
    videos.asked.clear();
    EXPECT_EQ(featured({showSlide("old-mill")}), "m1");
    EXPECT_EQ(videos.asked, std::vector<std::string>{"show-old-mill S1 full oldest p1"});
}

TEST_F(PassEpisodeLoaderTest, AShowSlideThatCannotOfferHandsOnToTheNextSlide) {
    videos.byPermalink["/paid"] = video("paid-1", "Full Episode", "auth");
    shows.add("no-seasons", std::nullopt);
    shows.add("empty", std::vector<std::int64_t>{});
    // Season 2 has no page and so fails, while season 1 holds an episode that would fit if the
    // loader went on to it.
    shows.add("failing", std::vector<std::int64_t>{2, 1});
    videos.seasons[{"show-failing", 1}] = {video("f1", "Full Episode", "auth", "1")};
    const PassSlide noShow{CallToActionDestinationType::Show, "", std::nullopt};
    for (const PassSlide& slide :
         {showSlide("no-seasons"), showSlide("empty"), showSlide("unknown"), noShow}) {
        SCOPED_TRACE(slide.showAlias.value_or("no show"));
        EXPECT_EQ(featured({slide, videoSlide("/paid")}), "paid-1");
    }
    LogCapture log;
    videos.asked.clear();
    EXPECT_EQ(featured({showSlide("failing"), videoSlide("/paid")}), "paid-1");
    EXPECT_EQ(videos.asked, std::vector<std::string>{"show-failing S2 full newest p1"})
        << "a failed season ends the show, not only the season";
    EXPECT_TRUE(log.contains("Failed to get video from show 'failing', error: "));
}

TEST_F(PassEpisodeLoaderTest, AGuidIsLookedUpWhateverItsTypeAndAFailureNamesIt) {
    // A free clip would be refused on a video slide for both its type and its entitlement, yet a
    // lookup by guid returns it.
    videos.byGuid["clip-7"] = video("clip-7", "Clip", "free");
    std::vector<std::string> answers;
    auto record = [&](std::optional<PassEpisode> episode) {
        answers.push_back(episode ? episode->guid.toStdString() : "none");
    };
    LogCapture log;
    loader.loadEpisode("clip-7", record);
    loader.loadEpisode("nowhere-1", record);
    EXPECT_EQ(answers, (std::vector<std::string>{"clip-7", "none"}));
    EXPECT_TRUE(log.contains("Failed to get video with guid 'nowhere-1': "));
    videos.byPermalink.clear();
    // The result is ignored; the search is run only for the line it logs.
    featured({videoSlide("/lost")});
    EXPECT_TRUE(log.contains("Failed to get video with permalink '/lost': "));
}

TEST(EpisodeNumbers, DigitRunsCompareByTheirValue) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {{"9", "11", -1},  {"11", "9", 1}, {"10", "10", 0},   {"010", "9", 1},
                 {"2a", "2b", -1}, {"", "1", -1},  {"E2", "E12", -1}, {"12", "12b", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(compareEpisodeNumbers(c.a, c.b), c.order) << c.a << " against " << c.b;
}

} // namespace
} // namespace ostrel
