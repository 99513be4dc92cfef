// The library's casting state over a cast manager: connecting keeps the local resume point, and a
// session left from this device hands the media back to the local player.
#include "nimbrel/Nimbrel.h"

#include "FakeDevice.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::testing::FakePlayer;

namespace {

struct FakeCast final : NimbrelCastManager {
    std::vector<NimbrelChromecastDevice> devices;
    std::vector<std::pair<std::string, std::optional<NimbrelCastMedia>>> connects;
    std::optional<std::pair<std::string, std::string>> media;
    std::vector<NimbrelChromecastDevice> availableDevices() const override { return devices; }
    void connect(const std::string& name, std::optional<NimbrelCastMedia> media) override {
        connects.emplace_back(name, std::move(media));
    }
    std::optional<std::pair<std::string, std::string>> castMedia() const override { return media; }
    /// 3 casting, 2 connected with nothing cast, 0 no session.
    unsigned phase = 0;
    unsigned status() const override { return phase; }
    std::vector<NimbrelCastMedia> casts;
    void cast(const NimbrelCastMedia& sent) override { casts.push_back(sent); }
    int plays = 0;
    void play() override { ++plays; }
    std::function<std::optional<double>(double)> toContent;
    void setContentTime(std::function<std::optional<double>(double)> convert) override {
        toContent = std::move(convert);
    }
};

struct RecordingFlow final : NimbrelPlayFlow {
    std::vector<std::tuple<std::string, std::string, Json>> plays;
    void playVideo(const std::string& asset, const std::string& channel, const Json& options,
                   NimbrelAuthenticationCompletion) override {
        plays.emplace_back(asset, channel, options);
    }
    void playTrialVideo(const std::string&, const std::string&, const std::string&, const Json&,
                        NimbrelTrialCompletion) override {}
};

struct Casting : ::testing::Test {
    Nimbrel nim{NimbrelDependencies{}};
    FakeCast* cast = nullptr;
    RecordingFlow* flow = nullptr;
    std::vector<NimbrelLoadRequest> loads;
    void SetUp() override {
        auto c = std::make_unique<FakeCast>();
        cast = c.get();
        nim.setCastManager(std::move(c));
        auto f = std::make_unique<RecordingFlow>();
        flow = f.get();
        nim.setPlayFlow(std::move(f));
    }
    NimbrelEvent disconnected(double endedAt, bool fromHere) {
        NimbrelEventInfo info;
        info.sessionEndTime = endedAt;
        info.extra = {{"didOriginateCastSession", fromHere}};
        return {"ZREventTypeChromecast", static_cast<unsigned>(ZRChromecast::DidDisconnectFromDevice), info};
    }
};

} // namespace

TEST_F(Casting, ConnectingWhilePlayingKeepsTheResumePointAndCastsAtOnce) {
    EXPECT_FALSE(nim.chromecastDeviceNames()) << "nothing found yet";
    cast->devices = {{"Den", "Varn Cast"}, {std::nullopt, "Varn Cast"}, {"Kitchen", std::nullopt}};
    EXPECT_EQ(nim.chromecastDeviceNames(), (std::vector<std::string>{"Den", "Kitchen"}));
    nim.chromecastConnect("Den");
    auto made = std::make_unique<FakePlayer>(&loads);
    FakePlayer* player = made.get();
    nim.setVideoPlayer(std::move(made));
    NimbrelLoadRequest request;
    request.assetId = "OST12-101-A1";
    request.channelId = "ostrel";
    player->load(request);
    player->at = 312.5;
    nim.chromecastConnect("Kitchen");
    ASSERT_EQ(cast->connects.size(), 2u);
    EXPECT_EQ(cast->connects[0].first, "Den");
    EXPECT_FALSE(cast->connects[0].second) << "nothing played yet";
    EXPECT_EQ(cast->connects[1].first, "Kitchen");
    ASSERT_TRUE(cast->connects[1].second);
    EXPECT_EQ(cast->connects[1].second->eventId, "OST12-101-A1");
    EXPECT_DOUBLE_EQ(cast->connects[1].second->position, 312.5) << "handed over where it played";
    EXPECT_DOUBLE_EQ(nim.state().resumeFrom, 312.5);
}

// A session opened while the picture here was paused holds nothing: the viewer's play then starts
// the media on the receiver, from where the picture stands, and the picture here stays paused.
TEST_F(Casting, PlayInASessionOpenedWhilePausedCastsTheMediaInsteadOfPlayingItHere) {
    auto made = std::make_unique<FakePlayer>(&loads);
    FakePlayer* here = made.get();
    made->state = ZRPlaybackStatus::Paused;
    NimbrelLoadRequest request;
    request.assetId = "OST12-101-A1";
    request.channelId = "ostrel";
    made->load(request);
    made->at = 52;
    nim.setVideoPlayer(std::move(made));
    nim.chromecastConnect("Den");
    ASSERT_EQ(cast->connects.size(), 1u);
    EXPECT_FALSE(cast->connects[0].second) << "nothing was playing to hand over";

    cast->phase = 2;
    nim.play();
    EXPECT_EQ(here->plays, 0) << "played here, behind the casting screen";
    ASSERT_EQ(cast->casts.size(), 1u);
    EXPECT_EQ(cast->casts[0].eventId, "OST12-101-A1");
    EXPECT_DOUBLE_EQ(cast->casts[0].position, 52);
    EXPECT_DOUBLE_EQ(nim.state().resumeFrom, 52);

    cast->phase = 3;
    nim.play();
    EXPECT_EQ(cast->plays, 1) << "once cast, play drives the receiver";
    EXPECT_EQ(cast->casts.size(), 1u);

    cast->phase = 0;
    nim.play();
    EXPECT_EQ(here->plays, 1) << "without a session, play is this device's";
    EXPECT_EQ(cast->casts.size(), 1u);
}

TEST_F(Casting, ASessionLeftFromHerePlaysTheMediaLocallyWhereTheReceiverWas) {
    QQuickItem container;
    cast->media = std::pair<std::string, std::string>{"ostrel", "OST12-101-A1"};
    // Ended elsewhere, or with no player view to come back to: only the resume point moves.
    nim.chromecastEventDidOccur(disconnected(40, false));
    nim.chromecastEventDidOccur(disconnected(41, true));
    QCoreApplication::processEvents();
    EXPECT_TRUE(flow->plays.empty());
    EXPECT_DOUBLE_EQ(nim.state().resumeFrom, 41);

    nim.assignContainerView(&container);
    nim.chromecastEventDidOccur(disconnected(42, true));
    QCoreApplication::processEvents();
    EXPECT_TRUE(flow->plays.empty()) << "the player was closed meanwhile: nothing plays here";

    nim.setVideoPlayer(std::make_unique<FakePlayer>(&loads));
    nim.chromecastEventDidOccur(disconnected(95, true));
    QCoreApplication::processEvents();
    ASSERT_EQ(flow->plays.size(), 1u);
    EXPECT_EQ(std::get<0>(flow->plays[0]), "OST12-101-A1");
    EXPECT_EQ(std::get<1>(flow->plays[0]), "ostrel");
    EXPECT_EQ(std::get<2>(flow->plays[0])["resumeFrom"], 95);

    // The live stream comes back at its live edge.
    cast->media = std::pair<std::string, std::string>{"ostrel", "#LIVE"};
    nim.setVideoPlayer(std::make_unique<FakePlayer>(&loads));
    nim.chromecastEventDidOccur(disconnected(300, true));
    QCoreApplication::processEvents();
    ASSERT_EQ(flow->plays.size(), 2u);
    EXPECT_EQ(std::get<0>(flow->plays[1]), "#LIVE");
    EXPECT_EQ(std::get<2>(flow->plays[1])["resumeFrom"], 0);
    nim.assignContainerView(nullptr);
}

// An episode opened at a saved place while connected is cast once the player here has read where
// its ads lie; until then the receiver plays what it had before. A session that ends meanwhile
// hands nothing of that back: the load here keeps its own place, and plays on here when the
// session was left from here.
TEST_F(Casting, ASessionEndingWhileALoadWaitsForItsPlaceLeavesTheLoadHere) {
    QQuickItem container;
    nim.assignContainerView(&container);
    cast->media = std::pair<std::string, std::string>{"ostrel", "OST12-102-A1"}; // cast earlier
    struct Case {
        const char* name;
        bool leftFromHere;
        int plays;
    };
    for (const Case c : {Case{"left from here", true, 1}, Case{"stopped at the receiver", false, 0}}) {
        SCOPED_TRACE(c.name);
        auto made = std::make_unique<FakePlayer>(&loads);
        FakePlayer* here = made.get();
        made->adSeconds = 30;
        made->timelineKnown = false;
        NimbrelLoadRequest request;
        request.assetId = "OST12-101-A1";
        request.channelId = "ostrel";
        request.resumeFrom = 8;
        made->load(request);
        nim.setVideoPlayer(std::move(made));
        nim.state().resumeFrom = 8;
        nim.state().castAtContent = 8;

        nim.chromecastEventDidOccur(disconnected(640, c.leftFromHere));
        QCoreApplication::processEvents();
        EXPECT_FALSE(nim.state().castAtContent) << "still waiting for a session that has gone";
        EXPECT_TRUE(flow->plays.empty()) << "the receiver's earlier media replaced the load here";
        ASSERT_EQ(nim.videoPlayer(), here);
        EXPECT_EQ(here->plays, c.plays);
        EXPECT_DOUBLE_EQ(nim.state().resumeFrom, 8) << "the receiver's place is another media's";
    }
    nim.assignContainerView(nullptr);
}

// The receiver counts the stream's time, ads and all. Only the player here that holds what is cast,
// and knows where its ads lie, reads that time as the content's; otherwise it stays the stream's.
TEST_F(Casting, TheReceiversTimeReadsAsTheContentsOnlyThroughThePlayerHoldingTheCastMedia) {
    ASSERT_TRUE(cast->toContent);
    cast->media = std::pair<std::string, std::string>{"ostrel", "OST12-101-A1"};
    EXPECT_EQ(cast->toContent(130), std::nullopt) << "a session taken up with no player here";
    struct Case {
        const char* held;
        bool timelineKnown;
        std::optional<double> content;
    };
    for (const Case c : {Case{"OST12-101-A1", true, 100.0}, Case{"OST12-101-A1", false, std::nullopt},
                         Case{"OST12-102-A1", true, std::nullopt}}) {
        SCOPED_TRACE(std::string(c.held) + (c.timelineKnown ? " known" : " unknown"));
        auto made = std::make_unique<FakePlayer>(&loads);
        made->adSeconds = 30;
        made->timelineKnown = c.timelineKnown;
        NimbrelLoadRequest request;
        request.assetId = c.held;
        request.channelId = "ostrel";
        made->load(request);
        nim.setVideoPlayer(std::move(made));
        EXPECT_EQ(cast->toContent(130), c.content);
    }
    cast->media.reset();
    EXPECT_EQ(cast->toContent(130), std::nullopt) << "nothing cast";
}
