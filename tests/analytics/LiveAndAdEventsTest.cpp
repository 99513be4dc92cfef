// The live stream's events with its Answers view, and ads during on-demand playback.

#include "TrackerFixture.h"

using namespace ostrel;
using namespace ostrel::analytics;
using ostrel::testing::TrackerFixture;

// A start, two programme starts and an end run in order on one tracker, then a second start; each
// step relies on what the steps before it left behind.
TEST_F(TrackerFixture, ALiveSessionNumbersItsProgrammesAndTimesItself) {
    tracker.live().trackLinearStart(live());
    // ASSERT stops the test here when the count is wrong, because the next lines index custom[0].
    ASSERT_EQ(answers->custom.size(), 1u);
    EXPECT_EQ(answers->custom[0].first, "Linear View");
    EXPECT_EQ(answers->custom[0].second,
              (Properties{{"Station", "KVRN"}, {"contentName", "Evening News"}, {"contentType", "Live"}}));
    EXPECT_EQ(last().event, "Linear Start");
    EXPECT_EQ(last().properties.value("Previous Video").toString(), "Not Set");
    EXPECT_EQ(last().properties.value("$referrer").toString(), "Schedule");

    // Programmes are numbered from 1 after a linear start. The second programme start carries no
    // programme and still takes number 2.
    tracker.live().trackLinearProgramStart(live(false));
    EXPECT_EQ(last().properties.value("Program Order").toInt(), 1);
    tracker.live().trackLinearProgramStart(live(false, false));
    EXPECT_EQ(last().properties.value("Program Order").toInt(), 2);
    // The first programme start left ad-77 as the last seen video. The second reports it as the
    // previous one, then has no video of its own to remember, so lastSeen falls back to Not Set.
    EXPECT_EQ(last().properties.value("Previous Video").toString(), "ad-77");
    EXPECT_EQ(tracker.lastSeen().videoId, "Not Set"); // no programme on air
    EXPECT_EQ(tracker.lastVideoAttributes().value("Previous Video Type").toString(), "Live");

    // The duration comes out in whole minutes: 125,000 ms is 2 minutes 5 seconds, reported as 2.
    clock.advance(125'000);
    tracker.live().trackLinearEnd(live(false));
    EXPECT_EQ(last().event, "Linear End");
    EXPECT_EQ(last().properties.value("Linear Duration").toLongLong(), 2);
    // Totals are kept as super properties and as people increments. The two programme starts make
    // 2 here, against 1 for the single linear start.
    EXPECT_EQ(mixpanel->super.value("Total Linear Starts").toLongLong(), 1);
    EXPECT_EQ(mixpanel->super.value("Total Linear Program Starts").toLongLong(), 2);
    EXPECT_EQ(mixpanel->incremented("Total Linear Ends"), 1);

    // A new linear start begins the numbering again; without that the programme below would be
    // number 3.
    tracker.live().trackLinearStart(live());
    tracker.live().trackLinearProgramStart(live(false));
    EXPECT_EQ(last().properties.value("Program Order").toInt(), 1);
}

TEST_F(TrackerFixture, LiveEventsNeedTheirProperties) {
    // An end without a start is still sent and counted; it merely lacks a duration.
    tracker.live().trackLinearEnd(live(false));
    EXPECT_FALSE(last().properties.contains("Linear Duration")); // no start since launch
    EXPECT_EQ(mixpanel->super.value("Total Linear Ends").toLongLong(), 1);
    // Clearing the events lets the emptiness check below cover just the next two calls. The
    // Answers list is not cleared, so its check covers the linear end as well.
    mixpanel->events.clear();
    tracker.live().trackLinearStart(live(false));
    // This call sends nothing until a streamingStatus is added to the same properties, as is done
    // below.
    tracker.live().trackLinearProgramEnd(live(false));
    EXPECT_TRUE(mixpanel->events.empty());
    EXPECT_TRUE(answers->custom.empty());

    StreamingStatus cast;
    cast.googleCastWasEnabled = true;
    Properties ended = live(false);
    ended.insert("streamingStatus", QVariant::fromValue(cast));
    tracker.live().trackLinearProgramEnd(ended);
    EXPECT_EQ(last().event, "Linear Program End");
    EXPECT_EQ(last().properties.value("Chromecast Enabled").toBool(), true);
    EXPECT_EQ(mixpanel->super.value("Total Chromecast Plays").toLongLong(), 1);
    EXPECT_EQ(mixpanel->incremented("Total Chromecast Plays"), 1);
}

TEST_F(TrackerFixture, AdEventsDescribeTheAdAndTheInterruptedVideo) {
    Properties start{{"video", QVariant::fromValue(video())},
                     {"playModeOrigin", QVariant::fromValue(PlayModeOrigin::Homepage)}};
    tracker.ads().trackVideoAdStart(start);
    EXPECT_EQ(last().event, "Video Ad Start");
    // The start properties hold no adPodID, so the key is left out rather than sent empty.
    EXPECT_FALSE(last().properties.contains("Ad Detail: Video Ad ID"));
    EXPECT_EQ(last().properties.value("Previous Video").toString(), "Not Set");
    EXPECT_EQ(mixpanel->incremented("Total Video Ad Starts"), 1);
    // Comparing the whole list checks both that one charge was made and that its amount was 1.
    EXPECT_EQ(mixpanel->charges, std::vector<double>{1});

    // The first pair names its type so that the plain braces after it can take the same one. Both
    // members are C strings, hence fromUtf8 below.
    for (auto [type, expected] : {std::pair{"ZRAdBreakTypeMidroll", "midroll"}, {"", "unknown"}}) {
        // Each round works on a copy, so start stays without a break type for the ad end further
        // down.
        Properties typed = start;
        typed.insert("adBreakType", QString::fromUtf8(type));
        tracker.ads().trackVideoAdStart(typed);
        EXPECT_EQ(last().properties.value("Ad Detail: Ad Pod Type").toString(), expected);
    }

    Properties end = start;
    end.insert("currentTime", 600.0);
    end.insert("adPodID", "pod-3");
    end.insert("adDuration", 30); // a number, not text: left out
    auto v = video();
    v.duration = 2400;
    end.insert("video", QVariant::fromValue(v));
    tracker.ads().trackVideoAdEnd(end);
    EXPECT_EQ(last().event, "Video Ad End");
    // The position is set against the video's length: 600 of 2400 is 25 percent.
    EXPECT_EQ(last().properties.value("% Complete").toLongLong(), 25);
    EXPECT_EQ(last().properties.value("Ad Detail: Video Ad ID").toString(), "pod-3");
    EXPECT_FALSE(last().properties.contains("Duration Watched"));
    // Inserting under an existing key replaces the value, so the number from before gives way to
    // text and the duration now appears.
    end.insert("adDuration", "30");
    v.duration = 0; // content data may say 0: no figure rather than infinity
    // The variant holds its own copy of the video, so a change to v has no effect until it is
    // inserted again.
    end.insert("video", QVariant::fromValue(v));
    tracker.ads().trackVideoAdEnd(end);
    EXPECT_EQ(last().properties.value("Duration Watched").toString(), "30");
    EXPECT_FALSE(last().properties.contains("% Complete"));

    // An ad end without currentTime is dropped whole, so the number of events must stay as it was.
    const auto sent = mixpanel->events.size();
    end.remove("currentTime");
    tracker.ads().trackVideoAdEnd(end);
    EXPECT_EQ(mixpanel->events.size(), sent);
}

TEST_F(TrackerFixture, VideoStartTokenTypesAndItsAnswersView) {
    struct Case {
        bool free;
        std::optional<bool> provider; // none: no provider; else whether by single sign-on
        const char* token;
        const char* sso;
    };
    // Being free decides the token type before the provider does: the first case gives None
    // although its provider uses single sign-on, and SSO Type still reports Apple SSO. The other
    // three follow the provider alone.
    for (const Case& c :
         {Case{true, true, "None", "Apple SSO"}, Case{false, true, "Apple SSO", "Apple SSO"},
          Case{false, false, "MVPD", "None"}, Case{false, std::nullopt, "Ostrel Credit", "None"}}) {
        // The lambda refers to the current case by reference, so it may be called only while that
        // case exists.
        tracker.setProviderSignInSource([&] { return c.provider; });
        Properties p = playback(3000, 0);
        auto v = video();
        // A full episode needs what its open provider window says; with none open it is free.
        if (c.free)
            v.tveWindows.clear();
        p.insert("video", QVariant::fromValue(v));
        p.insert("resumeTime", 312.5);
        tracker.playback().trackVideoStart(p);
        EXPECT_EQ(last().properties.value("Token Type").toString(), c.token);
        EXPECT_EQ(last().properties.value("SSO Type").toString(), c.sso);
        EXPECT_EQ(last().properties.value("Entitlement").toString(), c.free ? "Free" : "Entitled");
        EXPECT_EQ(last().properties.value("Resume").toBool(), true);
    }
    // The last lambda still refers to a case that ended with the loop. It is replaced before
    // trackVideoStart runs again below.
    tracker.setProviderSignInSource({});
    ASSERT_EQ(answers->views.size(), 4u);
    EXPECT_EQ(answers->views[0].contentName, "The Lighthouse Keeper");
    EXPECT_EQ(answers->views[0].contentAttributes.value("Show").toString(), "Harbour Lights");
    // The counter's name is built from the show's title, and each of the four starts adds one to
    // it.
    EXPECT_EQ(mixpanel->incremented("Harbour Lights View"), 4);

    // A clip counts as a clip; a video without a title makes no Answers view.
    Properties clip = playback(100, 0);
    auto v = video("c-1");
    v.videoType = "full episode";
    v.title.reset();
    clip.insert("video", QVariant::fromValue(v));
    tracker.playback().trackVideoStart(clip);
    // The four starts before this one added nothing to the clip count, so it stands at 1.
    EXPECT_EQ(tracker.tally().clipPlays, 1);
    EXPECT_EQ(mixpanel->incremented("Total Clip Plays"), 1);
    EXPECT_EQ(answers->views.size(), 4u);
}
