// The library's play flows end to end: the facade with the playback side installed, against the
// sandbox's platform, provider and media services, down to decoded pictures.
#include "nimbrel/AdobePass.h"
#include "nimbrel/FakeDevice.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelAuth.h"
#include "nimbrel/ProviderClient.h"
#include "nimbrel/playback/PlaybackService.h"
#include "platform/Clock.h"
#include "playback/MediaSandbox.h"
#include "support/SandboxLibrary.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using testing::JournalEntry;
using testing::MediaSandbox;
using testing::waitUntil;

// Runs the library's play calls from sign-in to shown frames, with every service address pointing
// at one shared sandbox. A new fixture is built for each test: SetUp wires the library to its
// fakes, installs the playback side and records two kinds of event as text in `seen`, keeping the
// latest error in `failure`. Tests start a video, then wait on those two through playing(). Member
// order matters, since destruction runs backwards: `playback` goes before `nim`, whose events it
// was built on, and `nim` goes before the transport, clock and location it was given by pointer.
struct PlayFlows : ::testing::Test {
    MediaSandbox* sandbox = nullptr;
    QTemporaryDir cache;
    QtNimbrelHttp http;
    SystemClock clock;
    testing::FakeLocation location;
    QNetworkAccessManager network;
    std::unique_ptr<Nimbrel> nim;
    std::unique_ptr<PlaybackService> playback;
    QObject receiver;
    std::vector<std::string> seen;
    std::optional<NimbrelError> failure;

    void SetUp() override {
        sandbox = MediaSandbox::shared();
        ASSERT_NE(sandbox, nullptr);
        location.fix = GeoPosition{37.8044, -122.2712}; // Harbor City, served by KOST
        location.placemark = LocationSource::Placemark{"94607", "US"};
        NimbrelDependencies deps;
        deps.http = &http;
        deps.clock = &clock;
        deps.location = &location;
        deps.settings.productionServicesBase = sandbox->origin().toStdString() + "/platform/zrk/ws/services";
        deps.settings.providerProductionEndpoint = sandbox->origin().toStdString() + "/providers";
        // The directory belongs to this fixture, so what one test caches is not found by the next.
        deps.settings.cacheDirectory = cache.path().toStdString();
        nim = std::make_unique<Nimbrel>(deps);
        playback = std::make_unique<PlaybackService>(nim->events(), network, clock);
        playback->install(*nim);
        // Both types share one handler, and subscribing comes before the library loads so that
        // events raised while loading are recorded too.
        for (ZREventType type : {ZREventType::ContentLoad, ZREventType::PlaybackProgressObserver})
            nim->events().subscribe(type, &receiver, [this](const NimbrelEvent& e) {
                // Drops the first 11 characters of the event name and appends the subtype, giving
                // lines such as "PlaybackProgressObserver 1"; an event without a subtype ends in
                // 99. A name shorter than 11 characters would make substr throw.
                seen.push_back(e.name.substr(11) + " " + std::to_string(e.subtype.value_or(99)));
                // An event without an error leaves `failure` as it was, so an earlier error stays
                // until a test resets it. When an event carries both kinds, the plain error wins
                // over the entitlement one.
                if (e.info && (e.info->error || e.info->tveEntitlementError))
                    failure = e.info->error ? e.info->error : e.info->tveEntitlementError;
            });
        // A fatal assertion in a helper returns from that helper alone; this wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(testing::loadLibrary(*nim));
    }
    void TearDown() override {
        // `nim` is still null when SetUp gave up because there was no sandbox.
        if (nim)
            nim->stop();
    }
    bool saw(const std::string& line) const {
        return std::find(seen.begin(), seen.end(), line) != seen.end();
    }
    // A failure ends the first wait early, so a broken play is reported at once instead of after
    // 20 seconds. The second wait asks for more than 20 frames, because the progress event alone
    // does not prove that pictures are shown.
    bool playing() {
        return waitUntil([&] { return saw("PlaybackProgressObserver 1") || failure; }, 20000) && !failure &&
               waitUntil([&] { return playback->engine().framesShown() > 20; }, 10000);
    }

    void signIn() {
        testing::signInOnProviderPage(*nim, sandbox->origin().toStdString(), "lumencable",
                                      "viewer@lumen.test");
    }
};

TEST_F(PlayFlows, ASignedInViewersEpisodeIsAuthorizedAndPlaysWithItsToken) {
    signIn();
    std::optional<bool> authenticated;
    nim->playVideo("episode-42", "ostrel",
                   {{"title", "Harbour Lights"}, {"rating", "TVPG"}, {"resumeFrom", 2}},
                   [&](bool ok, auto, auto) { authenticated = ok; });
    ASSERT_TRUE(playing()) << ::testing::PrintToString(seen) << (failure ? failure->summary() : "");
    // Comparing the optional itself also fails when the callback has not run.
    EXPECT_EQ(authenticated, true);
    ASSERT_NE(nim->videoPlayer(), nullptr);
    EXPECT_EQ(nim->videoPlayer()->currentEventId(), "episode-42");
    // rfind with position 0 can match at the start alone, so this is a prefix test: the token has
    // to be the one for this episode.
    EXPECT_TRUE(nim->state().mediaToken && nim->state().mediaToken->rfind("vod/episode-42~", 0) == 0);
    // The player's measurement beacons reached the sandbox.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const JournalEntry& entry : sandbox->journal())
                if (entry.path == "/measure/heartbeat" && entry.body.find("episode-42") != std::string::npos)
                    return true;
            return false;
        },
        5000));
}

// The library keeps the metadata of the live programme its last station check found; an episode
// played after it is rated over its picture as its own catalogue entry rates it.
TEST_F(PlayFlows, AnEpisodePlayedAfterTheLiveStreamShowsItsOwnRating) {
    signIn();
    nim->playVideo(kLiveAssetId, "ostrel", Json::object(), nullptr);
    ASSERT_TRUE(playing()) << ::testing::PrintToString(seen) << (failure ? failure->summary() : "");
    ASSERT_TRUE(nim->state().programMetadata);
    const std::string live = nim->state().programMetadata->tvRating.value_or("");
    // Picks a rating that differs from the live one, so a leftover live rating cannot pass for the
    // episode's: live "TV-MA" gives "TV-14", while live "TV-PG" or none gives "TV-MA".
    const std::string own = live == "TV-MA" ? "TV-14" : "TV-MA";

    // Without this, the live stream's "PlaybackProgressObserver 1" would satisfy playing() before
    // the episode had started.
    seen.clear();
    nim->playVideo("episode-42", "ostrel", {{"title", "Harbour Lights"}, {"rating", own}}, nullptr);
    ASSERT_TRUE(playing()) << ::testing::PrintToString(seen) << (failure ? failure->summary() : "");
    EXPECT_FALSE(playback->engine().isLive());
    EXPECT_EQ(playback->engine().rating().toStdString(), own) << "the live programme is rated " << live;
}

// The local station's refresh may answer after the live player has closed and leave the
// programme on air with the library; an episode that fails after it is reported under its own title.
TEST_F(PlayFlows, AnEpisodeThatFailsAfterTheLiveStreamIsReportedUnderItsOwnTitle) {
    signIn();
    nim->playVideo(kLiveAssetId, "ostrel", Json::object(), nullptr);
    ASSERT_TRUE(playing()) << ::testing::PrintToString(seen) << (failure ? failure->summary() : "");
    nim->stop();
    bool refreshed = false;
    nim->checkEstimatedStation("ostrel", [&](auto, auto, auto) { refreshed = true; });
    ASSERT_TRUE(waitUntil([&] { return refreshed; }));
    // The live programme's metadata has to be present here, or the title check at the end would
    // prove nothing.
    ASSERT_TRUE(nim->state().programMetadata);
    const std::string onAir = nim->state().programMetadata->title;

    ASSERT_TRUE(sandbox->addFault(QStringLiteral("/vod/episode-42/master"), QStringLiteral("missing")));
    // An error left from the live part would end the wait below at once and be taken for the
    // episode's.
    failure.reset();
    nim->playVideo("episode-42", "ostrel", {{"title", "Harbour Lights"}, {"rating", "TV-PG"}}, nullptr);
    const bool failed = waitUntil([&] { return failure.has_value(); }, 20000);
    // The sandbox is shared between tests, so the fault is removed before the outcome is asserted;
    // a failed assertion returns immediately and would leave the fault in place.
    ASSERT_TRUE(sandbox->clearFaults());
    ASSERT_TRUE(failed) << ::testing::PrintToString(seen);
    // A report without a title reads as an empty string and fails the comparison instead of
    // throwing.
    EXPECT_EQ(failure->message.value("VideoTitle", ""), "Harbour Lights")
        << "the live programme is " << onAir;
}

TEST_F(PlayFlows, TheLiveStreamPlaysAfterTheEntitlementCheckWhereTheViewerIs) {
    signIn();
    nim->playVideo(kLiveAssetId, "ostrel", Json::object(), nullptr);
    ASSERT_TRUE(playing()) << ::testing::PrintToString(seen) << (failure ? failure->summary() : "");
    EXPECT_TRUE(playback->engine().isLive());
    EXPECT_TRUE(waitUntil([&] { return saw("PlaybackProgressObserver 4"); }, 15000))
        << "the programme on air";
}

TEST_F(PlayFlows, WithoutAProviderTheLiveFlowAnswersNotAuthenticatedAndPlaysNothing) {
    std::optional<bool> authenticated;
    nim->playVideo(kLiveAssetId, "ostrel", Json::object(), [&](bool ok, auto, auto) { authenticated = ok; });
    ASSERT_TRUE(waitUntil([&] { return authenticated.has_value(); }, 15000));
    EXPECT_FALSE(*authenticated);
    EXPECT_EQ(playback->engine().framesShown(), 0u);
}

TEST_F(PlayFlows, ThePreviewPassPlaysAnEpisodeAndReturnsTheHashedEmail) {
    // A fresh UUID gives each run an address that no earlier run has used for a pass.
    const std::string email =
        "pass-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + "@test";
    bool started = false;
    // `started` records that an answer came, not that the pass was granted; a refusal shows up in
    // `ok` below.
    nim->auth().getTrialAuthenticationWithEmail(email, [&](bool, auto, auto, auto) { started = true; });
    ASSERT_TRUE(waitUntil([&] { return started; }));
    std::optional<bool> ok;
    std::optional<NimbrelMVPD> record;
    nim->playTrialVideo("episode-7", "ostrel", email, {{"title", "The Copper Valley"}},
                        [&](bool success, std::optional<std::string>, std::optional<NimbrelError>,
                            std::optional<NimbrelMVPD> r) {
                            ok = success;
                            record = r;
                        });
    ASSERT_TRUE(waitUntil([&] { return ok.has_value(); }, 15000));
    ASSERT_TRUE(*ok);
    ASSERT_TRUE(record && record->hashedEmail);
    EXPECT_EQ(record->hashedEmail->size(), 64u);
    ASSERT_TRUE(playing()) << ::testing::PrintToString(seen) << (failure ? failure->summary() : "");

    std::optional<bool> live;
    nim->playTrialVideo(kLiveAssetId, "ostrel", email, Json::object(),
                        [&](bool success, auto, auto, auto) { live = success; });
    // There is no wait here: the refusal has to arrive before playTrialVideo returns, and a
    // callback made later would fail this line.
    ASSERT_TRUE(live.has_value()) << "the live stream never plays under the pass";
    EXPECT_FALSE(*live);
}

} // namespace
} // namespace ostrel
