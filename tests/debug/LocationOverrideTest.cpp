// The location and station override: what the screen stores under the override's rule, and how
// the device's position is replaced by the stored one while the override is in force.

#include "screens/debug/LocationOverride.h"

#include "platform/UserDefaults.h"
#include "station/DebugLocationOverride.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Tests refer to these by index: `chooseStation(0)` is KOST, `chooseStation(1)` is WVLN.
const std::vector<OstrelStationDTO> kStations = {{"KOST", 37.8044, -122.2712, "94607", "Harbor City"},
                                                 {"WVLN", 40.7506, -73.9935, "10001", "Valley Falls"}};

// Runs the tool on a real `DebugLocationOverride` and fakes the rest, so each test can compare
// what the screen shows with what was stored.
class LocationOverrideTest : public ::testing::Test {
protected:
    std::unique_ptr<LocationOverrideTool> open() {
        LocationOverrideSources sources;
        sources.override = &override;
        // The sources capture the fixture, not copies, so a test may change `production` or
        // `device` after the tool is open.
        sources.productionInUse = [this] { return production; };
        // Once in force, the override hides the device even when no place is stored: the answer is
        // then empty, not the device's position.
        sources.currentLocation = [this] {
            return override.inForce() ? override.reportedLocation() : device;
        };
        // Mirrors the rule in `open()`: the production configuration keeps the override out of
        // force whatever the switch says. The count shows whether the tool asked at all.
        sources.replaceLocationService = [this](bool enabled) {
            ++replacements;
            override.setInForce(enabled && !production);
        };
        sources.setGeoZip = [this](const std::string& zip) { zips.push_back(zip); };
        sources.reverseGeocodeZip = [this](GeoPosition,
                                           std::function<void(std::optional<std::string>)> done) {
            // The geocoder answers only when a test calls the kept callback, which lets the
            // station's own ZIP be seen first.
            geocodes.push_back(std::move(done));
        };
        // Delivers the list at once, so stations can be chosen as soon as the tool has asked for
        // them.
        sources.remoteStations = [](auto done, auto) { done(kStations); };
        // Settled before the tool is built, from the stored switch, so a reopened screen starts in
        // the state the last one left.
        override.setInForce(override.enabled() && !production);
        return std::make_unique<LocationOverrideTool>(sources);
    }

    // Must stay above `override`, which is constructed from it; members are initialised in the
    // order they are declared.
    FileUserDefaults defaults;
    DebugLocationOverride override{defaults};
    std::optional<GeoPosition> device = GeoPosition{39.1, -94.6};
    bool production = false;
    int replacements = 0;
    std::vector<std::string> zips;
    std::vector<std::function<void(std::optional<std::string>)>> geocodes;
};

TEST_F(LocationOverrideTest, AStationChosenWhileInForceBecomesTheDevicesPlace) {
    auto tool = open();
    EXPECT_FALSE(tool->overrideOn());
    EXPECT_EQ(tool->label(), "Override Device Location");
    tool->chooseStation(1); // off: only the highlight moves
    EXPECT_EQ(tool->selectedStation(), 1);
    EXPECT_FALSE(override.station());

    tool->setOverride(true);
    // Turning the switch on replaces the location service exactly once.
    EXPECT_EQ(replacements, 1);
    EXPECT_TRUE(tool->inForce());
    tool->chooseStation(1);
    EXPECT_EQ(override.station(), kStations[1]);
    EXPECT_EQ(override.reportedLocation(), (GeoPosition{40.7506, -73.9935}));
    EXPECT_EQ(tool->latitudeText(), "40.7506");
    EXPECT_EQ(tool->longitudeText(), "-73.9935");
    ASSERT_TRUE(tool->hasPin());
    // The station's ZIP at once, the geocoded one when it answers.
    EXPECT_EQ(zips, std::vector<std::string>{"10001"});
    ASSERT_EQ(geocodes.size(), 1u);
    geocodes[0]("10002");
    EXPECT_EQ(zips, (std::vector<std::string>{"10001", "10002"}));
    // Reopened, the chosen station shows selected.
    EXPECT_EQ(open()->selectedStation(), 1);
}

TEST_F(LocationOverrideTest, ThePaneShowsTheDeviceUntilTheOverrideIsInForce) {
    auto tool = open();
    tool->appear();
    EXPECT_TRUE(tool->showsUserLocation());
    ASSERT_TRUE(tool->hasDevicePosition());
    EXPECT_DOUBLE_EQ(tool->deviceLatitude(), 39.1);
    EXPECT_DOUBLE_EQ(tool->deviceLongitude(), -94.6);
    EXPECT_FALSE(tool->hasPin());

    // In force with no place stored yet: the device is hidden and there is no pin either, until a
    // station is chosen.
    tool->setOverride(true);
    EXPECT_FALSE(tool->hasDevicePosition());
    tool->chooseStation(0);
    EXPECT_TRUE(tool->hasPin());
    EXPECT_FALSE(tool->hasDevicePosition());

    tool->setOverride(false);
    EXPECT_FALSE(tool->hasPin());
    EXPECT_TRUE(tool->hasDevicePosition());
    // A device that knows no position yet shows none.
    device.reset();
    tool->appear();
    EXPECT_FALSE(tool->hasDevicePosition());
}

TEST_F(LocationOverrideTest, TypedCoordinatesPairWhatBothFieldsShow) {
    auto tool = open();
    tool->setOverride(true);
    tool->chooseStation(1);
    // Only the latitude is edited: the longitude is the station's, as the field shows it.
    tool->typeLatitude("40.7");
    // The typed 40.7 is paired with -73.9935, the longitude that station 1 put in the other field.
    EXPECT_EQ(override.reportedLocation(), (GeoPosition{40.7, -73.9935}));
    EXPECT_FALSE(override.station()) << "a typed place is no station";
    EXPECT_EQ(tool->selectedStation(), -1);
    // Out of range, rubbish, empty: the place stays, and the pin with it.
    for (const char* text : {"91", "abc", "", " 40", "1e400"}) {
        // 91 is above the highest latitude of 90, "1e400" overflows a double, and " 40" is refused
        // for its leading space alone.
        tool->typeLatitude(QString::fromLatin1(text));
        EXPECT_EQ(override.reportedLocation(), (GeoPosition{40.7, -73.9935})) << text;
        EXPECT_TRUE(tool->hasPin());
        EXPECT_DOUBLE_EQ(tool->pinLatitude(), 40.7);
    }
}

TEST_F(LocationOverrideTest, TurningOffKeepsThePlaceForNextTimeButNotTheStation) {
    auto tool = open();
    tool->setOverride(true);
    tool->chooseStation(0);
    // Switching off takes the place out of force and forgets the station, but the coordinates stay
    // stored.
    tool->setOverride(false);
    EXPECT_FALSE(override.reportedLocation()) << "the device's own position again";
    EXPECT_FALSE(override.station());
    EXPECT_FALSE(tool->hasPin());
    tool->setOverride(true);
    // The coordinates of station 0 come back without a new choice, while the highlight does not.
    EXPECT_EQ(override.reportedLocation(), (GeoPosition{37.8044, -122.2712}));
    EXPECT_EQ(tool->selectedStation(), -1);
    EXPECT_FALSE(override.station());
}

TEST_F(LocationOverrideTest, TheProductionConfigurationAllowsNoOverride) {
    // The override is switched on and filled before production is set, as when the configuration
    // changes between two visits to the screen.
    override.setEnabled(true);
    override.setStation(kStations[0]);
    production = true;
    auto tool = open();
    EXPECT_FALSE(tool->switchVisible());
    EXPECT_EQ(tool->label(), "Location override not available for prod config");
    EXPECT_FALSE(override.station()) << "cleared as the screen loads";
    // Every input is tried, even switching off, and each must leave the store empty and the
    // location service alone.
    tool->typeLatitude("10");
    tool->typeLongitude("10");
    tool->chooseStation(1);
    tool->setOverride(false);
    EXPECT_EQ(replacements, 0);
    EXPECT_FALSE(override.storedLocation());
    EXPECT_FALSE(override.station());
}

TEST(DebugLocationOverride, UnreadableStoredValuesReadAsNone) {
    FileUserDefaults defaults;
    DebugLocationOverride override(defaults);
    EXPECT_FALSE(override.enabled());
    // The coordinates are usable, but one missing member is enough to reject the whole station.
    defaults.setJson(
        DebugLocationOverride::kStationKey,
        nlohmann::json{{"call_sign", "KOST"}, {"latitude", 1}, {"longitude", 2}, {"zip_code", "1"}});
    EXPECT_FALSE(override.station()) << "no city";
    // The latitude is a string and is not converted to a number, so the pair is dropped as a
    // whole.
    defaults.setJson(DebugLocationOverride::kLocationKey,
                     nlohmann::json{{"latitude", "40"}, {"longitude", 1}});
    EXPECT_FALSE(override.storedLocation());
}

/// A device whose position the test moves.
class FakeDevice : public LocationSource {
public:
    bool servicesEnabled() const override { return true; }
    LocationAuthorization authorization() const override {
        return LocationAuthorization::authorizedWhenInUse;
    }
    void requestWhenInUseAuthorization() override {}
    void setListener(Listener* l) override { listener = l; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void reverseGeocode(GeoPosition, QObject*, std::function<void(std::optional<Placemark>)> done) override {
        // Answers at once with no placemark; no test here depends on geocoding by the device.
        done(std::nullopt);
    }
    // Public so that the test can speak as the device. Once wrapped, the listener set here is the
    // one the wrapper installs, not the test's own.
    Listener* listener = nullptr;
};

// Keeps each reported position in order of arrival, duplicates included.
struct Heard : LocationSource::Listener {
    void locationUpdated(GeoPosition position) override { positions.push_back(position); }
    void locationFailed(bool, std::string) override {}
    void authorizationChanged(LocationAuthorization) override {}
    std::vector<GeoPosition> positions;
};

TEST(OverriddenLocationSource, ReportsTheStoredPlaceWhileInForce) {
    FileUserDefaults defaults;
    DebugLocationOverride override(defaults);
    auto device = std::make_unique<FakeDevice>();
    // Taken before the move below empties `device`. It stays usable while `source` lives, which
    // then owns the fake.
    FakeDevice* real = device.get();
    OverriddenLocationSource source(std::move(device), override);
    Heard heard;
    source.setListener(&heard);
    source.startUpdates();
    real->listener->locationUpdated({1, 1});
    override.setEnabled(true);
    override.setStoredLocation(GeoPosition{40, -74});
    override.setInForce(true);               // the stored place at once
    real->listener->locationUpdated({1, 2}); // and in place of the device's
    override.setInForce(false);              // the device's last own position again
    // The stored place appears twice: once when put in force and once in place of {1, 2}. That
    // hidden position was remembered, so it is what comes back at the end.
    EXPECT_EQ(heard.positions, (std::vector<GeoPosition>{{1, 1}, {40, -74}, {40, -74}, {1, 2}}));
}

} // namespace
} // namespace ostrel
