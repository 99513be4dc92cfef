// The player's collaborators on their own: progress shares, now-playing information, links, the
// control rack and the idle monitor, all on a manual clock.
#include "nimbrel/Nimbrel.h"
#include "platform/Clock.h"
#include "screens/player/AdPresenter.h"
#include "screens/player/ControlRack.h"
#include "screens/player/EndCard.h"
#include "screens/player/IdleMonitor.h"
#include "screens/player/NowPlaying.h"
#include "screens/player/PlayerAuthorisation.h"
#include "screens/player/PlayerLinks.h"
#include "screens/player/PlayerPresentation.h"
#include "screens/player/PlayerWaitScreen.h"
#include "screens/player/WatchProgress.h"
#include "ui/kit/CastVolumeSlider.h"
#include "ui/text/Strings.h"

#include "support/LocalHttpServer.h"
#include "support/Wait.h"

#include <QNetworkAccessManager>
#include <QTest>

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

// Progress is elapsed over duration, except near the end: 1140 of 1200 is 0.95 and already reads
// as 1.0, while 600 of 1200 stays 0.5. A duration of zero, NaN or none gives progress 0, so no
// caller has to deal with a division by zero.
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
        // An unusable duration must be dropped, not passed on as 0 or NaN. The check reads this
        // off the expected progress, which suits these rows because the usable durations all have
        // some time elapsed. A new row with 0 elapsed of 1200 would expect no duration here.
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
    // The check for links handed outside the app is wider than the one for pages: an app store
    // scheme passes here, but a local file is still refused.
    EXPECT_TRUE(externalLink(QUrl(QStringLiteral("itms-apps://apps.example/app/id1"))));
    EXPECT_FALSE(externalLink(QUrl(QStringLiteral("file:///tmp/x"))));
}

TEST(ControlRack, HidesAfterSevenSecondsButNotWhileStreamingOrOverTheEndCard) {
    ManualClock clock;
    ControlRack rack(clock);
    // As the calls here use them, the first flag shows or hides the controls and the second asks
    // for a fade. The calls that expect the controls to hide by themselves pass true for the
    // third.
    rack.update(true, true, true);
    clock.advance(ControlRack::kAutoHideMsec - 1);
    EXPECT_TRUE(rack.isVisible());
    clock.advance(1);
    EXPECT_FALSE(rack.isVisible());
    EXPECT_EQ(rack.animationMsec(), 1000);

    rack.update(true, true, true);
    // Six of the seven seconds pass before the toggle. If the toggle did not restart the timer,
    // the controls would go one second later, well inside the next advance.
    clock.advance(ControlRack::kAutoHideMsec - 1000);
    rack.toggleFullscreen();
    clock.advance(ControlRack::kAutoHideMsec - 1);
    EXPECT_TRUE(rack.isVisible()) << "full screen starts the seven seconds again";
    clock.advance(1);
    EXPECT_FALSE(rack.isVisible());

    // A drag of the scrubber holds the controls, however long it lasts, and whatever restarts
    // the timer meanwhile; its end gives them the full seven seconds again.
    rack.update(true, true, true);
    rack.setScrubbing(true);
    // A restart during the drag must not arm the hide. If it did, the controls would go within the
    // 21 seconds that follow.
    rack.restartTimer();
    clock.advance(3 * ControlRack::kAutoHideMsec);
    EXPECT_TRUE(rack.isVisible()) << "hidden under the viewer's finger";
    rack.setScrubbing(false);
    clock.advance(ControlRack::kAutoHideMsec - 1);
    EXPECT_TRUE(rack.isVisible());
    clock.advance(1);
    EXPECT_FALSE(rack.isVisible());

    rack.setCasting(true);
    rack.update(false, false, false);
    EXPECT_TRUE(rack.isVisible()) << "a hide becomes a show while streaming";
    // The end card outranks casting: casting is still on and would turn a hide into a show, yet
    // the controls go and a later request to show them is refused.
    rack.setEndCardShown(true);
    EXPECT_FALSE(rack.isVisible());
    rack.update(true, true, true);
    EXPECT_FALSE(rack.isVisible()) << "never over the end card";
}

// Opacity is worked out from the time since the fade began, not from the number of steps, so the
// fade keeps its length whether pictures or the clock drive it. A hide takes 1000 ms and a show
// 500 ms.
TEST(ControlRack, FadesAsThePicturesArriveAndOnTheClockWhenNoneDo) {
    ManualClock clock;
    ControlRack rack(clock);
    std::vector<std::function<void()>> waiting; // as the engine keeps them, superseded ones too
    rack.setPictureCall(
        [&](QObject*, std::function<void()> reached) { waiting.push_back(std::move(reached)); });
    // Stands for one picture arriving. The list is swapped out before its calls run because a step
    // may ask for the next picture, and adding to the vector while it is being walked would
    // invalidate the loop.
    auto picture = [&] {
        for (auto& reached : std::exchange(waiting, {}))
            reached();
    };
    int changes = 0;
    QObject::connect(&rack, &ControlRack::opacityChanged, [&] { ++changes; });

    rack.hide();
    EXPECT_FALSE(rack.isVisible());
    EXPECT_EQ(rack.opacity(), 1) << "the first step comes with the next picture";
    clock.advance(40);
    picture();
    EXPECT_DOUBLE_EQ(rack.opacity(), 0.96) << "a second's fade, evenly";
    clock.advance(40);
    picture();
    EXPECT_DOUBLE_EQ(rack.opacity(), 0.92);
    // One millisecond short of the wait for a picture, the clock must not have stepped, so the
    // count stays at the two steps the pictures made.
    clock.advance(PacedFade::kPictureWaitMsec - 1);
    EXPECT_EQ(changes, 2) << "no step of its own between two pictures";

    // The pictures stop (paused, say): the clock steps instead.
    clock.advance(1);
    // The clock's first step covers all the time gone by: 40 + 40 ms with pictures, then the whole
    // wait. The opacity therefore catches up and does not resume from 0.92 with a small step.
    EXPECT_DOUBLE_EQ(rack.opacity(), 1 - (80 + PacedFade::kPictureWaitMsec) / 1000.0);
    clock.advance(PacedFade::kClockStepMsec);
    EXPECT_EQ(changes, 4);
    // This overshoots what is left of the fade, so the opacity must stop at exactly 0 and not go
    // below it.
    clock.advance(1000);
    EXPECT_EQ(rack.opacity(), 0);
    const int changesWhenHidden = changes;
    clock.advance(1000);
    picture();
    EXPECT_EQ(changes, changesWhenHidden) << "nothing moves once hidden";

    // Shown again, and hidden half-way: the hide starts from where the show stood, and the call
    // the show waited for steps nothing.
    rack.update(true, true, false);
    clock.advance(250);
    picture();
    EXPECT_DOUBLE_EQ(rack.opacity(), 0.5) << "half a second's fade in";
    // Two calls are now waiting, the show's and the hide's, and the next picture runs both. Only
    // the hide's may change the opacity.
    rack.hide();
    clock.advance(20);
    picture();
    // The hide spreads the 0.5 that is left over its full 1000 ms, so 20 ms takes off 0.01 and
    // leaves 0.49. A fade at the usual rate would leave 0.48.
    EXPECT_DOUBLE_EQ(rack.opacity(), 0.5 - 0.5 * 20 / 1000.0);

    rack.update(true, false, false);
    EXPECT_EQ(rack.opacity(), 1) << "shown at once without animation";
}

TEST(ControlRack, TheCastVolumeFollowsOtherSlidersButNotItsOwnReport) {
    ManualClock clock;
    ControlRack rack(clock);
    CastVolumeSlider elsewhere; // a cast control's slider on screen at the same time
    std::vector<double> sent;
    rack.castVolume()->onMoved = [&](double volume) { sent.push_back(volume); };
    // Setting a value is not a move by the viewer, so it does not call onMoved; the empty list
    // checked below depends on that as well.
    rack.castVolume()->setValue(0.5, false);

    elsewhere.move(0.8);
    EXPECT_DOUBLE_EQ(rack.castVolume()->value(), 0.8);
    EXPECT_TRUE(rack.castVolume()->animated()) << "another slider's value glides in";
    EXPECT_TRUE(sent.empty()) << "only the slider the viewer moved sets the receiver";

    // A move is limited to the range before it is reported: 1.4 is stored as 1.0, and 1.0 is what
    // the receiver is sent. The slider under the viewer's finger jumps there without gliding.
    rack.castVolume()->move(1.4);
    EXPECT_DOUBLE_EQ(rack.castVolume()->value(), 1.0);
    EXPECT_FALSE(rack.castVolume()->animated());
    EXPECT_EQ(sent, std::vector<double>{1.0});
    EXPECT_DOUBLE_EQ(elsewhere.value(), 0.8) << "a slider no screen holds follows nobody";
}

// The threshold is in seconds while the clock advances in milliseconds. Idle time is looked at on
// a regular tick, so the prompt may come a little after the threshold, and the advances of 123
// seconds leave room for that.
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
    // 234 seconds have passed since the start but only 117 since the touch, so nothing is asked.
    // Six seconds more make 123, which is past the threshold of 120.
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
    // The prompt's own minute is about half gone. The second minute runs beside it and does not
    // replace it, so one ends after the next 30 seconds and the other 30 seconds later, each
    // calling onAlertTimeout.
    idle.startAlertTimer(); // a second prompt within the minute: both minutes end
    clock.advance(30000);
    EXPECT_EQ(gaveUp, 2);
    clock.advance(30000);
    EXPECT_EQ(gaveUp, 3);
    // About 90 seconds have passed since the last reset, so without the stop a third question
    // would come soon within the next ten minutes.
    idle.stop();
    clock.advance(600000);
    EXPECT_EQ(asked, 2);
}

// Even with nothing to wait for, starting does not ask by itself: the first question comes with
// the first tick, so onTimeout is not called from inside start().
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
    ads.openPage = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // Answers at once with the current value of accept, which is captured by reference, so the
    // same ad can be declined first and accepted later.
    ads.confirmVisit = [&](std::function<void(bool)> answer) { answer(accept); };

    ads.adStarted(std::string("file:///etc/hosts"), std::nullopt);
    EXPECT_FALSE(ads.canVisitAdvertiser());
    // With no usable link the visit must end before it pauses anything, as no answer would follow
    // to resume playback.
    ads.visitAdvertiser();
    EXPECT_EQ(paused, 0);

    ads.adStarted(std::string("https://ads.example/visit"), std::string("javascript:track()"));
    ASSERT_TRUE(ads.canVisitAdvertiser());
    // Playback pauses before the viewer is asked, and declining resumes it: one pause, one resume
    // and no page opened.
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

TEST(AdPresenter, AnAdCastAwayStaysBehindThroughASuspendedSessionButTheNextOneShows) {
    AdPresenter ads(nullptr);
    ads.adStarted(std::string("https://ads.example/visit"), std::nullopt);
    ASSERT_TRUE(ads.inAd() && ads.canVisitAdvertiser());
    // No one has ended the break, but the ad now plays on the receiver, so it no longer counts as
    // an ad on this device.
    ads.setCasting(true);
    EXPECT_FALSE(ads.inAd());
    // The receiver out of reach: the paused ad here is not playing again.
    ads.setCasting(false);
    EXPECT_FALSE(ads.inAd());
    EXPECT_FALSE(ads.canVisitAdvertiser());
    // An ad that plays here afterwards is shown as any other.
    ads.adStarted(std::string("https://ads.example/visit"), std::nullopt);
    EXPECT_TRUE(ads.inAd() && ads.canVisitAdvertiser());
}

// Left from this device, the session hands the media back by seek and play into the same break:
// the library tells nothing new, and the ad shows again, its advertiser's link with it.
TEST(AdPresenter, AnAdCastAwayShowsAgainWhenItPlaysHereOnlyWhileItsBreakLasts) {
    AdPresenter ads(nullptr);
    ads.adStarted(std::string("https://ads.example/visit"), std::nullopt);
    ads.setCasting(true);
    // While casting is on, word of playback is about the receiver and must not bring the ad back
    // here.
    ads.playsHere(); // the receiver's word
    EXPECT_FALSE(ads.inAd());
    ads.setCasting(false);
    EXPECT_FALSE(ads.inAd());
    // Both steps are needed, in this order: casting ends first, which alone shows nothing, and
    // then playback is reported on this device.
    ads.playsHere();
    EXPECT_TRUE(ads.inAd());
    EXPECT_TRUE(ads.canVisitAdvertiser());

    // A break that ends while left behind, as a failed stream ends it, does not come back.
    ads.setCasting(true);
    // Ending the break forgets the ad even while it is hidden by casting, so the later playsHere()
    // has nothing to bring back.
    ads.breakEnded();
    ads.setCasting(false);
    ads.playsHere();
    EXPECT_FALSE(ads.inAd());
    EXPECT_FALSE(ads.canVisitAdvertiser());
}

TEST(AdPresenter, SendsTheTrackingRequestOnlyOnceThePageHasOpened) {
    testing::LocalHttpServer server;
    server.get("/beacon",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    server.start();
    QNetworkAccessManager network;
    AdPresenter ads(&network);
    bool pageOpens = false;
    ads.openPage = [&](const QUrl&) { return pageOpens; };
    const std::string beacon = server.url("/beacon").toString().toStdString();
    // The same ad is visited twice, first with a page that fails to open and then with one that
    // opens. No confirmVisit is set, and the visit goes ahead without a question.
    for (const bool opens : {false, true}) {
        pageOpens = opens;
        ads.adStarted(std::string("https://ads.example/visit"), beacon);
        ads.visitAdvertiser();
    }
    EXPECT_TRUE(testing::waitUntil([&] { return server.requests().size() == 1; }));
    // The wait above stops at the first request. These 50 ms more give a wrongly sent second one
    // time to arrive and be counted.
    QTest::qWait(50);
    EXPECT_EQ(server.requests().size(), 1u) << "no page, no beacon";
}

TEST(PlayerPresentation, TheShareLinkComesFromThePermalinkOrTheTemplateByTheGuidsLength) {
    const ShareLinkSettings settings{std::string("https://watch.example/v/#{guid}"), std::string("?src=app"),
                                     std::string("https://watch.example/")};
    auto video = [](std::string guid, std::optional<std::string> permalink) {
        VideoDTO v;
        v.guid = std::move(guid);
        v.permalink = std::move(permalink);
        return std::optional<VideoDTO>(v);
    };
    // Lengths on either side of 32 show that the guid must have exactly 32 characters for the
    // permalink to be used.
    const std::string g32(32, 'a'), g31(31, 'a'), g33(33, 'a');
    EXPECT_EQ(videoShareLink(std::nullopt, settings), "https://watch.example/");
    EXPECT_EQ(videoShareLink(video(g32, "https://watch.example/harbour"), settings),
              "https://watch.example/harbour??src=app");
    // A guid of 32 characters without a permalink falls back to the general address, not to the
    // template.
    EXPECT_EQ(videoShareLink(video(g32, std::nullopt), settings), "https://watch.example/");
    // Any other length fills the template, and the parameters follow directly.
    EXPECT_EQ(videoShareLink(video(g31, "https://watch.example/harbour"), settings),
              "https://watch.example/v/" + g31 + "?src=app");
    EXPECT_EQ(videoShareLink(video(g33, std::nullopt), settings),
              "https://watch.example/v/" + g33 + "?src=app");
}

TEST(PlayerPresentation, TheEpisodeLineKeepsItsBlanksAndMarksClips) {
    VideoDTO clip;
    clip.type = "Clip";
    clip.seasonNumber = "3";
    clip.episodeNumber = "7";
    EXPECT_EQ(vodEpisodeLine(clip), QStringLiteral("S3 E7 | CLIP"));
    VideoDTO episode;
    episode.type = "Full Episode";
    episode.episodeNumber = "7";
    episode.airdate = QDateTime(QDate(2026, 3, 2), QTime(21, 0), Qt::UTC);
    // The missing season leaves an empty part, so the line begins with a blank. The date puts the
    // month first: 2 March 2026 reads 03/02/2026.
    EXPECT_EQ(vodEpisodeLine(episode), QStringLiteral(" E7 | 03/02/2026"));
}

TEST(PlayerPresentation, ThePlaybackLineSaysNotSetForWhatIsNotKnown) {
    EXPECT_EQ(vodPlaybackInfo(std::nullopt, "g", std::nullopt, ""), "No video info available");
    VideoDTO video;
    video.entitlement = "auth";
    EXPECT_EQ(vodPlaybackInfo(video, "OST12-101-A1", std::nullopt, ""),
              "MPXGUID=OST12-101-A1, Type=VOD, MVPD=Not Set, Ent.=E, Show=Not Set, Episode=Not Set ");
    EXPECT_EQ(livePlaybackInfo("live", std::string("harbourcable"), "WVLN", "The Copper Valley", ""),
              "MPXGUID=live, Type=Live, MVPD=harbourcable, Station=WVLN, Ent.=E, Show=The Copper Valley, "
              "Episode=Not Set");
}

TEST(PlayerAuthorisation, UnderThePreviewPassTriesAgainUpToTheLimitThenAsksForSignIn) {
    Nimbrel nim{NimbrelDependencies{}};
    PlayerAuthorisation authorisation(nim, nullptr);
    int signIns = 0;
    authorisation.onNeedsSignIn = [&] { ++signIns; };
    authorisation.trialRetries = 2;
    PlayerAuthorisation::Request request;
    request.assetId = "OST12-101-A1";
    request.free = true; // plays without asking the provider
    authorisation.play(request);
    // The first play counts as attempt 1, so this retry is attempt 2, which the limit of 2 still
    // allows. The next one would be the third: it asks for sign-in and leaves the count at 2.
    authorisation.retryPlayingOrBeginAuth(true);
    EXPECT_EQ(authorisation.attempts(), 2) << "attempt 2 of 2 plays again";
    EXPECT_EQ(signIns, 0);
    authorisation.retryPlayingOrBeginAuth(true);
    EXPECT_EQ(authorisation.attempts(), 2);
    EXPECT_EQ(signIns, 1);
    // Outside the pass, or with a limit of 0, sign-in is asked for at once.
    authorisation.trialRetries = 5;
    authorisation.retryPlayingOrBeginAuth(false);
    EXPECT_EQ(signIns, 2);
    authorisation.trialRetries = 0;
    authorisation.retryPlayingOrBeginAuth(true);
    EXPECT_EQ(signIns, 3);
}

TEST(PlayerWaitScreen, TheFirstAnswerOrTenSecondsEndTheWaitAndLeavingEndsIt) {
    ManualClock clock;
    Event<int> update;
    bool available = true;
    std::vector<std::string> outcomes;
    PlayerWaitScreen::Parts parts;
    parts.clock = &clock;
    // Turns the event into a plain signal that something changed. The value raised is ignored, and
    // the screen asks liveVideoAvailable for the answer.
    parts.observeAvailability = [&](QObject* receiver, std::function<void()> updated) {
        return update.addHandler(receiver, [updated](QObject&, const int&) { updated(); });
    };
    parts.liveVideoAvailable = [&] { return available; };
    parts.openLivePlayer = [&] { outcomes.push_back("live"); };
    parts.presentErrorAlert = [&](const QString& message) { outcomes.push_back(message.toStdString()); };
    const std::string timeout =
        Strings::text(QStringLiteral("Sorry! We're not able to determine your location for the live stream. "
                                     "Please try launching the live "
                                     "stream again."))
            .toStdString();
    const std::string notHere = "Sorry, the live stream is not available in your current location.";

    PlayerWaitScreen wait(parts);
    wait.appeared();
    // The answer comes one millisecond before the limit. The minute that follows would reveal a
    // time-out left running, as the list would then hold a second outcome.
    clock.advance(PlayerWaitScreen::kGiveUpMsec - 1);
    update.raise(0);
    clock.advance(60'000);
    EXPECT_EQ(outcomes, std::vector<std::string>{"live"}) << "an answer in time stops the time-out";

    outcomes.clear();
    available = false;
    // The same screen can wait again after an outcome. Availability is read when the update
    // arrives, so this round ends in the alert about the location.
    wait.appeared();
    update.raise(0);
    clock.advance(60'000);
    EXPECT_EQ(outcomes, std::vector<std::string>{notHere});

    outcomes.clear();
    wait.disappeared();
    update.raise(0);
    clock.advance(60'000);
    EXPECT_TRUE(outcomes.empty()) << "a screen that has gone does nothing";

    wait.appeared(); // shown again: a fresh ten seconds
    clock.advance(PlayerWaitScreen::kGiveUpMsec - 1);
    EXPECT_TRUE(outcomes.empty());
    // The wait ends exactly at the limit, with one time-out message and no earlier outcome beside
    // it.
    clock.advance(1);
    EXPECT_EQ(outcomes, std::vector<std::string>{timeout});
}

} // namespace
} // namespace ostrel
