/*
 * Checks how GeolocationManager answers its waiting callers when a fix arrives, when permission is
 * decided, when a cycle times out and when location services are off. The fake source supplies
 * fixes and decisions, and the manual clock moves only when a test advances it. Answers that
 * depend on the event loop are waited for; the others are checked straight after the call that
 * should cause them.
 */
#include "FakeDevice.h"

#include "nimbrel/Geolocation.h"
#include "nimbrel/NimbrelEvents.h"

#include "platform/Clock.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::testing::FakeLocation;
using ostrel::testing::waitUntil;

namespace {
struct Geo : ::testing::Test {
    FakeLocation source;
    ManualClock clock;
    NimbrelEventBus events;
    // Declared last because it is built from the three members above, and so it is also destroyed
    // before them.
    GeolocationManager manager{source, clock, events};
};
} // namespace

TEST_F(Geo, OneFixAnswersPositionCallersFirstThenZipCallersWithOneGeocoding) {
    source.fix = GeoPosition{37.77, -122.42};
    source.placemark = LocationSource::Placemark{"94110", "US"};
    std::vector<std::string> order;
    manager.locationWithCompletionHandler([&](auto p) { order.push_back(p ? "pos1" : "none"); });
    manager.locationZipWithCompletionHandler(
        [&](auto, auto zip) { order.push_back("zip:" + zip.value_or("-")); });
    manager.locationWithCompletionHandler([&](auto p) { order.push_back(p ? "pos2" : "none"); });
    ASSERT_TRUE(waitUntil([&] { return order.size() == 3; }));
    // The zip caller registered second but is answered last: its answer needs the geocoding, while
    // both position callers need only the fix.
    EXPECT_EQ(order, (std::vector<std::string>{"pos1", "pos2", "zip:94110"}));
    EXPECT_EQ(source.geocodes, 1);
}

TEST_F(Geo, AFixOutsideTheUnitedStatesHasNoZip) {
    source.fix = GeoPosition{45.5, -73.6};
    source.placemark = LocationSource::Placemark{"H2X", "CA"};
    // The outer optional says whether the handler has run, the inner one whether it was given a
    // zip, so "answered without a zip" differs from "not answered yet".
    std::optional<std::optional<std::string>> zip;
    manager.locationZipWithCompletionHandler([&](auto p, auto z) {
        EXPECT_TRUE(p);
        zip = z;
    });
    ASSERT_TRUE(waitUntil([&] { return zip.has_value(); }));
    EXPECT_FALSE(*zip);
}

TEST_F(Geo, UndecidedPermissionIsAnsweredByTheUsersDecision) {
    source.status = LocationAuthorization::notDetermined;
    source.fix = GeoPosition{41.88, -87.63};
    int started = 0;
    std::optional<bool> gotFix;
    manager.startLocationProcessWithCompletionHandler([&] { ++started; });
    manager.locationWithCompletionHandler([&](auto p) { gotFix = p.has_value(); });
    ASSERT_TRUE(waitUntil([&] { return source.permissionPrompts > 0; }));
    // A fix is available from the source, yet nobody is answered while the permission question is
    // still open.
    EXPECT_FALSE(gotFix);
    source.decide(LocationAuthorization::authorizedWhenInUse);
    ASSERT_TRUE(waitUntil([&] { return gotFix.has_value(); }));
    EXPECT_TRUE(*gotFix);
    EXPECT_EQ(started, 1);
}

TEST_F(Geo, DenialAnswersEveryoneWithNothingAndSaysSo) {
    source.status = LocationAuthorization::notDetermined;
    QObject receiver;
    int deniedNotes = 0;
    events.subscribe(kLocationDeniedNotification, &receiver, [&](const NimbrelEvent&) { ++deniedNotes; });
    int started = 0;
    std::optional<bool> gotFix;
    manager.startLocationProcessWithCompletionHandler([&] { ++started; });
    manager.locationWithCompletionHandler([&](auto p) { gotFix = p.has_value(); });
    ASSERT_TRUE(waitUntil([&] { return source.permissionPrompts > 0; }));
    source.decide(LocationAuthorization::denied);
    // No waiting here: the callers are answered inside decide. The start handler runs on a denial
    // as well, since it reports that the question is settled, not that access was given.
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(gotFix);
    EXPECT_FALSE(*gotFix);
    EXPECT_EQ(deniedNotes, 1);
}

TEST_F(Geo, ACycleWithoutAFixEndsAtItsTimeOutAndServicesOffAnswerAtOnce) {
    std::optional<bool> gotFix;
    manager.locationWithCompletionHandler([&](auto p) { gotFix = p.has_value(); });
    // Makes sure the cycle has begun before the clock moves; with no fix set, only the time-out
    // can end it.
    ASSERT_TRUE(waitUntil([&] { return source.starts == 1; }));
    clock.advance(GeolocationManager::kCycleTimeoutMsec);
    // Checked without running the event loop, as advancing the clock fires the time-out itself.
    ASSERT_TRUE(gotFix);
    EXPECT_FALSE(*gotFix);

    source.enabled = false;
    bool answered = false;
    // True only if the handler ran and got neither a position nor a zip.
    manager.locationZipWithCompletionHandler([&](auto p, auto z) { answered = !p && !z; });
    EXPECT_TRUE(answered) << "answered on the calling thread, before returning";
}
