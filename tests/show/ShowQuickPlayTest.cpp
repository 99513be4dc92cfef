/*
 * Checks how a ShowQuickPlayModel picks the video and caption for a show's quick play tile from
 * in-memory episodes, watch fractions and a user id. The tests feed it a show and videos in either
 * order, then let it choose through updateQuickPlay, the event loop or the setter itself, and read
 * back the video id, title and state. The first choice ignores watches and later updates take them
 * into account, so the number of updates before an expectation matters. Signal counters check that
 * listeners hear of a changed video or caption but not of a repeated one.
 */
#include "screens/show/ShowQuickPlayModel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using Videos = ShowQuickPlayModel::Videos;

/// An episode "S<season>E<episode>" aired on the given day of 2026, watched to `watched`.
std::shared_ptr<VideoViewModel> episode(const std::string& season, const std::string& number, int day,
                                        std::optional<double> watched = std::nullopt,
                                        std::string type = "Full Episode") {
    VideoItem item;
    item.id = "S" + season + "E" + number;
    item.guid = "guid-" + item.id;
    item.title = item.id;
    item.seasonNumber = season;
    item.episodeNumber = number;
    item.videoType = std::move(type);
    // Day 0 leaves the air date unset, which is how a case asks for an undated episode.
    if (day > 0)
        item.aired = QDateTime(QDate(2026, 1, day), QTime(20, 0));
    // Without a fraction the item gets no watch record at all, which differs from a record at
    // position 0.
    if (watched)
        item.watch = WatchProgress{watched, std::nullopt, {}};
    return std::make_shared<VideoViewModel>(std::move(item));
}

// Maps a missing choice to "none", so an expectation can compare plain ids and never dereferences
// null.
std::string chosen(const ShowQuickPlayModel& model) {
    return model.quickPlayVideo() ? model.quickPlayVideo()->videoId() : "none";
}

class ShowQuickPlayTest : public ::testing::Test {
protected:
    /// A model that has already made its first choice, as a page has once it shows the tile.
    std::unique_ptr<ShowQuickPlayModel> settled(const Videos& videos, bool classic = false) {
        // The lambda reads userId through the fixture on each call, so resetting the member also
        // affects a model built earlier. The model must not outlive the fixture.
        auto model = std::make_unique<ShowQuickPlayModel>([this] { return userId; });
        model->setVideos(videos, {});
        model->setShow(ShowRef{"show", "Harbour Lights", classic});
        // Chooses directly instead of waiting for the event loop. This first choice ignores the
        // watches; the second call below is the one that moves the tile to where the viewer left
        // off.
        model->updateQuickPlay();
        model->updateQuickPlay();
        return model;
    }
    std::optional<std::string> userId = "viewer";
};

TEST_F(ShowQuickPlayTest, TheFirstChoiceIsAStartWhateverTheViewerHasWatched) {
    ShowQuickPlayModel model([this] { return userId; });
    // Episode numbers are compared as text: "01" is no match for "1", and the different ids S1E01
    // and S1E1 show which one was taken. The half-watched S1E2 must not win either.
    model.setVideos({episode("1", "2", 8, 0.5), episode("1", "1", 1), episode("1", "01", 2)}, {});
    EXPECT_EQ(chosen(model), "none") << "no show yet";
    model.setShow(ShowRef{"show", "Harbour Lights", false});
    QCoreApplication::processEvents(); // the deferred choice
    EXPECT_EQ(chosen(model), "S1E1");
    EXPECT_EQ(model.title(), "Start Watching");

    // Without an episode numbered exactly "1", the newest; without videos, only the caption.
    ShowQuickPlayModel latest([] { return std::nullopt; });
    latest.setShow(ShowRef{"show", {}, false});
    // The only item numbered exactly "1" is a clip and does not count as a start, so the choice
    // falls to the newest episode, S1E2 of day 9.
    latest.setVideos({episode("1", "01", 2), episode("1", "2", 9), episode("1", "1", 3, {}, "Clip")}, {});
    latest.updateQuickPlay();
    EXPECT_EQ(chosen(latest), "S1E2");
    EXPECT_EQ(latest.title(), "Watch Latest");
    ShowQuickPlayModel empty([] { return std::nullopt; });
    empty.setShow(ShowRef{"show", {}, false});
    empty.updateQuickPlay();
    EXPECT_EQ(chosen(empty), "none");
    EXPECT_EQ(empty.title(), "Watch Latest");
}

TEST_F(ShowQuickPlayTest, ThePositionFollowsTheWatches) {
    struct Case {
        const char* name;
        bool classic;
        std::optional<double> latest, earlier; // episode 3 is the latest, episode 2 the earlier one
        UserQuickPlayState state;
        const char* video;
        const char* caption;
    };
    using S = UserQuickPlayState;
    // An episode counts as finished only above 0.95: 0.96 on the latest one gives "Watch Again",
    // while exactly 0.95 is still "Continue Watching". A finished earlier episode leads on to its
    // successor, so S1E2 at 1.0 gives S1E3. The classic rows expect the same limit.
    const Case cases[] = {
        {"latest at 0.96", false, 0.96, std::nullopt, S::userIsCaughtUpInSeries, "S1E3", "Watch Again"},
        {"latest at exactly 0.95", false, 0.95, std::nullopt, S::userPlaybackInMiddleOfAnEpisode, "S1E3",
         "Continue Watching"},
        {"earlier at 0.5", false, std::nullopt, 0.5, S::userPlaybackInMiddleOfAnEpisode, "S1E2",
         "Continue Watching"},
        {"earlier at 1.0", false, std::nullopt, 1.0, S::userInBetweenEpisodes, "S1E3", "Watch Next"},
        {"classic, earlier at 0.96", true, std::nullopt, 0.96, S::userInBetweenEpisodes, "S1E3",
         "Watch Next"},
        {"classic, earlier at 0.95", true, std::nullopt, 0.95, S::userPlaybackInMiddleOfAnEpisode, "S1E2",
         "Continue Watching"},
        {"nothing watched", false, std::nullopt, std::nullopt, S::userHasNoShowHistory, "S1E1",
         "Start Watching"},
    };
    for (const auto& c : cases) {
        auto model =
            settled({episode("1", "1", 1), episode("1", "2", 8, c.earlier), episode("1", "3", 15, c.latest)},
                    c.classic);
        EXPECT_EQ(model->userQuickPlayState(), c.state) << c.name;
        EXPECT_EQ(chosen(*model), c.video) << c.name;
        EXPECT_EQ(model->title(), c.caption) << c.name;
    }
    // Episode 2 at 1.0 would put a known viewer in between episodes, so the expected state can
    // only come from the missing id.
    userId.reset();
    auto anonymous = settled({episode("1", "1", 1), episode("1", "2", 8, 1.0)});
    EXPECT_EQ(anonymous->userQuickPlayState(), UserQuickPlayState::userHasNoShowHistory)
        << "without a user id no watch counts";
}

TEST_F(ShowQuickPlayTest, TheShowsHistoryDecidesWhetherTheViewerIsNew) {
    // History kept on a video the page has not loaded, or off the continue-watching list: the
    // viewer is not new, but without a most recent watch the tile stays as it was.
    bool history = true;
    // Starts with a name no viewer has, so that an empty value later proves the callback was asked
    // with no user id.
    std::optional<std::string> askedFor = "nobody";
    // The callback holds references to history and askedFor, so both are declared before the model
    // and outlive it.
    ShowQuickPlayModel model([this] { return userId; },
                             [&](const VideoItem&, const std::optional<std::string>& user) {
                                 askedFor = user;
                                 return history;
                             });
    model.setShow(ShowRef{"show", {}, false});
    model.setVideos({episode("1", "1", 1), episode("1", "2", 8)}, {});
    // With the show already set, setVideos makes the first choice at once, with no event loop run.
    EXPECT_EQ(chosen(model), "S1E1");
    EXPECT_EQ(model.userQuickPlayState(), UserQuickPlayState::userPlaybackInMiddleOfAnEpisode);
    model.updateQuickPlay();
    EXPECT_EQ(chosen(model), "S1E1");
    EXPECT_EQ(model.title(), "Start Watching");
    // Without a user id the records kept without one are asked for.
    userId.reset();
    EXPECT_EQ(model.userQuickPlayState(), UserQuickPlayState::userPlaybackInMiddleOfAnEpisode);
    EXPECT_EQ(askedFor, std::nullopt);
    // No update follows, so the new answer shows that the state is worked out when read and not
    // kept from the last choice.
    history = false;
    EXPECT_EQ(model.userQuickPlayState(), UserQuickPlayState::userHasNoShowHistory);
}

TEST_F(ShowQuickPlayTest, TheNextEpisodeIsLookedForInTheLoadedSeasons) {
    struct Case {
        const char* name;
        Videos videos;
        const char* next;
    };
    // Each row finishes episode 5 of its season. The successor must be numbered exactly one
    // higher, so 8 does not follow 5 and the tile stays on S1E1. In the last row the undated S2E6
    // cannot be the latest, which makes S2E5 the latest and, being finished, the one to watch
    // again.
    const Case cases[] = {
        {"the next one in the season",
         {episode("2", "5", 5, 1.0), episode("2", "6", 6), episode("2", "8", 8), episode("1", "1", 1)},
         "S2E6"},
        {"a gap in the season changes nothing",
         {episode("2", "5", 5, 1.0), episode("2", "8", 8), episode("1", "1", 1)},
         "S1E1"},
        {"the season's end leads to the next season",
         {episode("2", "5", 5, 1.0), episode("3", "1", 9), episode("2", "4", 4), episode("1", "1", 1)},
         "S3E1"},
        {"a season written with a leading zero has no next",
         {episode("02", "5", 5, 1.0), episode("02", "6", 6), episode("1", "1", 1)},
         "S1E1"},
        {"undated episodes come last and are never the latest",
         {episode("2", "5", 5, 1.0), episode("2", "6", 0), episode("1", "1", 1)},
         "S2E5"},
    };
    for (const auto& c : cases) {
        // The first choice starts at S1E1 where there is one, and stays when nothing is found.
        auto model = settled(c.videos);
        EXPECT_EQ(chosen(*model), c.next) << c.name;
    }
}

TEST_F(ShowQuickPlayTest, OnlyAnotherVideoIsNews) {
    ShowQuickPlayModel model([this] { return userId; });
    int told = 0;
    // Connected before any data is set, so the first choice is counted too.
    QObject::connect(&model, &ShowQuickPlayModel::didUpdateQuickPlayVideo, [&] { ++told; });
    model.setShow(ShowRef{"show", {}, false});
    model.setVideos({episode("1", "1", 1), episode("1", "2", 8)}, {});
    EXPECT_EQ(told, 1) << "the first video after none";
    model.updateQuickPlay();
    model.setVideos({episode("1", "1", 1)}, {}); // a new model of the same video
    // Runs any deferred choice before the count is read; otherwise a late signal would go
    // unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
    // The second argument carries the clips, which are used here because the episode list is
    // empty.
    model.setVideos({}, {episode("1", "9", 20, std::nullopt, "Clip")});
    EXPECT_EQ(chosen(model), "S1E9") << "a show without episodes works on its clips";
    EXPECT_EQ(told, 2);
}

TEST_F(ShowQuickPlayTest, ACaptionChangeOnTheSameVideoIsToldOnItsOwn) {
    // The first choice is always a start; once the history counts, the same first episode is
    // one to continue, and the page must hear of the caption though the video stays.
    ShowQuickPlayModel model([this] { return userId; });
    int videos = 0;
    int captions = 0;
    QObject::connect(&model, &ShowQuickPlayModel::didUpdateQuickPlayVideo, [&] { ++videos; });
    QObject::connect(&model, &ShowQuickPlayModel::titleChanged, [&] { ++captions; });
    model.setShow(ShowRef{"show", {}, false});
    model.setVideos({episode("1", "1", 1, 0.3), episode("1", "2", 8)}, {});
    EXPECT_EQ(model.title(), "Start Watching");
    EXPECT_EQ(videos, 1);
    // The first caption counts as a change, so the count starts at 1 before the watch at 0.3 turns
    // it into "Continue Watching".
    EXPECT_EQ(captions, 1);
    model.updateQuickPlay();
    EXPECT_EQ(chosen(model), "S1E1");
    EXPECT_EQ(model.title(), "Continue Watching");
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(captions, 2);
    model.updateQuickPlay();
    EXPECT_EQ(captions, 2) << "the same caption again is no news";
}

TEST_F(ShowQuickPlayTest, TheWatchListSuggestsTheNewestUnfinished) {
    struct Case {
        const char* name;
        std::optional<double> newest, next;
        const char* suggestion;
        bool captionChanges;
    };
    // Here 0.95 on the newest episode still suggests S1E3 but without "Continue Watching". With
    // S1E2 at 0.4 that episode is suggested, and at 1.0 the one after it, S1E3.
    const Case cases[] = {
        {"newest finished", 0.95, std::nullopt, "S1E3", false},
        {"the one before in progress", std::nullopt, 0.4, "S1E2", true},
        {"the one before finished", std::nullopt, 1.0, "S1E3", true},
        {"nothing watched", std::nullopt, std::nullopt, "none", false},
    };
    for (const auto& c : cases) {
        ShowQuickPlayModel model([this] { return userId; });
        model.setShow(ShowRef{"show", {}, false});
        model.addVideos(
            Videos{episode("1", "1", 1), episode("1", "2", 8, c.next), episode("1", "3", 15, c.newest)});
        // Asked without a prior updateQuickPlay, and before the title is read, so that a caption
        // set by this call is seen.
        const auto& suggestion = model.quickPlayVideoByWatchlist();
        EXPECT_EQ(suggestion ? suggestion->videoId() : "none", c.suggestion) << c.name;
        // A false row only rules out "Continue Watching"; it does not pin down which other caption
        // is shown.
        EXPECT_EQ(model.title() == QString("Continue Watching"), c.captionChanges) << c.name;
    }
}

} // namespace
} // namespace ostrel
