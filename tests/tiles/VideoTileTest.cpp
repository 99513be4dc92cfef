/*
 * Checks what a video tile shows, from badge, progress and sign-in marks to its text lines, and
 * how the list model passes changes on to a view. Tile state is worked out from a view model and
 * an environment of callbacks, so tests swap in their own clock, user, sign-in rule or error sink;
 * the badge rule takes the current time directly. The list model tests attach signal spies after a
 * first fill, then replace the list and check which rows were touched.
 */
#include "ui/tiles/VideoTileListModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Midday leaves room on both sides: an hour later and a minute earlier are still the same calendar
// day, as the "today" cases need.
const QDateTime kNow(QDate(2026, 6, 10), QTime(12, 0));

// Has no dates, episode number or watch progress, so a badge or progress bar appears only through
// what a test adds.
VideoItem fullEpisode() {
    VideoItem video;
    video.guid = "g";
    video.title = "Pilot";
    video.videoType = "Full Episode";
    video.showShortTitle = "The Signal";
    return video;
}

TEST(VideoTileTest, BadgeByDaysAndPrecedence) {
    struct Case {
        const char* name;
        std::optional<QDateTime> expires, available;
        std::optional<std::string> episode;
        TileBadge badge;
    };
    // Expiring reaches 6 days ahead and includes dates already past; new reaches 6 days back and
    // excludes the future; premiere reaches 13 days back and needs an episode number that reads as
    // 1, so "01" counts and "1a" does not. In pairs, new beats expiring, expiring beats premiere
    // and premiere beats new. That is a circle, so no single ranking of the three badges can
    // reproduce these results.
    const Case cases[] = {
        {"expires later today", kNow.addSecs(3600), {}, {}, TileBadge::expiring},
        {"expires in 6 days", kNow.addDays(6), {}, {}, TileBadge::expiring},
        {"expires in 7 days", kNow.addDays(7), {}, {}, TileBadge::none},
        {"expired", kNow.addDays(-3), {}, {}, TileBadge::expiring},
        {"available today", {}, kNow.addSecs(-60), {}, TileBadge::isNew},
        {"available 6 days ago", {}, kNow.addDays(-6), {}, TileBadge::isNew},
        {"available 7 days ago", {}, kNow.addDays(-7), {}, TileBadge::none},
        {"available tomorrow", {}, kNow.addDays(1), {}, TileBadge::none},
        {"premiere 13 days", {}, kNow.addDays(-13), "1", TileBadge::premiere},
        {"premiere 14 days", {}, kNow.addDays(-14), "1", TileBadge::none},
        {"premiere 01", {}, kNow.addDays(-10), "01", TileBadge::premiere},
        {"premiere letters", {}, kNow.addDays(-10), "1a", TileBadge::none},
        {"expiring and new", kNow.addDays(2), kNow.addDays(-1), "4", TileBadge::isNew},
        {"expiring and premiere", kNow.addDays(2), kNow.addDays(-10), "1", TileBadge::expiring},
        {"new and premiere", {}, kNow.addDays(-2), "1", TileBadge::premiere},
    };
    for (const auto& c : cases) {
        VideoItem video = fullEpisode();
        video.expires = c.expires;
        video.available = c.available;
        video.episodeNumber = c.episode;
        EXPECT_EQ(tileBadge(video, kNow), c.badge) << c.name;
    }
    VideoItem clip = fullEpisode();
    clip.videoType = "Clip";
    // This date would mark a full episode as expiring; a clip gets no badge whatever its dates.
    clip.expires = kNow;
    EXPECT_EQ(tileBadge(clip, kNow), TileBadge::none);
}

TEST(VideoTileTest, ProgressAndWatchedOverlay) {
    TileEnvironment environment;
    environment.now = [] { return kNow; };
    environment.userId = [] { return std::optional<std::string>("user"); };
    // Each row holds the fraction watched, the days since then, and the expected overlay and
    // progress. From 0.95 the watched overlay replaces the bar, while 0.94 still shows it. Half
    // watched 91 days ago shows neither, because the progress is too old.
    const std::tuple<double, int, bool, std::optional<double>> cases[] = {
        {1.0, 1, true, std::nullopt}, {0.96, 1, true, std::nullopt},  {0.95, 1, true, std::nullopt},
        {0.94, 1, false, 0.94},       {0.5, 91, false, std::nullopt},
    };
    for (const auto& [fraction, daysAgo, watched, progress] : cases) {
        VideoItem video = fullEpisode();
        video.watch = WatchProgress{fraction, 10.0, kNow.addDays(-daysAgo)};
        VideoViewModel model(video);
        const auto state = videoTileState(model, environment);
        EXPECT_EQ(state.watched, watched) << fraction;
        EXPECT_EQ(state.progress, progress) << fraction;
    }
    // Half watched just now would show a bar, but progress belongs to a user and nobody is signed
    // in.
    environment.userId = [] { return std::optional<std::string>(); };
    VideoItem video = fullEpisode();
    video.watch = WatchProgress{0.5, 10.0, kNow};
    VideoViewModel model(video);
    EXPECT_FALSE(videoTileState(model, environment).progress);
}

TEST(VideoTileTest, SignInMarksByBrand) {
    TileEnvironment environment;
    environment.requiresSignIn = [](const VideoItem&) { return true; };
    VideoViewModel model(fullEpisode());
    // The main brand marks locked videos with the flag and other brands with the label, never both
    // in these two cases.
    environment.mainBrand = true;
    auto state = videoTileState(model, environment);
    EXPECT_TRUE(state.signInFlag);
    EXPECT_FALSE(state.signInLabel);
    environment.mainBrand = false;
    state = videoTileState(model, environment);
    EXPECT_TRUE(state.signInLabel);
    EXPECT_FALSE(state.signInFlag);
    // The third argument brings out the flag even though the brand is not the main one.
    EXPECT_TRUE(videoTileState(model, environment, true).signInFlag);
}

// The title reaches the tile as written: the tile writes it in capitals where its screen's
// style asks, and the shelf's room measures it so (VideoTileViewTest).
TEST(VideoTileTest, TitleAsWrittenAndClipLine) {
    VideoItem clip = fullEpisode();
    clip.videoType = "Clip";
    VideoViewModel model(clip, VideoDisplayType::global);
    // An environment with no callbacks set is enough to build a state.
    const auto state = videoTileState(model, TileEnvironment{});
    EXPECT_EQ(state.title, "The Signal");
    // At global level the title line holds the show's name, so the clip's own title needs the
    // optional line. At show level the title line already carries it, and the extra line goes
    // away.
    EXPECT_TRUE(state.showsOptionalSubtitle);
    EXPECT_EQ(state.optionalSubtitle, "Pilot");
    EXPECT_TRUE(state.clip);
    VideoViewModel showLevel(clip, VideoDisplayType::showLevel);
    EXPECT_FALSE(videoTileState(showLevel, TileEnvironment{}).showsOptionalSubtitle);
}

TEST(VideoTileTest, AVideoWithoutATitleIsReportedAndStillFilled) {
    std::vector<AppError> reported;
    TileEnvironment environment;
    // The error arrives while the state is being built, so the list can be checked right after the
    // call.
    environment.reportError = [&](const AppError& error) { reported.push_back(error); };
    VideoViewModel titled(fullEpisode());
    // Run only for its side effect: a titled video must report nothing.
    videoTileState(titled, environment);
    EXPECT_TRUE(reported.empty());

    VideoItem untitled;
    untitled.guid = "guid-7";
    untitled.wideImageText = "https://images.ostrel.example/7.jpg";
    untitled.hasImage = true;
    VideoViewModel model(untitled);
    const auto state = videoTileState(model, environment);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].details(),
              "Video guid-7 displayed a thumbnail without a title in the ShowDetailsVideoCollectionView");
    // A missing title is reported but does not stop the rest of the tile from being filled.
    EXPECT_FALSE(state.image.isEmpty());
}

TEST(VideoTileListModelTest, ReplacingTheListUpdatesRowsInPlace) {
    VideoTileListModel model;
    // Each call makes a new object, so the model has to compare what the videos show; comparing
    // pointers would mark unchanged rows as changed too.
    auto make = [](const char* title) {
        VideoItem video = fullEpisode();
        video.title = title;
        return std::make_shared<VideoViewModel>(video, VideoDisplayType::showLevel);
    };
    model.setVideos({make("a"), make("b"), make("c")});
    // Attached after the first fill, so that its own signals are not counted.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.setVideos({make("a"), make("B"), make("c")});
    // Only row 1 differs, "b" against "B", so one signal covers exactly that row.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1);
    model.setVideos({make("a")});
    // Going from three rows to one removes the last two in a single step.
    EXPECT_EQ(removed.count(), 1);
    model.setVideos({make("a"), make("d")});
    EXPECT_EQ(inserted.count(), 1);
    // A reset would make a view throw away its tiles and lose its place, so no replacement may
    // cause one.
    EXPECT_EQ(reset.count(), 0);
    // At show level an episode's name stands on the subtitle line, not in the title.
    EXPECT_EQ(model.data(model.index(1), VideoTileListModel::SubtitleRole).toString(), "d");
}

// A shelf of fixed height takes its room from these texts: the lines below the title from the
// tile with the most of them, and every title of the row, since where titles wrap the widest
// takes a second line whichever tile it is.
TEST(VideoTileListModelTest, TheTallestTextsTakeEveryTitleOfTheRow) {
    VideoItem clip = fullEpisode();
    clip.videoType = "Clip";
    clip.title = "Harbour Lights: Behind the Scenes of the Fourth Season";
    VideoItem episode = fullEpisode();
    episode.title = "The Night the Lighthouse Went Dark, and Everything After";
    VideoTileListModel model;
    model.setVideos({std::make_shared<VideoViewModel>(clip, VideoDisplayType::showLevel),
                     std::make_shared<VideoViewModel>(episode, VideoDisplayType::showLevel)});
    const QVariantMap texts = model.tallestTexts();
    const QStringList titles = texts.value("titles").toStringList();
    // The episode has no season, number or air date, yet its title line still has an entry, so the
    // list matches the row one for one.
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles.first(), QString::fromStdString(*clip.title));
    // The episode's name supplies the subtitle; the clip has no air date to put there and carries
    // its name in the title.
    EXPECT_EQ(texts.value("subtitle").toString(), QString::fromStdString(*episode.title));
}

} // namespace
} // namespace ostrel
