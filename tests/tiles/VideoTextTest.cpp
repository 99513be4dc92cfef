/*
 * Checks the texts, thumbnail and preview actions derived from a video item. The view model picks
 * its title and subtitle lines by display type and kind of video, and formats dates through a
 * formatter shared by all view models, which the fixture swaps for a fixed one and puts back
 * afterwards. The preview tests wrap a view model and check which actions it offers for a given
 * watch progress and user, and what start position reaches the play callback.
 */
#include "ui/tiles/VideoPreview.h"
#include "ui/tiles/VideoViewModel.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// The air date is a UTC time and the fixture's formatter also prints UTC, so it reads 03/04/2026
// in whatever time zone the test runs.
VideoItem episode(std::optional<std::string> season, std::optional<std::string> number, bool aired) {
    VideoItem video;
    video.guid = "g1";
    video.title = "The Long Night";
    video.videoType = "Full Episode";
    video.seasonNumber = std::move(season);
    video.episodeNumber = std::move(number);
    video.showShortTitle = "Harbour Lights";
    if (aired)
        video.aired = QDateTime(QDate(2026, 3, 4), QTime(20, 0), Qt::UTC);
    return video;
}

// Differs from an episode only in its type, so any difference in the expected lines comes from the
// kind of video.
VideoItem clip() {
    VideoItem video = episode("2", "5", true);
    video.videoType = "Clip";
    return video;
}

class VideoTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // dateFormatter() hands out a reference to shared state, so the old function is copied
        // here and restored in TearDown; otherwise later tests would inherit this format.
        saved = VideoViewModel::dateFormatter();
        VideoViewModel::dateFormatter() = [](const QDateTime& d) { return d.toUTC().toString("MM/dd/yyyy"); };
    }
    void TearDown() override { VideoViewModel::dateFormatter() = saved; }
    std::function<QString(const QDateTime&)> saved;
};

struct Lines {
    VideoItem video;
    VideoDisplayType type;
    const char* title;
    const char* subtitle;
    const char* optional;
};

TEST_F(VideoTextTest, LinesFollowDisplayTypeAndKind) {
    // At global level an episode keeps its divider even with nothing on either side, giving " | ",
    // while at show level the divider stands only between two parts that exist: season 2 alone
    // reads "S2". A clip's own title moves with the level: optional line at global and search
    // level, title line at show level. At search level its title line is empty.
    const Lines cases[] = {
        {episode("2", "5", true), VideoDisplayType::global, "Harbour Lights", "S2 E5 | 03/04/2026", ""},
        {episode(std::nullopt, std::nullopt, true), VideoDisplayType::global, "Harbour Lights",
         " | 03/04/2026", ""},
        {episode(std::nullopt, std::nullopt, false), VideoDisplayType::global, "Harbour Lights", " | ", ""},
        {clip(), VideoDisplayType::global, "Harbour Lights", "03/04/2026", "The Long Night"},
        {episode("2", "5", false), VideoDisplayType::showLevel, "S2 E5", "The Long Night", ""},
        {episode("2", "5", true), VideoDisplayType::showLevel, "S2 E5 | 03/04/2026", "The Long Night", ""},
        {episode(std::nullopt, std::nullopt, true), VideoDisplayType::showLevel, "03/04/2026",
         "The Long Night", ""},
        {episode("2", std::nullopt, false), VideoDisplayType::showLevel, "S2", "The Long Night", ""},
        {clip(), VideoDisplayType::showLevel, "The Long Night", "03/04/2026", ""},
        {episode("2", "5", true), VideoDisplayType::searchLevel, "Harbour Lights", "The Long Night",
         "S2 E5 | 03/04/2026"},
        {clip(), VideoDisplayType::searchLevel, "", "S2 E5 | 03/04/2026", "The Long Night"},
    };
    for (const auto& c : cases) {
        VideoViewModel model(c.video, c.type);
        EXPECT_EQ(model.titleString(), c.title) << c.title;
        EXPECT_EQ(model.subtitlePrimaryString(), c.subtitle) << c.title;
        EXPECT_EQ(model.optionalSubtitleString(), c.optional) << c.title;
    }
}

TEST_F(VideoTextTest, MovieHasNoSeasonMarkerButLowerCaseMovieDoes) {
    VideoItem movie = episode("1", "2", false);
    movie.videoType = "Movie";
    // The type text is matched by case. "Movie" is a known type and suppresses the marker; "movie"
    // is not recognised, so season 1, episode 2 is written out as for other videos.
    EXPECT_EQ(VideoViewModel(movie).seasonEpisodeSubstring(), "");
    movie.videoType = "movie";
    EXPECT_EQ(VideoViewModel(movie).seasonEpisodeSubstring(), "S1 E2");
    EXPECT_FALSE(videoTypeFromRaw("movie"));
    EXPECT_EQ(videoTypeFromRaw("Digital Episode"), VideoType::DigitalEpisode);
}

TEST_F(VideoTextTest, TextsAreKeptOnceReadAndAssignedOnesStay) {
    VideoItem video = episode("2", "5", true);
    VideoViewModel model(video, VideoDisplayType::global);
    EXPECT_EQ(model.titleString(), "Harbour Lights");
    // The title was already read, so changing the display type leaves it alone. A fresh show level
    // model of this video would give "S2 E5 | 03/04/2026". Set the display type before the first
    // read.
    model.setDisplayType(VideoDisplayType::showLevel);
    EXPECT_EQ(model.titleString(), "Harbour Lights");
    model.setTitleString("Mine");
    EXPECT_EQ(model.titleString(), "Mine");
}

TEST_F(VideoTextTest, ThumbnailIsPlaceholderWithoutRenditionAndAbsentWhenUnreadable) {
    VideoItem video = episode("1", "1", false);
    video.hasImage = true;
    // The video claims an image but names no address for it, which yields the packaged
    // placeholder.
    EXPECT_EQ(VideoViewModel(video).widescreenImage(), QUrl::fromLocalFile("DefaultThumbnail"));
    // The space in the host and the broken percent escape make this unparseable, and the result is
    // no image at all rather than the placeholder.
    video.wideImageText = "http://a b/%zz";
    EXPECT_FALSE(VideoViewModel(video).widescreenImage());
    video.wideImageText = "https://img.example/a.jpg";
    EXPECT_EQ(VideoViewModel(video).widescreenImage(), QUrl("https://img.example/a.jpg"));
    EXPECT_FALSE(VideoViewModel(video).percentViewed(std::nullopt));
    // An item without a guid gives an empty id, not a failure.
    EXPECT_EQ(VideoViewModel(VideoItem{}).videoId(), "");
}

TEST(VideoPreviewTest, ActionsFollowWatchProgress) {
    // Progress counts as under way from somewhere above 0.004 up to 0.005, and as finished
    // somewhere between 0.5 and 0.96. Outside that span a single plain play is offered.
    const std::pair<double, std::vector<VideoPreviewAction>> cases[] = {
        {0.5, {VideoPreviewAction::continueWatching, VideoPreviewAction::playFromBeginning}},
        {0.005, {VideoPreviewAction::continueWatching, VideoPreviewAction::playFromBeginning}},
        {0.004, {VideoPreviewAction::playVideo}},
        {0.96, {VideoPreviewAction::playVideo}},
    };
    for (const auto& [fraction, expected] : cases) {
        VideoItem video;
        video.guid = "g";
        video.watch = WatchProgress{fraction, 120.0, QDateTime::currentDateTime()};
        VideoPreview preview(std::make_shared<VideoViewModel>(video));
        EXPECT_EQ(preview.previewActions(std::string("u")), expected) << fraction;
    }
}

TEST(VideoPreviewTest, PlayStartsWhereExpectedAndNothingWithoutAUser) {
    VideoItem video;
    video.guid = "g";
    video.showId = "show-1";
    // Half watched, but with no position in seconds, which is the case where continuing has no
    // start time to pass on.
    video.watch = WatchProgress{0.5, std::nullopt, QDateTime::currentDateTime()};
    // The same extra action is given twice to show that duplicates are kept.
    VideoPreview preview(std::make_shared<VideoViewModel>(video),
                         {VideoPreviewAction::deleteShow, VideoPreviewAction::deleteShow});
    std::vector<std::optional<int>> starts;
    auto play = [&](const std::string&, std::optional<int> at) { starts.push_back(at); };
    EXPECT_TRUE(preview.perform(VideoPreviewAction::continueWatching, std::string("u"), play, {}));
    EXPECT_TRUE(preview.perform(VideoPreviewAction::playFromBeginning, std::string("u"), play, {}));
    EXPECT_TRUE(preview.commit(std::string("u"), play));
    // Continuing passes an empty start, playing from the beginning passes 0, and commit also
    // starts at 0 here although the video is half watched.
    EXPECT_EQ(starts, (std::vector<std::optional<int>>{std::nullopt, 0, 0}));

    EXPECT_FALSE(preview.perform(VideoPreviewAction::playVideo, std::nullopt, play, {}));
    EXPECT_FALSE(preview.commit(std::nullopt, play));
    // Without a user the watch progress is disregarded, so playVideo takes the place of the two
    // resume actions. The extra actions still follow, in the order given.
    const auto actions = preview.previewActions(std::nullopt);
    EXPECT_EQ(actions,
              (std::vector<VideoPreviewAction>{VideoPreviewAction::playVideo, VideoPreviewAction::deleteShow,
                                               VideoPreviewAction::deleteShow}));
}

} // namespace
} // namespace ostrel
