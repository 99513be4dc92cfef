// The player brought back for a cast session the app takes up: it waits for a resumed session,
// then for the receiver's description of its media, and opens the casting player for that
// video or for the live stream once, and only once the launch is over.
#include "app/CastSessionResume.h"

#include "RecordingNavigation.h"
#include "nimbrel/NimbrelEvents.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ostrel {
namespace {

using Phase = CastSessionResume::Phase;

// Plays the cast side by posting events on a bus and records what gets opened. `resume` holds on
// to the bus, the navigation and the two values below, so it is declared last: built after them
// and destroyed before them.
class CastResume : public ::testing::Test {
protected:
    void status(ZRChromecast subtype) { events.postEvent(ZREventType::Chromecast, unsigned(subtype)); }
    /// The media description event with `metadata` under its key (none: without the key).
    void deliver(std::optional<Json> metadata, unsigned subtype = 2) {
        NimbrelEventInfo info;
        // Without metadata the key is left out altogether, which is a different case from a key
        // with an unusable value.
        if (metadata)
            info.extra = {{"ChromecastMetadata", *metadata}};
        events.postEvent(ZREventType::ChromecastMediaMetadata, subtype, info);
    }
    void describe(const std::string& video) { deliver(Json{{"video", video}}); }
    // Null when no player has been opened, so tests assert on it before reading the request.
    const VideoPlayerRequest* video() const {
        return navigation.lastPlayer ? navigation.lastPlayer->as<VideoPlayerRequest>() : nullptr;
    }
    const LivePlayerRequest* live() const {
        return navigation.lastPlayer ? navigation.lastPlayer->as<LivePlayerRequest>() : nullptr;
    }

    NimbrelEventBus events;
    RecordingNavigation navigation;
    // This and `playerOpen` are read through the lambdas at the time they are called, so a test
    // can change them after `resume` has been built.
    unsigned playerType = 0;
    bool playerOpen = false;
    CastSessionResume resume{
        {events, navigation, [this] { return playerType; }, [this] { return playerOpen; }}};
};

TEST_F(CastResume, OnlyAResumedSessionStartsTheWaitAndADescriptionBeforeItIsIgnored) {
    // The launch is over from the start, so it cannot be the reason that nothing opens below.
    resume.navigationReady();
    describe("OST1-1");
    for (const ZRChromecast other :
         {ZRChromecast::DidConnectToDevice, ZRChromecast::DidSuspendSession, ZRChromecast::DeviceListUpdated})
        status(other);
    describe("OST1-1");
    EXPECT_EQ(resume.phase(), Phase::idle);
    status(ZRChromecast::DidResumeSession);
    EXPECT_TRUE(navigation.calls.empty()) << "an early description is not kept";

    // The fixture's `resume` has already left the idle phase, so each kind of resumed session is
    // tried on a new object with its own bus.
    for (const ZRChromecast resumed : {ZRChromecast::DidResumeSession, ZRChromecast::DidResumeWhileCasting}) {
        SCOPED_TRACE(unsigned(resumed));
        NimbrelEventBus bus;
        RecordingNavigation nav;
        CastSessionResume other{{bus, nav, [] { return 0u; }, [] { return false; }}};
        bus.postEvent(ZREventType::Chromecast, unsigned(resumed));
        EXPECT_EQ(other.phase(), Phase::waiting);
        // One resumed session is enough, so the observer is removed as soon as the wait begins.
        EXPECT_EQ(bus.observerCount(ZREventTypeName(unsigned(ZREventType::Chromecast))), 0)
            << "the status is no longer observed";
    }
}

// Each delivery is unusable in a different way: no key, a string instead of an object, no `video`
// in the object, a number, an empty string, and a good description under the wrong subtype. None
// may end the wait or open a player, so the good one that follows still works.
TEST_F(CastResume, ADescriptionWithoutAVideoKeepsItWaitingForTheNextOne) {
    resume.navigationReady();
    status(ZRChromecast::DidResumeSession);
    deliver(std::nullopt);
    deliver(Json("OST1-1"));
    deliver(Json::object());
    deliver(Json{{"video", 7}});
    deliver(Json{{"video", ""}});
    deliver(Json{{"video", "OST1-1"}}, 1); // not a delivered description
    EXPECT_EQ(resume.phase(), Phase::waiting);
    EXPECT_TRUE(navigation.calls.empty());

    describe("OST1-2");
    EXPECT_EQ(resume.phase(), Phase::done);
    ASSERT_TRUE(video());
    EXPECT_EQ(video()->videoGuid, QStringLiteral("OST1-2"));
}

// Type 1 opens the live player, while 0 and 2 open the on-demand one. Either request must carry
// `resumeCasting`.
TEST_F(CastResume, TheReceiversPlayerTypeChoosesTheLiveOrTheOnDemandPlayerInItsResumeMode) {
    struct Case {
        unsigned type;
        bool live;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.type);
        NimbrelEventBus bus;
        RecordingNavigation nav;
        // Capturing the loop variable by reference works because `other` is destroyed within the
        // same round.
        CastSessionResume other{{bus, nav, [&c] { return c.type; }, [] { return false; }}};
        other.navigationReady();
        bus.postEvent(ZREventType::Chromecast, unsigned(ZRChromecast::DidResumeWhileCasting));
        NimbrelEventInfo info;
        // The live case needs a non-empty video as well, since an empty one would leave the object
        // waiting.
        info.extra = {{"ChromecastMetadata", {{"video", c.live ? "#LIVE" : "OST1-3"}}}};
        bus.postEvent(ZREventType::ChromecastMediaMetadata, 2, info);
        ASSERT_TRUE(nav.lastPlayer);
        if (c.live) {
            const auto* request = nav.lastPlayer->as<LivePlayerRequest>();
            ASSERT_TRUE(request);
            EXPECT_TRUE(request->resumeCasting);
            EXPECT_EQ(request->origin, QStringLiteral("Unknown"));
        } else {
            const auto* request = nav.lastPlayer->as<VideoPlayerRequest>();
            ASSERT_TRUE(request);
            EXPECT_TRUE(request->resumeCasting);
            EXPECT_EQ(request->videoGuid, QStringLiteral("OST1-3"));
            EXPECT_EQ(request->origin, QStringLiteral("Unknown"));
            // The remaining options stay unset, so `resumeCasting` alone marks this request as a
            // resumed one.
            EXPECT_FALSE(request->resumeFrom);
            EXPECT_FALSE(request->contentOrigin);
            EXPECT_FALSE(request->suppressTrialUsePrompt);
        }
    }
}

// Session and descriptions arrive before the launch is over, so they have to be held until
// `navigationReady()`. Of the two descriptions the later replaces the earlier, and only OST1-2 is
// opened.
TEST_F(CastResume, ThePlayerComesBackOnceAProcessAndOnlyAfterTheLaunch) {
    status(ZRChromecast::DidResumeSession);
    describe("OST1-1");
    describe("OST1-2");
    EXPECT_TRUE(navigation.calls.empty()) << "nothing opens under the splash";
    resume.navigationReady();
    // Checked without waiting: the player has to be opened within the `navigationReady()` call
    // itself.
    ASSERT_TRUE(video());
    EXPECT_EQ(video()->videoGuid, QStringLiteral("OST1-2")) << "the latest description stands";
    EXPECT_EQ(resume.phase(), Phase::done);

    // The whole sequence is repeated after the player has opened, and must have no effect in the
    // done phase.
    status(ZRChromecast::DidResumeSession);
    describe("OST1-4");
    resume.navigationReady();
    // Comparing the full list catches a second opening, which would make it two entries long.
    EXPECT_EQ(navigation.calls, std::vector<std::string>{"vod"});
    EXPECT_EQ(events.observerCount(ZREventTypeName(unsigned(ZREventType::ChromecastMediaMetadata))), 0);
}

TEST_F(CastResume, APlayerAlreadyOpenKeepsItsPlace) {
    resume.navigationReady();
    // Set before the session resumes, so the description finds a player already there.
    playerOpen = true;
    status(ZRChromecast::DidResumeWhileCasting);
    describe("OST1-1");
    EXPECT_TRUE(navigation.calls.empty());
    // The phase is done, not waiting, although nothing was opened: the one chance is used up, and
    // a later description will not open a player either.
    EXPECT_EQ(resume.phase(), Phase::done);
}

} // namespace
} // namespace ostrel
