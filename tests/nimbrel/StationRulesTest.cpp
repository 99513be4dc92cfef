/*
 * Drives Nimbrel's zip, authorization, volume and caption rules through its public calls and
 * checks both the returned answers and the events they raise. A fixture subscribes to two event
 * types and stores what arrives, and the tests read that list straight after a call, so delivery
 * has to be synchronous. Loops clear the list before each case, because the checks count events
 * exactly.
 */
#include "nimbrel/Nimbrel.h"
#include "nimbrel/StationChecks.h"

#include "FakeDevice.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {
struct StationRules : ::testing::Test {
    Nimbrel nim{NimbrelDependencies{}};
    QObject receiver;
    std::vector<NimbrelEvent> events;
    void SetUp() override {
        // Events of other types are not recorded, so the exact counts below cover these two types
        // alone.
        for (auto type : {ZREventType::ContentLoad, ZREventType::AuthKillObserver})
            nim.events().subscribe(type, &receiver, [this](const NimbrelEvent& e) { events.push_back(e); });
    }
};
} // namespace

// A null reason marks a zip that must pass without raising an event. The empty string has the
// wrong length too, yet is reported as blank, so the blank check has to come before the digit
// count. "9460A" has five characters and so gets as far as the numeric check.
TEST_F(StationRules, ZipValidationReportsWhyAZipIsRefused) {
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {"94607", nullptr},
        {std::nullopt, "Validate Zip | Service zip is blank"},
        {"", "Validate Zip | Service zip is blank"},
        {"9460", "Validate Zip | Service zip has incorrect number of digits"},
        {"9460A", "Validate Zip | Service zip is not numeric"},
    };
    for (const auto& [zip, reason] : cases) {
        events.clear();
        EXPECT_EQ(nim.stations().validateZip(zip), reason == nullptr) << zip.value_or("(none)");
        if (!reason) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].subtype, 9u);
        const auto& error = events[0].info->tveEntitlementError;
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorCode, "E-101");
        EXPECT_EQ(error->omnitureCode, "F3");
        EXPECT_EQ(error->message["Description"], reason);
    }
}

// Metadata that says "NO", or no metadata at all, leaves the answer to the switch: enabled gives
// false, disabled gives true. Metadata left at its default gives true even with the switch
// enabled.
TEST_F(StationRules, TheKillSwitchDecidesOnlyForProgrammesThatNeedNoProvider) {
    NimbrelProgramMetaData open;
    open.authenticated = "NO";
    NimbrelProgramMetaData closed; // "YES" by default
    struct Case {
        std::optional<NimbrelProgramMetaData> metadata;
        bool killSwitchEnabled;
        bool authorize;
    };
    const Case cases[] = {
        {closed, true, true}, {open, true, false}, {open, false, true}, {std::nullopt, true, false}};
    for (const auto& c : cases) {
        events.clear();
        nim.state().enableAuthKill = c.killSwitchEnabled;
        EXPECT_EQ(nim.stations().shouldAuthWithMetadata(c.metadata), c.authorize);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].subtype, 5u);
        // The event reports the outcome rather than the setting: the closed programme is
        // authorized with the switch enabled, and the event still says "OFF".
        EXPECT_EQ(events[0].info->extra["Auth Kill Switch"], c.authorize ? "OFF" : "ON");
    }
}

TEST_F(StationRules, SmallHelpersFollowTheirRules) {
    EXPECT_FALSE(StationChecks::eventIsVOD("#LIVE"));
    EXPECT_FALSE(StationChecks::eventIsVOD(""));
    EXPECT_TRUE(StationChecks::eventIsVOD("episode-1"));
    const Json data =
        StationChecks::prepareADBDataForExternalVOD({{"audience_manager", {{"videotitle", nullptr}}}});
    // A null title comes out as an empty string, not as null. An input with the audience_manager
    // block yields two more keys than an empty object, 11 against 9.
    EXPECT_EQ(data["videotitle"], "");
    EXPECT_EQ(data.size(), 11u);
    EXPECT_EQ(StationChecks::prepareADBDataForExternalVOD(Json::object()).size(), 9u);
}

TEST_F(StationRules, UnprotectedOnDomainChannelsAnswerAtOnce) {
    int answers = 0;
    std::optional<PlatformError> error;
    nim.checkEntitledStation("anything", [&](auto m, auto e, auto err) {
        ++answers;
        EXPECT_FALSE(m || e);
        error = err;
    });
    nim.checkHomeStation("anything", [&](auto e, auto err) {
        ++answers;
        EXPECT_FALSE(e);
        EXPECT_EQ(err->code, 1);
    });
    // Nothing runs an event loop here, so both callbacks must have fired before their calls
    // returned.
    EXPECT_EQ(answers, 2);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 1);
}

namespace {
/// A cast manager with one open session whose receiver keeps its own volume.
class SessionCast final : public NimbrelCastManager {
public:
    unsigned status() const override { return session; }
    double receiverVolume() const override { return volume; }
    void setReceiverVolume(double v) override { volume = v; }
    unsigned session = 0;
    double volume = 0.3;
};
} // namespace

TEST_F(StationRules, VolumeIsKeptForTheNextPlayerAndGoesToTheReceiverWhileCasting) {
    std::vector<NimbrelLoadRequest> loads;
    nim.setVolume(0.4);
    EXPECT_DOUBLE_EQ(nim.volume(), 0.4);
    auto first = std::make_unique<ostrel::testing::FakePlayer>(&loads);
    // Ownership moves to nim on the next line, so this raw pointer is the test's way to watch the
    // player and is valid while nim keeps it.
    auto* player = first.get();
    nim.setVideoPlayer(std::move(first));
    EXPECT_DOUBLE_EQ(player->volume, 0.4); // a new player starts at the volume set before it
    // Out-of-range volumes are clamped: 7 reaches the player as 1.0.
    nim.setVolume(7);
    EXPECT_DOUBLE_EQ(player->volume, 1.0);

    auto cast = std::make_unique<SessionCast>();
    auto* receiver = cast.get();
    nim.setCastManager(std::move(cast));
    // A nonzero status counts as casting, and from here volume() reads the receiver's 0.3 instead
    // of the local 1.0.
    receiver->session = 3;
    EXPECT_DOUBLE_EQ(nim.volume(), 0.3);
    nim.setVolume(0.6);
    EXPECT_DOUBLE_EQ(receiver->volume, 0.6);
    EXPECT_DOUBLE_EQ(player->volume, 1.0); // the local player is left alone during the session
    receiver->session = 0;
    // With the session over, the local 1.0 is back; the 0.6 set while casting went to the receiver
    // and did not replace it.
    EXPECT_DOUBLE_EQ(nim.volume(), 1.0);
}

TEST_F(StationRules, BackInFrontCaptionsFollowTheViewersChoiceOrElseTheDevice) {
    struct Case {
        bool tapped, chosen, device, shown;
    };
    // In each case the viewer's choice and the device setting differ, so reading the wrong one
    // fails. For example, untapped with chosen true and device false must show nothing.
    for (const Case c : {Case{false, true, false, false}, Case{false, false, true, true},
                         Case{true, false, true, false}, Case{true, true, false, true}}) {
        nim.setClosedCaptionDisplayEnabled(c.chosen);
        nim.setPlayerClosedCaptionButtonTapped(c.tapped);
        nim.setDeviceClosedCaptionDisplayEnabled(c.device);
        // The three inputs must be set first, because this call is what settles which of them is
        // shown.
        nim.appForeground();
        EXPECT_EQ(nim.isClosedCaptionDisplayEnabled(), c.shown) << c.tapped << c.chosen << c.device;
    }
}
