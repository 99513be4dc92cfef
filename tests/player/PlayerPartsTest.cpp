// The player's collaborators on their own: progress shares, now-playing information, links, the
// control rack and the idle monitor, all on a manual clock.
#include "platform/Clock.h"
#include "screens/player/AdPresenter.h"
#include "screens/player/ControlRack.h"
#include "screens/player/EndCard.h"
#include "screens/player/IdleMonitor.h"
#include "screens/player/NowPlaying.h"
#include "screens/player/PlayerLinks.h"
#include "screens/player/WatchProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrel {
namespace {

TEST(WatchShare, OnlyAFiniteDurationAboveZeroGivesAShare) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double position, duration;
        std::optional<double> share;
    };
    const Case cases[] = {
        {30, 120, 0.25},         {0, 120, 0.0},
        {130, 120, 1.0},         {30, 0, std::nullopt},
        {30, -5, std::nullopt},  {nan, 120, std::nullopt},
        {30, inf, std::nullopt}, {inf, 120, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(watchedShare(c.position, c.duration), c.share) << c.position << " / " << c.duration;
}

TEST(NowPlaying, ProgressNeedsADurationAboveZeroAndCountsTheWatchedShareAsTheWhole) {
    struct Case {
        std::optional<double> duration;
        int elapsed;
        float progress;
    };
    const Case cases[] = {{1200, 1140, 1.0f},
                          {1200, 600, 0.5f},
                          {0, 30, 0.0f},
                          {std::nan(""), 30, 0.0f},
                          {std::nullopt, 30, 0.0f}};
    for (const auto& c : cases) {
        const NowPlayingInfo info = nowPlayingInfo("OST12-101-A1", c.duration, c.elapsed, 1.0f, "fan-1");
        EXPECT_FLOAT_EQ(info.progress, c.progress) << c.elapsed << " of " << c.duration.value_or(-1);
        EXPECT_EQ(info.duration.has_value(), c.progress > 0);
        EXPECT_EQ(info.elapsed, c.elapsed);
        EXPECT_EQ(info.contentId, "OST12-101-A1");
    }
}

TEST(PlayerLinks, OnlyWebAddressesForPagesAndRequests) {
    const std::pair<const char*, bool> cases[] = {
        {"https://ads.example/visit", true}, {"http://127.0.0.1:8080/a?b=c", true},
        {"file:///etc/passwd", false},       {"javascript:alert(1)", false},
        {"/relative/page", false},           {"", false},
        {" https://ads.example", false},     {"https://ads example", false},
        {"ftp://ads.example/x", false},      {"https://", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(webLink(QString::fromUtf8(text)).has_value(), ok) << text;
    EXPECT_TRUE(externalLink(QUrl(QStringLiteral("itms-apps://apps.example/app/id1"))));
    EXPECT_FALSE(externalLink(QUrl(QStringLiteral("file:///tmp/x"))));
}

TEST(ControlRack, HidesAfterSevenSecondsButNotWhileStreamingOrOverTheEndCard) {
    ManualClock clock;
    ControlRack rack(clock);
    rack.update(true, true, true);
    clock.advance(ControlRack::kAutoHideMsec - 1);
    EXPECT_TRUE(rack.isVisible());
    clock.advance(1);
    EXPECT_FALSE(rack.isVisible());
    EXPECT_EQ(rack.animationMsec(), 1000);

    rack.setStreaming(true);
    rack.update(false, false, false);
    EXPECT_TRUE(rack.isVisible()) << "a hide becomes a show while streaming";
    rack.setEndCardShown(true);
    EXPECT_FALSE(rack.isVisible());
    rack.update(true, true, true);
    EXPECT_FALSE(rack.isVisible()) << "never over the end card";
}

TEST(IdleMonitor, AsksAfterTheThresholdAndGivesUpAMinuteLater) {
    ManualClock clock;
    IdleMonitor idle(clock, 120);
    int asked = 0, gaveUp = 0;
    idle.onTimeout = [&] {
        ++asked;
        idle.startAlertTimer(); // as the player does when it shows the prompt
    };
    idle.onAlertTimeout = [&] { ++gaveUp; };
    idle.start();
    clock.advance(117000);
    idle.resetUserIdleState(); // a touch
    idle.start();              // starting again changes nothing
    clock.advance(117000);
    EXPECT_EQ(asked, 0);
    clock.advance(6000);
    EXPECT_EQ(asked, 1);
    clock.advance(600000);
    EXPECT_EQ(asked, 1) << "an idle viewer is asked once until the idle state is reset";
    EXPECT_EQ(gaveUp, 1);
    // "Yes" resets the idle state but not the minute: its end still comes, for the player to ignore.
    idle.resetUserIdleState();
    clock.advance(123000);
    EXPECT_EQ(asked, 2);
    idle.resetUserIdleState();
    clock.advance(30000);
    EXPECT_EQ(gaveUp, 1);
    idle.startAlertTimer(); // a second prompt within the minute: both minutes end
    clock.advance(30000);
    EXPECT_EQ(gaveUp, 2);
    clock.advance(30000);
    EXPECT_EQ(gaveUp, 3);
    idle.stop();
    clock.advance(600000);
    EXPECT_EQ(asked, 2);
}

TEST(IdleMonitor, AThresholdOfZeroAsksAtTheFirstCheck) {
    ManualClock clock;
    IdleMonitor idle(clock, 0);
    int asked = 0;
    idle.onTimeout = [&] { ++asked; };
    idle.start();
    clock.advance(IdleMonitor::kTickMsec - 1);
    EXPECT_EQ(asked, 0);
    clock.advance(1);
    EXPECT_EQ(asked, 1);
}

TEST(AdPresenter, VisitsOnlyAWebAdvertiserAndResumesWhenDeclined) {
    AdPresenter ads(nullptr);
    int paused = 0, resumed = 0;
    std::vector<QUrl> opened;
    bool accept = false;
    ads.pausePlayback = [&] { ++paused; };
    ads.resumePlayback = [&] { ++resumed; };
    ads.openPage = [&](const QUrl& url) { opened.push_back(url); };
    ads.confirmVisit = [&](std::function<void(bool)> answer) { answer(accept); };

    ads.adStarted(std::string("file:///etc/hosts"), std::nullopt);
    EXPECT_FALSE(ads.canVisitAdvertiser());
    ads.visitAdvertiser();
    EXPECT_EQ(paused, 0);

    ads.adStarted(std::string("https://ads.example/visit"), std::string("javascript:track()"));
    ASSERT_TRUE(ads.canVisitAdvertiser());
    ads.visitAdvertiser();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(opened.empty());
    accept = true;
    ads.visitAdvertiser();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].host(), QStringLiteral("ads.example"));
    ads.breakEnded();
    EXPECT_FALSE(ads.canVisitAdvertiser());
}

} // namespace
} // namespace ostrel
