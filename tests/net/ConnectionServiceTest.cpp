#include "net/ConnectionService.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

/// Records what observers see when each event is raised.
class Observer : public QObject {
public:
    std::vector<std::string> events;
    void attach(ConnectionService& service) {
        service.reachableDidChange.addHandler(this, [&service](Observer& self,
                                                               std::optional<NetworkType> carried) {
            EXPECT_EQ(carried, service.currentNetworkType());
            self.events.push_back(std::string("reachable:") + (service.currentNetworkType() ? "up" : "down"));
        });
        service.typeDidChange.addHandler(
            this, [](Observer& self, std::optional<NetworkType>) { self.events.push_back("type"); });
    }
};

TEST(ConnectionService, AnnouncesReportsAfterStoringTheType) {
    ManualConnectionMonitor monitor(ReachabilityStatus::reachableViaWiFi);
    ConnectionService service(&monitor);
    EXPECT_EQ(service.currentNetworkType(), NetworkType::wifi);
    Observer observer;
    observer.attach(service);
    service.startService();

    monitor.setStatus(ReachabilityStatus::reachableViaWiFi);   // same link: one announcement
    monitor.setStatus(ReachabilityStatus::notReachable);       // lost: both, type already absent
    monitor.setStatus(ReachabilityStatus::unknown);            // unknown is not reachable
    monitor.setStatus(ReachabilityStatus::reachableViaMobile); // back on mobile
    EXPECT_EQ(observer.events, (std::vector<std::string>{"reachable:up", "reachable:down", "type",
                                                         "reachable:down", "reachable:up", "type"}));
    EXPECT_EQ(service.currentNetworkType(), NetworkType::mobile);
    EXPECT_EQ(service.reachabilityStatus(), ReachabilityStatus::reachableViaMobile);
}

TEST(ConnectionService, StartsAndStopsTheMonitorOnce) {
    ManualConnectionMonitor monitor;
    ConnectionService service(&monitor);
    service.stopService();
    EXPECT_FALSE(monitor.isRunning());
    service.startService();
    service.startService();
    EXPECT_TRUE(monitor.isRunning());
    EXPECT_TRUE(service.isListening());
    service.stopService();
    EXPECT_FALSE(monitor.isRunning());
    EXPECT_FALSE(service.isListening());
}

TEST(ConnectionService, RunsWithoutAMonitor) {
    ConnectionService service(nullptr);
    service.startService();
    EXPECT_TRUE(service.isListening());
    EXPECT_FALSE(service.currentNetworkType());
    EXPECT_FALSE(service.reachabilityStatus());
}

} // namespace
} // namespace ostrel
