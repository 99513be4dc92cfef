// Casting against the sandbox's receivers over the real protocol: discovery, a session that plays
// what it is sent, its controls, and each way a session ends.
#include "nimbrel/HttpTransport.h"
#include "nimbrel/NimbrelEvents.h"
#include "nimbrel/ReceiverCastManager.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include "support/LogCapture.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

SandboxProcess* sandbox = nullptr;

struct ReceiverCasting : ::testing::Test {
    static void SetUpTestSuite() { sandbox = new SandboxProcess(12, 2); }
    static void TearDownTestSuite() {
        delete sandbox;
        sandbox = nullptr;
    }

    QNetworkAccessManager network;
    QtNimbrelHttp http{&network};
    SystemClock clock;
    NimbrelEventBus events;
    QObject observer;
    std::vector<NimbrelEvent> cast; // Chromecast events in the order posted
    std::vector<unsigned> statuses; // PlaybackStatus subtypes
    std::unique_ptr<ReceiverCastManager> manager;

    void SetUp() override {
        ASSERT_TRUE(sandbox->ok());
        events.subscribe(ZREventType::Chromecast, &observer,
                         [this](const NimbrelEvent& e) { cast.push_back(e); });
        events.subscribe(ZREventType::PlaybackStatus, &observer,
                         [this](const NimbrelEvent& e) { statuses.push_back(e.subtype.value_or(0)); });
        manager = std::make_unique<ReceiverCastManager>(events, http, clock, sandbox->url("/cast/receivers"));
        manager->configure("5EB4A1C0", "", "", "en");
        manager->startScanning();
        ASSERT_TRUE(waitUntil([this] { return manager->availableDevices().size() >= 2; }));
    }
    void TearDown() override {
        manager.reset();
        sandbox->control("DELETE", "/sandbox/faults");
        for (const char* id : {"living-room", "bedroom"}) {
            sandbox->control("POST", std::string("/cast/receivers/") + id + "/return");
            sandbox->control("POST", std::string("/cast/receivers/") + id + "/accept");
        }
    }

    std::vector<unsigned> subtypes() const {
        std::vector<unsigned> out;
        out.reserve(cast.size());
        for (const auto& e : cast)
            out.push_back(e.subtype.value_or(0));
        return out;
    }
    bool saw(ZRChromecast subtype) const {
        const auto all = subtypes();
        return std::find(all.begin(), all.end(), static_cast<unsigned>(subtype)) != all.end();
    }
    const NimbrelEvent* last(ZRChromecast subtype) const {
        for (auto it = cast.rbegin(); it != cast.rend(); ++it)
            if (it->subtype == static_cast<unsigned>(subtype))
                return &*it;
        return nullptr;
    }
    /// What the receiver's own player says; asked again while an answer is not a whole state (a
    /// read of it that failed on the way), for five seconds at most.
    nlohmann::json receiver(const std::string& id) {
        nlohmann::json out = nlohmann::json::object();
        bool answered = false;
        waitUntil(
            [&] {
                if (answered)
                    return true;
                QNetworkReply* reply = network.get(
                    QNetworkRequest(QUrl(QString::fromStdString(sandbox->url("/cast/receivers/" + id)))));
                bool finished = false;
                const QMetaObject::Connection heard =
                    QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
                        nlohmann::json state =
                            nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
                        if (state.is_object()) {
                            out = std::move(state);
                            answered = true;
                        }
                        finished = true;
                    });
                waitUntil([&] { return finished; }, 5000);
                QObject::disconnect(heard); // an answer later than this finds nothing of ours
                reply->deleteLater();
                return answered;
            },
            5000);
        return out;
    }
    NimbrelCastMedia clip(double at) const {
        NimbrelCastMedia media;
        media.channelId = "ostrel";
        media.eventId = "OST3-CAST-1";
        media.address = sandbox->url("/media/clips/OST3-CAST-1/master.m3u8");
        media.position = at;
        media.title = "The Quiet Harbour";
        return media;
    }
    /// Another clip, to cast in the first one's place.
    NimbrelCastMedia secondClip(double at) const {
        NimbrelCastMedia media = clip(at);
        media.eventId = "OST3-CAST-2";
        media.address = sandbox->url("/media/clips/OST3-CAST-2/master.m3u8");
        return media;
    }
    /// Connects to the living room with a clip playing from `at` and waits until it plays there.
    void castClip(double at, bool captions = false) {
        NimbrelCastMedia media = clip(at);
        media.captions = captions;
        manager->connect("Living Room TV", media);
        EXPECT_TRUE(cast.empty() || !saw(ZRChromecast::DidConnectToDevice)) << "events come after the call";
        ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidConnectToDevice); }))
            << ::testing::PrintToString(subtypes());
        ASSERT_TRUE(waitUntil([this] { return receiver("living-room")["state"] == "playing"; }, 20000));
    }
};

} // namespace

TEST_F(ReceiverCasting, FindsTheReceiversInTheOrderTheyCameAndDropsWhatIsNoName) {
    const auto devices = manager->availableDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].friendlyName, "Living Room TV");
    EXPECT_EQ(devices[0].modelName, "Ostrel Screen 55");
    EXPECT_EQ(devices[1].friendlyName, "Bedroom");
    EXPECT_EQ(subtypes(), (std::vector<unsigned>{1, 1, 9}));

    // Receivers named badly: markup is kept as text, a name past any reading is left out, and an
    // unnamed receiver is listed without a name.
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers", R"({"name": "<b>Den</b>", "model": "Stick"})"));
    ASSERT_TRUE(
        sandbox->control("POST", "/cast/receivers", nlohmann::json{{"name", std::string(5000, 'x')}}.dump()));
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers", "{}"));
    ASSERT_TRUE(waitUntil([this] { return manager->availableDevices().size() == 4; }));
    const auto now = manager->availableDevices();
    EXPECT_EQ(now[2].friendlyName, "<b>Den</b>");
    EXPECT_FALSE(now[3].friendlyName);
    cast.clear();
    manager->connect("", std::nullopt);
    EXPECT_TRUE(cast.empty());
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::ConnectionError); }));
    for (const char* id : {"added-1", "added-2", "added-3"})
        sandbox->control("DELETE", std::string("/cast/receivers/") + id);
    ASSERT_TRUE(waitUntil([this] { return manager->availableDevices().size() == 2; }));
    EXPECT_TRUE(waitUntil([this] { return saw(ZRChromecast::DeviceWentOffline); }));
}

TEST_F(ReceiverCasting, TheReceiverPlaysWhatItIsSentAndFollowsTheControls) {
    LogCapture log;
    castClip(20);
    EXPECT_EQ(manager->status(), 3u);
    EXPECT_EQ(manager->selectedDeviceName(), "Living Room TV");
    nlohmann::json there = receiver("living-room");
    EXPECT_GE(there["position"].get<double>(), 19.0) << "handed over where it played";
    EXPECT_EQ(there["title"], "The Quiet Harbour");

    manager->pause();
    ASSERT_TRUE(waitUntil([this] { return receiver("living-room")["state"] == "paused"; }));
    ASSERT_TRUE(waitUntil(
        [this] { return manager->playback() && manager->playback()->status == ZRPlaybackStatus::Paused; }));
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), 3u), statuses.end())
        << "the player hears it paused";

    manager->seek(45);
    ASSERT_TRUE(waitUntil([this] {
        const double at = receiver("living-room")["position"].get<double>();
        return at >= 44 && at < 50;
    }));
    manager->setReceiverVolume(0.3);
    ASSERT_TRUE(
        waitUntil([this] { return std::abs(receiver("living-room")["volume"].get<double>() - 0.3) < 1e-6; }));
    // Its progress reaches the player in the content's time, as the local player's does.
    manager->setContentTime([](double stream) { return stream - 10; });
    std::vector<NimbrelEventInfo> times;
    events.subscribe(ZREventType::StreamTimes, &observer, [&times](const NimbrelEvent& e) {
        if (e.info)
            times.push_back(*e.info);
    });
    manager->play();
    ASSERT_TRUE(waitUntil([this] { return receiver("living-room")["state"] == "playing"; }));
    ASSERT_TRUE(waitUntil([this] { return manager->playback()->position >= 45; }));
    ASSERT_TRUE(waitUntil([&] { return !times.empty() && times.back().position >= 35; }));
    EXPECT_LT(*times.back().position, 44) << "ten seconds of ads before it left out";
    EXPECT_EQ(times.back().extra["contentTime"], true);
    EXPECT_GT(times.back().extra["duration"].get<double>(), 0);

    // Captions in the library's language, and the end of the stream as the receiver reaches it.
    manager->setCaptions(true);
    ASSERT_TRUE(waitUntil([this] { return receiver("living-room")["captions"] == "en"; }));
    std::vector<unsigned> progress;
    events.subscribe(ZREventType::PlaybackProgressObserver, &observer,
                     [&progress](const NimbrelEvent& e) { progress.push_back(e.subtype.value_or(0)); });
    ASSERT_TRUE(waitUntil([this] { return manager->playback()->duration.has_value(); }));
    manager->seek(*manager->playback()->duration - 1);
    ASSERT_TRUE(waitUntil([this] { return receiver("living-room")["idleReason"] == "finished"; }, 15000));
    ASSERT_TRUE(waitUntil([&] {
        return std::find(progress.begin(), progress.end(),
                         static_cast<unsigned>(ZRPlaybackProgress::ReachedTheEnd)) != progress.end();
    })) << "the player hears the end";
    EXPECT_EQ(manager->playback()->status, ZRPlaybackStatus::Stopped);
    manager->cast(clip(45));
    ASSERT_TRUE(waitUntil([this] { return receiver("living-room")["state"] == "playing"; }));

    // Stop Casting: the session ends here, the receiver stops, and the media comes back.
    cast.clear();
    manager->disconnect();
    EXPECT_EQ(manager->status(), 0u);
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidDisconnectFromDevice); }));
    const NimbrelEvent* ended = last(ZRChromecast::DidDisconnectFromDevice);
    EXPECT_EQ(ended->info->extra["didOriginateCastSession"], true);
    EXPECT_GE(*ended->info->sessionEndTime, 45);
    EXPECT_FALSE(saw(ZRChromecast::DisconnectError));
    ASSERT_TRUE(waitUntil([this] { return receiver("living-room")["state"] == "idle"; }));
    EXPECT_EQ(manager->castMedia(), (std::pair<std::string, std::string>{"ostrel", "OST3-CAST-1"}));
}

TEST_F(ReceiverCasting, AnEntitledStreamGoesWithItsTokenWhichNoLogShows) {
    LogCapture log;
    NimbrelCastMedia media = clip(0);
    media.address = sandbox->url("/media/vod/OST3-CAST-1/master.m3u8");
    media.authorization = "vod/OST3-CAST-1~1~not-signed";
    manager->connect("Bedroom", media);
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidConnectToDevice); }));
    // The media service refuses a token it did not sign: the receiver had sent it.
    ASSERT_TRUE(waitUntil([this] { return receiver("bedroom")["idleReason"] == "error"; }, 15000));
    EXPECT_EQ(receiver("bedroom")["authorized"], true);
    EXPECT_FALSE(log.contains("not-signed"));
    manager->disconnect();
}

TEST_F(ReceiverCasting, AReceiverRunsOnlyTheApplicationOfTheSettings) {
    manager->configure("0THER-APP", "", "", "en");
    manager->connect("Bedroom", clip(0));
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::ConnectionError); }));
    EXPECT_FALSE(saw(ZRChromecast::DidConnectToDevice));
    EXPECT_EQ(receiver("bedroom")["connected"], false);
}

TEST_F(ReceiverCasting, EachEndOfASessionSaysWhetherTheMediaComesBack) {
    // Refused: the session never starts.
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/bedroom/refuse"));
    manager->connect("Bedroom", clip(0));
    EXPECT_EQ(manager->status(), 1u);
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::ConnectionError); }));
    EXPECT_EQ(manager->status(), 0u);
    EXPECT_FALSE(saw(ZRChromecast::DidConnectToDevice));

    // Stopped at the receiver: the session ends and the media stays stopped.
    cast.clear();
    castClip(0);
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/stop"));
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidDisconnectFromDevice); }));
    EXPECT_EQ(last(ZRChromecast::DidDisconnectFromDevice)->info->extra["didOriginateCastSession"], false);
    EXPECT_EQ(manager->status(), 0u);

    // Vanished: suspended, then ended with an error; the media was never stopped and comes back.
    cast.clear();
    castClip(30);
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/vanish"));
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidDisconnectFromDevice); }, 15000));
    const auto order = subtypes();
    const auto at = [&](ZRChromecast s) {
        return std::find(order.begin(), order.end(), static_cast<unsigned>(s)) - order.begin();
    };
    EXPECT_LT(at(ZRChromecast::DidSuspendSession), at(ZRChromecast::DisconnectError));
    EXPECT_EQ(at(ZRChromecast::DisconnectError) + 1, at(ZRChromecast::DidDisconnectFromDevice));
    const NimbrelEvent* ended = last(ZRChromecast::DidDisconnectFromDevice);
    EXPECT_EQ(ended->info->extra["didOriginateCastSession"], true);
    EXPECT_GE(*ended->info->sessionEndTime, 30);
    EXPECT_EQ(manager->status(), 0u);
    ASSERT_TRUE(waitUntil([this] { return manager->availableDevices().size() == 1; }));
    EXPECT_TRUE(saw(ZRChromecast::DeviceWentOffline));
}

TEST_F(ReceiverCasting, AReceiverThatStopsAnsweringIsSuspendedAndResumedWhenItAnswersAgain) {
    castClip(0);
    cast.clear();
    // Silent for two and a half seconds: past its status every second, so it counts as gone.
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/hang"));
    waitExactly([] { return false; }, 2500);
    EXPECT_TRUE(saw(ZRChromecast::DidSuspendSession)) << "the missed statuses went unnoticed";
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/return"));
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidResumeWhileCasting); }, 15000));
    const auto order = subtypes();
    const std::vector<unsigned> resumed = {6, 7, 4, 10};
    EXPECT_TRUE(std::search(order.begin(), order.end(), resumed.begin(), resumed.end()) != order.end())
        << "suspended, resumed, connected, then casting again";
    EXPECT_EQ(manager->status(), 3u);
    EXPECT_EQ(receiver("living-room")["state"], "playing");
    manager->disconnect();
}

TEST_F(ReceiverCasting, AReceiverAnsweringRubbishIsLostAndItsMediaComesBack) {
    castClip(20);
    cast.clear();
    // Among its rubbish is a "closed" without a reason: no word that it was stopped.
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/babble"));
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidDisconnectFromDevice); }, 15000));
    EXPECT_TRUE(saw(ZRChromecast::DidSuspendSession));
    EXPECT_TRUE(saw(ZRChromecast::DisconnectError));
    const NimbrelEvent* ended = last(ZRChromecast::DidDisconnectFromDevice);
    EXPECT_EQ(ended->info->extra["didOriginateCastSession"], true);
    EXPECT_GE(*ended->info->sessionEndTime, 20) << "where it last said it was";
    EXPECT_EQ(manager->status(), 0u);
}

TEST_F(ReceiverCasting, ASessionLeftOpenWhenTheAppQuitsIsTakenUpAtTheNextStart) {
    FileUserDefaults defaults; // in memory, kept across the two runs
    auto run = [&] {
        cast.clear();
        manager = std::make_unique<ReceiverCastManager>(events, http, clock, sandbox->url("/cast/receivers"),
                                                        &defaults);
        manager->configure("5EB4A1C0", "", "", "en");
        manager->startScanning();
    };
    run();
    ASSERT_TRUE(waitUntil([this] { return manager->availableDevices().size() >= 2; }));
    castClip(0);
    EXPECT_TRUE(defaults.contains(ReceiverCastManager::kSessionKey));

    // The app quits while the receiver plays; the next run finds it and takes the session up.
    run();
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidResumeWhileCasting); }, 15000));
    EXPECT_EQ(subtypes(), (std::vector<unsigned>{1, 1, 9, 7, 4, 10})) << "found, resumed, connected, casting";
    EXPECT_EQ(manager->status(), 3u);
    EXPECT_EQ(manager->selectedDeviceName(), "Living Room TV");
    EXPECT_EQ(manager->castMedia(), (std::pair<std::string, std::string>{"ostrel", "OST3-CAST-1"}));
    ASSERT_TRUE(waitUntil([this] { return manager->playback() && manager->playback()->position > 0; }));

    // Ended, it is not taken up again; nor is a session the receiver no longer holds.
    manager->disconnect();
    EXPECT_FALSE(defaults.contains(ReceiverCastManager::kSessionKey));
    defaults.setJson(ReceiverCastManager::kSessionKey, {{"receiver", "bedroom"}, {"session", "bedroom-999"}});
    run();
    ASSERT_TRUE(waitUntil([this] { return manager->availableDevices().size() >= 2; }));
    ASSERT_TRUE(waitUntil([&] { return !defaults.contains(ReceiverCastManager::kSessionKey); }, 5000));
    EXPECT_FALSE(waitUntil([this] { return saw(ZRChromecast::DidConnectToDevice); }, 1500));
    EXPECT_EQ(manager->status(), 0u);
    EXPECT_NE(receiver("bedroom")["connected"], true) << "the offered session was left";
}

// A media that failed at the receiver in the last run is that run's: taking its session up at the
// next start says it stopped, with no failure for a player of this run to show.
TEST_F(ReceiverCasting, ASessionTakenUpAfterItsMediaFailedShowsNoFailure) {
    FileUserDefaults defaults; // in memory, kept across the two runs
    std::vector<NimbrelEvent> loads;
    events.subscribe(ZREventType::ContentLoad, &observer,
                     [&loads](const NimbrelEvent& e) { loads.push_back(e); });
    auto run = [&] {
        cast.clear();
        loads.clear();
        statuses.clear();
        manager = std::make_unique<ReceiverCastManager>(events, http, clock, sandbox->url("/cast/receivers"),
                                                        &defaults);
        manager->configure("5EB4A1C0", "", "", "en");
        manager->startScanning();
        ASSERT_TRUE(waitUntil([this] { return manager->availableDevices().size() >= 2; }));
    };
    run();
    castClip(0);
    NimbrelCastMedia broken = clip(0);
    broken.eventId = "OST3-CAST-2";
    broken.address = sandbox->url("/media/no-such/master.m3u8");
    manager->cast(broken);
    ASSERT_TRUE(waitUntil([&] { return !loads.empty(); }, 15000)) << "no word of the failure";

    // The app quits; the next run takes the session up and hears the receiver idle after its error.
    run();
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidConnectToDevice); }, 15000))
        << ::testing::PrintToString(subtypes());
    ASSERT_TRUE(waitUntil([this] { return !statuses.empty(); }, 5000)) << "no status after the take-up";
    EXPECT_EQ(statuses.back(), 2u) << "stopped";
    EXPECT_FALSE(waitUntil([&] { return !loads.empty(); }, 1500)) << "the last run's failure shown again";

    // What this run casts still fails aloud.
    manager->cast(broken);
    EXPECT_TRUE(waitUntil([&] { return !loads.empty(); }, 15000)) << "no word of this run's failure";
    manager->disconnect();
}

// Media cast while the receiver is out of reach is the session's media from then on: the receiver
// plays it once it answers again, and a session lost meanwhile hands it back here from its own
// place, not what the receiver played before.
TEST_F(ReceiverCasting, MediaCastWhileTheReceiverIsAwayIsWhatTheSessionHoldsAfterwards) {
    NimbrelCastMedia next = secondClip(12);
    next.title = "Low Tide";
    const std::pair<std::string, std::string> nextMedia{"ostrel", "OST3-CAST-2"};
    for (const bool answersAgain : {true, false}) {
        SCOPED_TRACE(answersAgain ? "it answers again" : "it never does");
        cast.clear();
        castClip(0);
        cast.clear();
        ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/hang"));
        ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidSuspendSession); }, 5000));
        manager->cast(next);
        EXPECT_EQ(manager->castMedia(), nextMedia);
        if (answersAgain) {
            ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/return"));
            ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidResumeSession); }, 15000));
            EXPECT_TRUE(waitUntil(
                [this] {
                    const auto there = receiver("living-room");
                    return there["media"]["eventId"] == "OST3-CAST-2" && there["state"] == "playing";
                },
                20000))
                << receiver("living-room").dump();
            EXPECT_GE(receiver("living-room")["position"].get<double>(), 12);
            EXPECT_EQ(manager->castMedia(), nextMedia);
            manager->disconnect();
        } else {
            ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidDisconnectFromDevice); }, 15000));
            const NimbrelEvent* ended = last(ZRChromecast::DidDisconnectFromDevice);
            EXPECT_EQ(ended->info->extra["didOriginateCastSession"], true);
            EXPECT_EQ(*ended->info->sessionEndTime, 12) << "the place of the media cast, not the one before";
            EXPECT_EQ(manager->castMedia(), nextMedia);
        }
    }
}

// The receiver answers a resumed session with a status of what it still plays, before the media
// held for it meanwhile has loaded: that old media's place is not the new one's progress.
TEST_F(ReceiverCasting, TheMediaHeldForAResumedSessionTakesNoProgressFromTheOldOne) {
    std::vector<double> times;
    events.subscribe(ZREventType::StreamTimes, &observer, [&times](const NimbrelEvent& e) {
        times.push_back(e.info ? e.info->position.value_or(-1) : -1);
    });
    castClip(0);
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/hang"));
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidSuspendSession); }, 5000));
    NimbrelCastMedia next = secondClip(12);
    manager->cast(next);
    times.clear();
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/return"));
    ASSERT_TRUE(waitUntil(
        [this] {
            const auto there = receiver("living-room");
            return there["media"]["eventId"] == "OST3-CAST-2" && there["state"] == "playing";
        },
        20000));
    ASSERT_TRUE(waitUntil([&] { return !times.empty() && times.back() >= 12; }, 5000));
    for (const double t : times)
        EXPECT_GE(t, 12) << ::testing::PrintToString(times);
    EXPECT_GE(manager->playback()->position, 12);
    manager->disconnect();
}

// Play, pause and seek pressed while the receiver is out of reach are the viewer's latest word:
// the player hears it at once, and the receiver does it once it answers again, to the media it
// played or to the one cast meanwhile, which then starts paused where the viewer left it.
TEST_F(ReceiverCasting, ControlsPressedWhileTheReceiverIsAwayAreWhatItDoesWhenItAnswers) {
    NimbrelCastMedia next = secondClip(12);
    struct Case {
        const char* name;
        bool castsAnother;
        std::vector<std::string> presses; // "pause", "play" or "seek"
        const char* state;
        double at;
    };
    const Case cases[] = {
        {"paused and moved", false, {"pause", "seek"}, "paused", 40},
        {"paused, moved, then played again", false, {"pause", "seek", "play"}, "playing", 40},
        {"another video cast, then paused and moved", true, {"pause", "seek"}, "paused", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        castClip(0);
        ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/hang"));
        ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidSuspendSession); }, 5000));
        if (c.castsAnother)
            manager->cast(next);
        statuses.clear();
        for (const std::string& press : c.presses) {
            if (press == "pause")
                manager->pause();
            else if (press == "play")
                manager->play();
            else
                manager->seek(c.at);
        }
        const auto heard = c.state == std::string("paused") ? 3u : 1u;
        EXPECT_TRUE(waitUntil([&] { return !statuses.empty() && statuses.back() == heard; }, 2000))
            << "the player shows what was pressed: " << ::testing::PrintToString(statuses);
        ASSERT_TRUE(manager->playback());
        EXPECT_EQ(manager->playback()->position, c.at) << "and the place it was moved to";

        ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/return"));
        ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidResumeSession); }, 15000));
        const std::string eventId = c.castsAnother ? "OST3-CAST-2" : "OST3-CAST-1";
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto there = receiver("living-room");
                const double at = there["position"].get<double>();
                return there["media"]["eventId"] == eventId && there["state"] == c.state && at >= c.at - 1 &&
                       at < c.at + 6;
            },
            20000))
            << receiver("living-room").dump();
        EXPECT_TRUE(waitUntil([&] {
            return manager->playback() && static_cast<unsigned>(manager->playback()->status) == heard;
        }));
        manager->disconnect();
        cast.clear();
    }
}

// Captions switched while the receiver is out of reach are the viewer's choice there too once it
// answers again, on the media it played or on the one cast meanwhile.
TEST_F(ReceiverCasting, CaptionsSwitchedWhileTheReceiverIsAwayAreWhatItShowsWhenItAnswers) {
    NimbrelCastMedia next = secondClip(12);
    // Each switches them to the other side of what the clip was cast with.
    struct Case {
        const char* name;
        bool castsAnother;
        bool shown;
    };
    const Case cases[] = {
        {"switched on", false, true},
        {"switched off", false, false},
        {"another video cast, then switched on", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        castClip(0, !c.shown);
        ASSERT_EQ(receiver("living-room")["captions"], c.shown ? nullptr : nlohmann::json("en"));
        ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/hang"));
        ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidSuspendSession); }, 5000));
        if (c.castsAnother)
            manager->cast(next);
        manager->setCaptions(c.shown);

        ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/return"));
        ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidResumeWhileCasting); }, 15000));
        const std::string eventId = c.castsAnother ? "OST3-CAST-2" : "OST3-CAST-1";
        const nlohmann::json captions = c.shown ? nlohmann::json("en") : nullptr;
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto there = receiver("living-room");
                return there["media"]["eventId"] == eventId && there["state"] == "playing" &&
                       there["captions"] == captions;
            },
            10000))
            << receiver("living-room").dump();
        manager->disconnect();
        cast.clear();
    }
}

// After a resumption the receiver's first word of its media says the session casts again, and
// names the media, whether it plays, pauses or is still seeking its place.
TEST_F(ReceiverCasting, AResumedSessionCastsAgainWhileTheReceiverStillSeeksItsMedia) {
    std::vector<std::string> described;
    events.subscribe(ZREventType::ChromecastMediaMetadata, &observer, [&described](const NimbrelEvent& e) {
        described.push_back(e.info ? e.info->extra["ChromecastMetadata"]["video"].get<std::string>() : "");
    });
    castClip(0);
    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/hang"));
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidSuspendSession); }, 5000));
    // The media cast meanwhile is slow to come: the receiver seeks it for many seconds.
    ASSERT_TRUE(sandbox->control(
        "POST", "/sandbox/faults",
        nlohmann::json{{"path", "/media/clips/OST3-CAST-2/"}, {"action", "delay"}, {"delayMs", 8000}}
            .dump()));
    NimbrelCastMedia next = secondClip(0);
    manager->cast(next);
    cast.clear();
    described.clear();

    ASSERT_TRUE(sandbox->control("POST", "/cast/receivers/living-room/return"));
    ASSERT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidResumeSession); }, 15000));
    EXPECT_TRUE(waitUntil([this] { return saw(ZRChromecast::DidResumeWhileCasting); }, 4000))
        << ::testing::PrintToString(subtypes());
    // The receiver's own report of its player may trail the status it sent by a turn of its loop.
    EXPECT_TRUE(
        waitUntil([this] { return receiver("living-room")["media"]["eventId"] == "OST3-CAST-2"; }, 3000))
        << receiver("living-room").dump();
    EXPECT_EQ(receiver("living-room")["state"], "buffering") << "it waited for the receiver to play";
    EXPECT_EQ(described, std::vector<std::string>{"OST3-CAST-2"});
    ASSERT_TRUE(manager->playback());
    EXPECT_EQ(manager->playback()->status, ZRPlaybackStatus::Seeking);
    manager->disconnect();
}

// A receiver that cannot take a load (it refuses the message, or its player fails on the stream)
// makes it the load's failure, as one here would be; what it played before stops rather than
// playing on unseen, and the session stays open for the next load.
TEST_F(ReceiverCasting, ALoadTheReceiverCannotPlayFailsAndTheSessionStaysOpen) {
    std::vector<NimbrelEvent> loads;
    events.subscribe(ZREventType::ContentLoad, &observer,
                     [&loads](const NimbrelEvent& e) { loads.push_back(e); });
    struct Case {
        const char* name;
        std::string address;
    };
    const Case cases[] = {
        {"failed", sandbox->url("/media/no-such/master.m3u8")},
        {"refused", "rtsp://127.0.0.1:1/OST3-CAST-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        castClip(0);
        loads.clear();
        statuses.clear();
        NimbrelCastMedia broken = clip(0);
        broken.eventId = "OST3-CAST-2";
        broken.address = c.address;
        manager->cast(broken);
        ASSERT_TRUE(waitUntil([&] { return !loads.empty(); }, 15000)) << "no word of the failure";
        EXPECT_EQ(loads.back().subtype, static_cast<unsigned>(ZRContentLoadStatus::Failure));
        ASSERT_TRUE(loads.back().info && loads.back().info->error);
        EXPECT_EQ(loads.back().info->error->errorType, nimbrel_error_type::kVideoLoad);
        EXPECT_TRUE(waitUntil([this] { return receiver("living-room")["state"] == "idle"; }))
            << "it plays on: " << receiver("living-room").dump();
        EXPECT_TRUE(waitUntil([this] { return !statuses.empty() && statuses.back() == 2u; }))
            << ::testing::PrintToString(statuses);
        EXPECT_EQ(loads.size(), 1u) << "one failure a load";
        EXPECT_GE(manager->status(), 2u);

        manager->cast(clip(5));
        EXPECT_TRUE(
            waitUntil([this] { return manager->playback() && manager->playback()->position >= 6; }, 20000))
            << receiver("living-room").dump();
        manager->disconnect();
        cast.clear();
    }
}

// A receiver knows no duration until its player has read the stream, and none at all of a stream
// it fails on: that is no duration of 0 for the player's bar, which keeps the one it had.
TEST_F(ReceiverCasting, AReceiverThatKnowsNoDurationReportsNone) {
    std::vector<std::pair<double, std::optional<double>>> times; // position, duration
    events.subscribe(ZREventType::StreamTimes, &observer, [&times](const NimbrelEvent& e) {
        const Json& extra = e.info->extra;
        times.emplace_back(e.info->position.value_or(-1), extra.contains("duration")
                                                              ? std::optional(extra["duration"].get<double>())
                                                              : std::nullopt);
    });
    std::vector<NimbrelEvent> loads;
    events.subscribe(ZREventType::ContentLoad, &observer,
                     [&loads](const NimbrelEvent& e) { loads.push_back(e); });
    castClip(0);
    times.clear();
    NimbrelCastMedia broken = clip(81);
    broken.eventId = "OST3-CAST-2";
    broken.address = sandbox->url("/media/no-such/master.m3u8");
    manager->cast(broken);
    ASSERT_TRUE(waitUntil([&] { return !loads.empty(); }, 15000)) << "no word of the failure";
    ASSERT_TRUE(waitUntil([this] { return receiver("living-room")["state"] == "idle"; }));
    ASSERT_FALSE(times.empty()) << "the failed load's place";
    for (const auto& [at, duration] : times)
        EXPECT_FALSE(duration) << "at " << at << ": " << *duration;

    times.clear();
    manager->cast(clip(5));
    ASSERT_TRUE(waitUntil([&] { return !times.empty() && times.back().first >= 6; }, 20000))
        << receiver("living-room").dump();
    for (const auto& [at, duration] : times)
        EXPECT_TRUE(!duration || *duration > 0) << "at " << at << ": " << *duration;
    EXPECT_TRUE(times.back().second && *times.back().second > 6) << "the clip's duration once it knows";
    manager->disconnect();
}
