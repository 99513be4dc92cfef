/*
 * Checks the platform's small services against a device, an opener and a folder made in each test.
 * A Device hands out a connection monitor that follows it, so setting the device's connection
 * drives what the monitor reports. Reports may come after the call that caused them, which is why
 * the tests wait for the first one before going on. The last test alone asks for the system's own
 * monitor, and skips itself where there is none.
 */
#include "platform/Device.h"
#include "platform/ConnectionMonitor.h"
#include "platform/DataFolder.h"
#include "platform/UrlOpener.h"

#include "support/Wait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(Device, ChosenByNameWithItsScreenAndPosition) {
    EXPECT_EQ(deviceIdiomFromName("phone"), DeviceIdiom::phone);
    EXPECT_EQ(deviceIdiomFromName("tablet"), DeviceIdiom::tablet);
    // An unknown name gives no value rather than a default idiom, and case counts.
    EXPECT_FALSE(deviceIdiomFromName("Tablet"));
    EXPECT_FALSE(deviceIdiomFromName(""));
    Device phone(DeviceIdiom::phone), tablet(DeviceIdiom::tablet);
    EXPECT_LT(phone.defaultWindowSize().width(), phone.defaultWindowSize().height());
    EXPECT_GT(tablet.defaultWindowSize().width(), tablet.defaultWindowSize().height());
    EXPECT_NE(phone.model(), tablet.model());

    EXPECT_EQ(geoPositionFromText("40.5, -74.25"), (GeoPosition{40.5, -74.25}));
    // nan needs care of its own: each ordered comparison with it is false, so a check for "below
    // -90 or above 90" would let it through.
    for (const char* bad : {"", "40.5", "91,0", "0,181", "a,b", "1,2,3", "nan,0"})
        EXPECT_FALSE(geoPositionFromText(bad)) << bad;
    int changes = 0;
    QObject::connect(&phone, &Device::splitScreenChanged, [&] { ++changes; });
    phone.setSplitScreen(true);
    // Setting the value it already has must not signal, so two calls make one change.
    phone.setSplitScreen(true);
    EXPECT_EQ(changes, 1);
}

TEST(ConnectionMonitor, ReportsEveryStatusWhileRunningAndFollowsTheDevice) {
    Device device;
    auto monitor = device.makeConnectionMonitor();
    std::vector<ReachabilityStatus> reports;
    QObject::connect(monitor.get(), &ConnectionMonitor::statusReported,
                     [&](ReachabilityStatus s) { reports.push_back(s); });
    device.setConnection(ReachabilityStatus::notReachable); // not running: stored, not reported
    EXPECT_EQ(monitor->status(), ReachabilityStatus::notReachable);
    EXPECT_TRUE(reports.empty());
    monitor->start();
    // A second start must add no report of its own: notReachable stands once in the list below.
    monitor->start();
    // Without this wait the stored notReachable could be replaced by the next status before it was
    // ever reported.
    ASSERT_TRUE(ostrel::testing::waitUntil([&] { return !reports.empty(); }));
    device.setConnection(ReachabilityStatus::reachableViaMobile);
    // Unlike the split screen, a repeated status is reported again, hence mobile twice in the
    // list.
    device.setConnection(ReachabilityStatus::reachableViaMobile);
    monitor->stop();
    // Set after stop, so WiFi must be missing from the reports.
    device.setConnection(ReachabilityStatus::reachableViaWiFi);
    EXPECT_EQ(reports, (std::vector<ReachabilityStatus>{ReachabilityStatus::notReachable,
                                                        ReachabilityStatus::reachableViaMobile,
                                                        ReachabilityStatus::reachableViaMobile}));
}

TEST(UrlOpener, HandsOnlyWebAddressesToTheSystem) {
    RecordingUrlOpener opener;
    for (const char* ok : {"https://help.example/faq", "http://example.test/a?b=1"})
        EXPECT_TRUE(opener.open(QUrl(ok)).ok()) << ok;
    for (const char* refused : {"file:///etc/passwd", "example.test/page", "javascript:alert(1)",
                                "ostreltve://show/x", "https://", "", "mailto:a@b.c"}) {
        auto r = opener.open(QUrl(refused));
        ASSERT_FALSE(r.ok()) << refused;
        EXPECT_EQ(r.error().code(), ErrorCode::unsupportedURLScheme);
    }
    EXPECT_EQ(opener.opened().size(), 2u);
    auto masked = opener.open(QUrl("ftp://h/p?token=abc"));
    // The error may describe the address, but the token's value must not travel with it into
    // details.
    EXPECT_EQ(masked.error().details().find("abc"), std::string::npos);
}

TEST(DataFolder, EverythingUnderTheRootOwnerOnly) {
    QTemporaryDir dir;
    DataFolder folder(dir.filePath("data"));
    for (const QString& path :
         {folder.logs(), folder.crashReports(), folder.keychain(), folder.cache(), folder.temporary()}) {
        EXPECT_TRUE(path.startsWith(folder.root() + "/")) << path.toStdString();
        // Comes before the permission check, which says something only about a folder that exists.
        EXPECT_TRUE(DataFolder::ensure(path));
        EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    }
    EXPECT_TRUE(folder.settingsFile().startsWith(folder.root()));
}

TEST(ConnectionMonitor, SystemMonitorReportsOnceStartedWhereTheSystemHasOne) {
    auto monitor = makeSystemConnectionMonitor();
    if (!monitor)
        GTEST_SKIP() << "no network information backend here";
    std::optional<ReachabilityStatus> reported;
    QObject::connect(monitor.get(), &ConnectionMonitor::statusReported,
                     [&](ReachabilityStatus s) { reported = s; });
    monitor->start();
    ASSERT_TRUE(ostrel::testing::waitUntil([&] { return reported.has_value(); }));
    EXPECT_EQ(*reported, monitor->status());
}
