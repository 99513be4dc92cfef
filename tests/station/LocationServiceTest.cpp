/*
 * Checks how a location service turns the device's authorisation status and two stored booleans
 * into a start result, permission requests and running updates, and how one device source is
 * shared between clients. The service tests build a Fixture, set the fake device's status and the
 * stored answers, call startService(), then drive the fake with answer() and move() and read its
 * counters back. The stored answers outlive stopService(), so a stop and a new start act on what
 * the earlier run left behind. The sharing test leaves the service out and puts recording
 * listeners on two clients directly.
 */
#include "station/LocationService.h"
#include "station/FakeLocationSource.h"
#include "station/SharedLocationSource.h"

#include "platform/UserDefaults.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using testing::FakeLocationSource;
using Auth = LocationAuthorization;
using Start = LocationService::StartResult;
// This key has three states: true, false and not stored. With the status not determined, an absent
// answer leads to a request, while a stored no leads to none.
constexpr const char* kInitial = LocationService::kInitialLocationPermissionPromptResponseKey;
constexpr const char* kSecond = LocationService::kSecondLocationPermissionPromptDisplayedKey;

// The service works on the fixture's own device and defaults, so a test can still change both
// before it calls startService(). They are declared before the service and are therefore destroyed
// after it.
struct Fixture {
    FakeLocationSource device;
    FileUserDefaults defaults;
    std::unique_ptr<LocationService> service;
    Fixture() { service = std::make_unique<LocationService>(device, defaults); }
};

// Each row gets a new fixture. Compare the rows for denied after yes: with the device's location
// on, the caller is told to prompt and no request is made; with it off, one request is made and
// the caller is not told to prompt.
TEST(LocationService, StartDecidesWhetherToAskFromTheStatusAndTheStoredAnswers) {
    struct Case {
        const char* name;
        Auth status;
        std::optional<bool> initial;
        bool second;
        bool deviceOn;
        Start result;
        // Requests made and a permission still being requested are checked apart: the row "reset
        // after yes" makes one request yet expects requestingPermission() to be false, while
        // "first launch" expects it to be true.
        int requests;
        bool requesting;
        bool updating;
    };
    const Case cases[] = {
        {"authorised", Auth::authorizedWhenInUse, std::nullopt, false, true,
         Start::doNotPromptUserForLocationAccess, 0, false, true},
        {"restricted", Auth::restricted, std::nullopt, false, true, Start::doNotPromptUserForLocationAccess,
         0, false, false},
        {"first launch", Auth::notDetermined, std::nullopt, false, true,
         Start::doNotPromptUserForLocationAccess, 1, true, false},
        {"reset after yes", Auth::notDetermined, true, false, true, Start::doNotPromptUserForLocationAccess,
         1, false, false},
        {"reset after no", Auth::notDetermined, false, false, true, Start::doNotPromptUserForLocationAccess,
         0, false, false},
        {"denied after yes", Auth::denied, true, false, true, Start::shouldPromptUserForLocationAccess, 0,
         false, false},
        {"denied after yes, prompted", Auth::denied, true, true, true,
         Start::doNotPromptUserForLocationAccess, 0, false, false},
        {"denied after yes, device off", Auth::denied, true, false, false,
         Start::doNotPromptUserForLocationAccess, 1, false, false},
        {"denied, never asked, device off", Auth::denied, std::nullopt, false, false,
         Start::doNotPromptUserForLocationAccess, 1, true, false},
        {"denied after no", Auth::denied, false, false, true, Start::doNotPromptUserForLocationAccess, 0,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.device.status = c.status;
        f.device.enabled = c.deviceOn;
        // Written only when the row has a value, so that "no answer yet" is tested as a missing
        // key and not as a stored no.
        if (c.initial)
            f.defaults.setBoolean(kInitial, *c.initial);
        if (c.second)
            f.defaults.setBoolean(kSecond, true);
        EXPECT_EQ(f.service->startService(), c.result);
        EXPECT_EQ(f.device.requests, c.requests);
        EXPECT_EQ(f.service->requestingPermission(), c.requesting);
        EXPECT_EQ(f.device.updating, c.updating);
        // A second start while running changes nothing.
        EXPECT_EQ(f.service->startService(), Start::doNotPromptUserForLocationAccess);
        EXPECT_EQ(f.device.requests, c.requests);
    }
}

TEST(LocationService, ReEnablingDeviceLocationIsAskedOnlyOnce) {
    Fixture f;
    f.device.status = Auth::denied;
    f.device.enabled = false;
    f.defaults.setBoolean(kInitial, true);
    f.service->startService();
    // The start stores this mark by itself; the caller has recorded nothing.
    EXPECT_EQ(f.defaults.boolean(kSecond), true);
    f.service->stopService();
    f.service->startService();
    // The counter runs over both starts, so 1 means that the second start made no request.
    EXPECT_EQ(f.device.requests, 1);
}

TEST(LocationService, ThePromptStopsOnceTheCallerRecordsIt) {
    Fixture f;
    f.device.status = Auth::denied;
    f.defaults.setBoolean(kInitial, true);
    EXPECT_EQ(f.service->startService(), Start::shouldPromptUserForLocationAccess);
    f.service->stopService();
    EXPECT_EQ(f.service->startService(), Start::shouldPromptUserForLocationAccess);
    f.service->setUserPromptedForLocationPermission();
    // Without this stop the next start would return doNotPrompt merely because the service is
    // running, and the recorded prompt would go untested.
    f.service->stopService();
    EXPECT_EQ(f.service->startService(), Start::doNotPromptUserForLocationAccess);
}

TEST(LocationService, TheAnswerToItsRequestIsStoredAndStartsUpdates) {
    for (Auth answer : {Auth::authorizedWhenInUse, Auth::denied}) {
        Fixture f;
        int notified = 0;
        QObject receiver;
        f.service->authorizationDidUpdate.addHandler(&receiver, [&](QObject&, const Auth&) { ++notified; });
        f.service->startService();
        f.device.answer(Auth::notDetermined); // a not-determined callback stores nothing
        EXPECT_FALSE(f.defaults.boolean(kInitial));
        EXPECT_TRUE(f.service->requestingPermission());
        f.device.answer(answer);
        const bool yes = answer == Auth::authorizedWhenInUse;
        // A refusal is stored as false, which later starts treat differently from a missing
        // answer.
        EXPECT_EQ(f.defaults.boolean(kInitial), yes);
        EXPECT_FALSE(f.service->requestingPermission());
        EXPECT_EQ(f.device.updating, yes);
        // One notification for each of the two answers, the not-determined one included; the start
        // itself adds none.
        EXPECT_EQ(notified, 2);
    }
}

TEST(LocationService, WithdrawnAuthorisationStopsUpdatesButKeepsTheLastLocation) {
    Fixture f;
    f.device.status = Auth::authorizedWhenInUse;
    std::vector<GeoPosition> seen;
    QObject receiver;
    f.service->locationDidUpdate.addHandler(&receiver,
                                            [&](QObject&, const GeoPosition& p) { seen.push_back(p); });
    f.service->startService();
    f.device.move({37.8, -122.27});
    EXPECT_TRUE(f.service->isGeneratingLocationUpdates());
    f.device.answer(Auth::denied);
    EXPECT_FALSE(f.device.updating);
    // Running and generating updates are separate states. The service stays started while updates
    // are off, which is why the new authorisation below resumes them without another
    // startService().
    EXPECT_TRUE(f.service->serviceRunning());
    EXPECT_FALSE(f.service->isGeneratingLocationUpdates());
    EXPECT_TRUE(f.service->location().has_value());
    f.device.answer(Auth::authorizedAlways);
    EXPECT_TRUE(f.device.updating);
    // Only the move was reported: neither the withdrawal nor the resumed updates sent the kept
    // location again.
    EXPECT_EQ(seen.size(), 1u);
}

TEST(SharedLocationSource, EachClientGetsItsOwnUpdatesAndTheDeviceRunsWhileAnyWantsThem) {
    FakeLocationSource device;
    device.status = Auth::authorizedWhenInUse;
    SharedLocationSource shared(device);
    auto library = shared.makeClient();
    // The argument is the distance in metres this client wants between positions. The other client
    // sets none and receives all three moves.
    auto app = shared.makeClient(5000);
    struct Recorder : LocationSource::Listener {
        std::vector<GeoPosition> positions;
        int authorisations = 0;
        void locationUpdated(GeoPosition p) override { positions.push_back(p); }
        void locationFailed(bool, std::string) override {}
        void authorizationChanged(LocationAuthorization) override { ++authorisations; }
    } libraryListener, appListener;
    library->setListener(&libraryListener);
    app->setListener(&appListener);
    library->startUpdates();
    app->startUpdates();
    EXPECT_TRUE(device.updating);
    device.move({37.80, -122.27});
    device.move({37.81, -122.27}); // about 1.1 km: filtered for the app
    device.move({37.90, -122.27}); // about 11 km
    EXPECT_EQ(libraryListener.positions.size(), 3u);
    EXPECT_EQ(appListener.positions.size(), 2u);
    library->stopUpdates();
    EXPECT_TRUE(device.updating);
    // A client that starts while the device runs for another hears the current position at once.
    library->startUpdates();
    EXPECT_EQ(libraryListener.positions.size(), 3u) << "not from inside its own call";
    // The current position is handed over through the event loop, so the fourth entry appears only
    // once events have run.
    QCoreApplication::processEvents();
    ASSERT_EQ(libraryListener.positions.size(), 4u);
    EXPECT_DOUBLE_EQ(libraryListener.positions.back().latitude, 37.90);
    library->stopUpdates();
    app->stopUpdates();
    EXPECT_FALSE(device.updating);
    device.answer(Auth::denied);
    // Both clients hear of the change although both have stopped their updates.
    EXPECT_EQ(libraryListener.authorisations, 1);
    EXPECT_EQ(appListener.authorisations, 1);
}

} // namespace
} // namespace ostrel
