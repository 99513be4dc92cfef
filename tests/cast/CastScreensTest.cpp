// The cast menu, its rows and the mini controller over a cast session and its events.
#include "platform/Clock.h"
#include "screens/cast/CastDeviceListModel.h"
#include "screens/cast/CastMenuController.h"
#include "screens/cast/CastMiniController.h"
#include "screens/cast/CastSession.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// A session whose state, volume, receivers and playback are plain fields, and which records what
// the controllers ask of it. Commands have no further effect: connect() notes a name and
// disconnect() adds one to a count, and both leave state as it was.
struct FakeCast final : CastSession {
    std::vector<NimbrelChromecastDevice> available;
    // The names asked for, in order, spelt as the controller passed them.
    std::vector<std::string> connects;
    unsigned state = 0;
    double level = 0.6;
    // Empty while nothing is being cast.
    std::optional<NimbrelCastPlayback> now;
    int disconnects = 0;
    std::vector<std::function<void(unsigned)>> castEvents;
    bool enabled() const override { return true; }
    std::vector<NimbrelChromecastDevice> devices() const override { return available; }
    bool connected() const override { return state >= 2; }
    std::optional<std::string> receiverName() const override {
        return state >= 2 ? std::optional<std::string>("Living Room TV") : std::nullopt;
    }
    std::optional<NimbrelCastPlayback> playback() const override { return now; }
    void connect(const std::string& name) override { connects.push_back(name); }
    void disconnect() override { ++disconnects; }
    double volume() const override { return level; }
    void setVolume(double v) override { level = v; }
    // Each controller made over this session adds a handler, and none is removed. A test must
    // therefore not post an event after one of its controllers has been destroyed.
    void observe(QObject*, std::function<void(unsigned)> castEvent, std::function<void()>) override {
        castEvents.push_back(std::move(castEvent));
    }
};

// The session belongs to the fixture and the controllers are locals of the tests, so the session
// outlives each of them.
struct CastScreens : ::testing::Test {
    FakeCast session;
    FakeCast* cast = &session;
    bool playerOpen = false;
    int toggles = 0; // the player screen's play/pause, which asks whether video may play here
    // The entries are matched by position: the first tells whether a player is open and the
    // seventh is what the menu's togglePlayPause() reaches. Adding a callback to the struct before
    // the seventh would silently shift the counter to another slot.
    CastMenuController::PlayerScreen player() {
        return {[this] { return playerOpen; }, {}, {}, {}, {}, {}, [this] { ++toggles; }};
    }
    void post(ZRChromecast subtype) {
        for (const auto& told : session.castEvents)
            told(static_cast<unsigned>(subtype));
    }
};

} // namespace

TEST_F(CastScreens, TheMenuListsReceiversInOrderAndOnlyNamedOnesCanBeChosen) {
    // Built before any receiver is known. The model reference stays valid when receivers appear,
    // because the same model is refilled.
    CastMenuController empty(session, player());
    CastDeviceListModel& none = *empty.devices();
    ASSERT_EQ(none.rowCount(), 1) << "one row says there are none";
    EXPECT_EQ(none.data(none.index(0), CastDeviceListModel::SelectableRole), false);
    int closed = 0;
    QObject::connect(&empty, &CastMenuController::closeRequested, [&] { ++closed; });
    // The message row sits at index 0 like a receiver would, yet choosing it must neither connect
    // nor close the menu.
    empty.select(0);
    EXPECT_TRUE(cast->connects.empty());
    EXPECT_EQ(closed, 0);

    // A full receiver, one without a name, one with markup in its name and one whose name is
    // present but empty; the last must be treated like the missing name.
    cast->available = {{"Living Room TV", "Ostrel Screen 55"},
                       {std::nullopt, "Ostrel Stick"},
                       {"<b>Den</b>", std::nullopt},
                       {"", std::nullopt}};
    post(ZRChromecast::DeviceListUpdated);
    ASSERT_EQ(none.rowCount(), 4);
    EXPECT_EQ(none.data(none.index(0), CastDeviceListModel::TitleRole), "LIVING ROOM TV");
    EXPECT_EQ(none.data(none.index(0), CastDeviceListModel::DetailRole), "Ostrel Screen 55");
    EXPECT_EQ(none.data(none.index(1), CastDeviceListModel::SelectableRole), false) << "no name, no choice";
    // A receiver that announces no name, or an empty one, is no blank row: it says so, over its model.
    EXPECT_EQ(none.data(none.index(1), CastDeviceListModel::TitleRole), "UNNAMED RECEIVER");
    EXPECT_EQ(none.data(none.index(1), CastDeviceListModel::DetailRole), "Ostrel Stick");
    EXPECT_EQ(none.data(none.index(3), CastDeviceListModel::TitleRole), "UNNAMED RECEIVER");
    EXPECT_EQ(none.data(none.index(3), CastDeviceListModel::DetailRole), "");
    EXPECT_EQ(none.data(none.index(3), CastDeviceListModel::SelectableRole), false);
    EXPECT_EQ(none.data(none.index(2), CastDeviceListModel::TitleRole), "<B>DEN</B>") << "plain text";

    bool told = false;
    empty.willConnect = [&] { told = true; };
    // Row 1 has no name to connect by, so the list of connects stays empty.
    empty.select(1);
    EXPECT_TRUE(cast->connects.empty());
    empty.select(0);
    // The receiver is asked for by its own spelling, not by the upper-case title that the row
    // shows.
    EXPECT_EQ(cast->connects, (std::vector<std::string>{"Living Room TV"}));
    EXPECT_TRUE(told);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(none.data(none.index(0), CastDeviceListModel::ConnectingRole), true);
}

TEST_F(CastScreens, TheMenuFollowsTheSessionAndControlsTheReceiver) {
    CastMenuController menu(session, player());
    EXPECT_EQ(menu.screen(), CastMenuController::Menu);
    // Table of events: what the menu shows after each, with and without a player screen.
    struct Step {
        ZRChromecast event;
        unsigned state;
        bool player;
        CastMenuController::Screen shown;
    };
    // The steps run on one menu, so each starts from the screen the last one left. State alone
    // does not decide: the third row keeps state 2, but the suspend event leads back to the list.
    // State 3 with a player gives the casting screen, and the unknown event leaves that as it is.
    // The last row ends on casting, which the checks after the loop rely on.
    const Step steps[] = {
        {ZRChromecast::DidConnectToDevice, 2, false, CastMenuController::Connected},
        {ZRChromecast::DidResumeWhileCasting, 2, true, CastMenuController::Connected},
        {ZRChromecast::DidSuspendSession, 2, true, CastMenuController::Menu},
        {ZRChromecast::DidResumeSession, 3, true, CastMenuController::Casting},
        {ZRChromecast::Unknown, 3, true, CastMenuController::Casting},
        {ZRChromecast::DisconnectError, 0, true, CastMenuController::Menu},
        {ZRChromecast::DidConnectToDevice, 3, true, CastMenuController::Casting},
    };
    for (const Step& step : steps) {
        // State and player are set before the event, because the menu works out its screen while
        // handling it.
        cast->state = step.state;
        playerOpen = step.player;
        post(step.event);
        EXPECT_EQ(menu.screen(), step.shown) << ZRChromecastName(static_cast<unsigned>(step.event));
    }
    EXPECT_EQ(menu.title(), "Living Room TV");
    EXPECT_DOUBLE_EQ(menu.volume()->value(), 0.6) << "the slider shows the receiver's volume";
    // Moving the slider writes straight through to the session, without waiting for an event.
    menu.volume()->move(0.25);
    EXPECT_DOUBLE_EQ(cast->level, 0.25);

    // No event follows this change or the one to Paused below, so the title and the pause state
    // must be read from the session when asked.
    cast->now = NimbrelCastPlayback{ZRPlaybackStatus::Playing, 10, 600, false, "The Quiet Harbour"};
    EXPECT_EQ(menu.videoTitle(), "The Quiet Harbour");
    EXPECT_TRUE(menu.showsPause());
    cast->now->status = ZRPlaybackStatus::Paused;
    EXPECT_FALSE(menu.showsPause());
    // Play/pause is the player's own, never a bare command to the receiver.
    menu.togglePlayPause();
    EXPECT_EQ(toggles, 1);
    playerOpen = false;
    menu.togglePlayPause();
    EXPECT_EQ(toggles, 1) << "no player, nothing to toggle";
    playerOpen = true;
    menu.stopCasting();
    EXPECT_EQ(cast->disconnects, 1);

    // Opened with a session open, the menu starts on it.
    CastMenuController again(session, player());
    // The fake's disconnect() only counted, so state is still 3 and the new menu must find the
    // casting screen without being sent an event.
    EXPECT_EQ(again.screen(), CastMenuController::Casting);
}

TEST_F(CastScreens, TheMiniControllerGoesWithTheSessionAndTakesAHiddenPlayer) {
    bool hidden = true;
    int closes = 0, shows = 0;
    // This struct has eight entries, again matched by position: the second says whether the player
    // is hidden, the fifth shows it, the sixth closes it and the eighth toggles playback.
    CastMiniController bar(session, CastMiniController::PlayerScreen{[this] { return playerOpen; },
                                                                     [&] { return hidden; },
                                                                     {},
                                                                     {},
                                                                     [&] { ++shows; },
                                                                     [&] { ++closes; },
                                                                     {},
                                                                     [this] { ++toggles; }});
    bar.updateView();
    EXPECT_FALSE(bar.shown()) << "nothing to stand in for";
    playerOpen = true;
    cast->state = 3;
    // 150 of 600 seconds gives the progress of 0.25 checked below.
    cast->now = NimbrelCastPlayback{ZRPlaybackStatus::Seeking, 150, 600, false, "The Quiet Harbour"};
    bar.updateView();
    EXPECT_TRUE(bar.shown());
    EXPECT_DOUBLE_EQ(bar.progress(), 0.25);
    EXPECT_TRUE(bar.showsPause()) << "seeking shows pause";
    bar.togglePlayPause();
    EXPECT_EQ(toggles, 1);
    post(ZRChromecast::DidConnectToDevice);
    EXPECT_TRUE(bar.shown());

    // State is still 3 here, so it is the event that takes the bar away. With the player hidden,
    // nothing would be left on screen to close it from, so it is closed too.
    post(ZRChromecast::DidDisconnectFromDevice);
    EXPECT_FALSE(bar.shown());
    EXPECT_EQ(closes, 1) << "the hidden player goes too";

    // The same event again with the player in view: the count of closes has to stay at 1.
    hidden = false;
    bar.updateView();
    post(ZRChromecast::DidDisconnectFromDevice);
    EXPECT_FALSE(bar.shown());
    EXPECT_EQ(closes, 1) << "a visible player stays";

    bar.updateView();
    // A tap hands over to the player: it is shown once and the bar goes, although the session is
    // still casting.
    bar.didTapBar();
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(bar.shown());
}

TEST_F(CastScreens, TheMiniControllerFollowsTheReceiverEverySecondAndHidesItsContainerView) {
    // Time moves only through advance(), so the ticks are exact and the test never waits.
    ManualClock clock;
    int hides = 0, changes = 0;
    playerOpen = true;
    cast->state = 3;
    cast->now = NimbrelCastPlayback{ZRPlaybackStatus::Playing, 60, 600, false, "The Quiet Harbour"};
    CastMiniController bar(session,
                           CastMiniController::PlayerScreen{
                               [this] { return playerOpen; }, [] { return true; }, {}, {}, {}, {}, {}, {}},
                           &clock);
    bar.hideControls = [&] { ++hides; };
    QObject::connect(&bar, &CastMiniController::changed, [&] { ++changes; });
    bar.updateView();
    cast->now->position = 120;
    // Taken after updateView(), so that the changes from showing the bar are not mistaken for a
    // tick.
    const int before = changes;
    // The position went from 60 to 120 of 600 without an event, so only the one-second tick can
    // announce it: progress goes from 0.1 to 0.2.
    clock.advance(1000);
    EXPECT_GT(changes, before) << "the receiver's position, read again";
    EXPECT_DOUBLE_EQ(bar.progress(), 0.2);

    post(ZRChromecast::DidDisconnectFromDevice);
    // At least once, since the bar may ask for its container to be hidden more than once.
    EXPECT_GE(hides, 1) << "the container's view goes with the bar";
    const int after = changes;
    // Five more ticks would fall in this span if the timer were still running.
    clock.advance(5000);
    EXPECT_EQ(changes, after) << "no reading once the bar has gone";
}
