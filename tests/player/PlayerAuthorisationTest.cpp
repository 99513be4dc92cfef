// What the player asks of the video library, against the sandbox's platform and provider services,
// for a viewer away from home: Lumen Cable serves the viewer in Valley Falls (WVLN) while the device
// is in Harbor City (KOST).
#include "screens/player/PlayerAuthorisation.h"
#include "nimbrel/AdobePass.h"
#include "nimbrel/AuthorizationChain.h"
#include "nimbrel/FakeDevice.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelAuth.h"
#include "platform/Clock.h"
#include "screens/player/StationPresenter.h"
#include "screens/player/WatchProgress.h"
#include "support/SandboxLibrary.h"
#include "support/SandboxProcess.h"
#include "support/Wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using testing::waitUntil;

constexpr GeoPosition kHarborCity{37.8044, -122.2712};

class HomeStationReporter final : public PlaybackReporter {
public:
    void videoStarted(const QString&, const QString&, double, bool) override {}
    void videoEnded(const QString&, double, double) override {}
    void playbackError(const QString&, const QString&, const QString&) override {}
    void homeStation(const QString& callSign) override { home = callSign.toStdString(); }
    std::optional<std::string> home;
};

struct AwayFromHome : ::testing::Test {
    QTemporaryDir cache;
    QtNimbrelHttp http;
    ManualClock clock;
    testing::FakeLocation location;
    std::vector<NimbrelLoadRequest> loads;
    std::unique_ptr<Nimbrel> nim;

    void SetUp() override {
        auto& sandbox = testing::SandboxProcess::shared();
        ASSERT_TRUE(sandbox.ok());
        location.fix = kHarborCity;
        location.placemark = LocationSource::Placemark{"94607", "US"};
        NimbrelDependencies deps;
        deps.http = &http;
        deps.clock = &clock;
        deps.location = &location;
        deps.settings =
            NimbrelEnvironmentSettings::forServicesOrigin(sandbox.origin(), cache.path().toStdString());
        nim = std::make_unique<Nimbrel>(deps);
        nim->setPlayerFactory([this](const std::string&, const std::string&, const Json&) {
            return std::make_unique<testing::FakePlayer>(&loads);
        });
        ASSERT_NO_FATAL_FAILURE(testing::loadLibrary(*nim));
        ASSERT_NO_FATAL_FAILURE(
            testing::signInOnProviderPage(*nim, sandbox.origin(), "lumencable", "viewer@lumen.test"));
    }
};

TEST_F(AwayFromHome, TheLiveStationKeepsItsOwnLogoOnceTheHomeStationIsKnown) {
    // The live stream is checked and authorised where the device is.
    nim->state().selectedAssetID = kLiveAssetId;
    nim->state().selectedChannelID = "ostrel";
    nim->authorization().performRUVCheckAndPlayVideo("lumencable", kHarborCity, "10001", "ostrel",
                                                     kLiveAssetId, "ostrel", nullptr);
    ASSERT_TRUE(waitUntil([&] { return !loads.empty(); }, 15'000));
    ASSERT_TRUE(nim->state().liveEventAsset);

    // Once authorised, the player looks up the viewer's home station for analytics.
    PlayerAuthorisation authorisation(*nim, nullptr);
    HomeStationReporter reporter;
    authorisation.lookUpHomeStation("ostrel", reporter, "lumencable", "lumen-1001", "807");
    ASSERT_TRUE(waitUntil([&] { return reporter.home.has_value(); }, 15'000));
    EXPECT_EQ(reporter.home, "WVLN");

    // The stream reports the programme it plays, already authorised; the library answers with the
    // station the player shows.
    QObject receiver;
    std::optional<NimbrelEventInfo> checked;
    nim->events().subscribe(ZREventType::PlaybackProgressObserver, &receiver, [&](const NimbrelEvent& e) {
        if (e.subtype == static_cast<unsigned>(ZRPlaybackProgress::NewProgramComplete) && e.info)
            checked = e.info;
    });
    NimbrelEventInfo start;
    start.extra["id"] = *nim->state().liveEventAsset;
    nim->events().postEvent(ZREventType::PlaybackProgressObserver,
                            static_cast<unsigned>(ZRPlaybackProgress::NewProgramStart), start);
    ASSERT_TRUE(waitUntil([&] { return checked.has_value(); }));
    StationPresenter station(nullptr, clock, false);
    ASSERT_TRUE(station.programmeChecked(*checked));
    EXPECT_EQ(station.callsign().toStdString(), "KOST");
    ASSERT_TRUE(station.station()->logoURL);
    EXPECT_EQ(station.station()->logoURL->path().toStdString(), "/stations/logos/KOST.json")
        << "the logo of the station named";
}

// A free video is loaded without the library's play flow; it still goes to the player as itself,
// not as the entitled episode asked for before it.
TEST_F(AwayFromHome, AFreeEpisodeAfterAnEntitledOnePlaysUnderItsOwnRatingAndTitle) {
    nim->state().videoRating = "TV-MA";
    nim->state().assetTitle = "Harbour Lights";
    PlayerAuthorisation authorisation(*nim, nullptr);
    PlayerAuthorisation::Request free;
    free.assetId = "episode-7";
    free.channelId = "ostrel";
    free.free = true;
    free.title = "The Copper Valley";
    free.rating = "TVPG";
    authorisation.play(free);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].assetRating, "TV-PG");
    EXPECT_EQ(loads[0].assetTitle, "The Copper Valley");
}

} // namespace
} // namespace ostrel
