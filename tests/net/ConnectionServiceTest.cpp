#include "net/ConnectionService.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

class FakeMonitor : public ReachabilityMonitor {
public:
    ReachabilityStatus current = ReachabilityStatus::reachableViaWiFi;
    int starts = 0, stops = 0;
    ReachabilityStatus status() const override { return current; }
    void start() override { ++starts; }
    void stop() override { ++stops; }
    void change(ReachabilityStatus s) {
        current = s;
        report(s);
    }
};

struct Recorder {
    std::vector<std::string> events;
    void attach(ConnectionService& service) {
        QObject::connect(&service, &ConnectionService::reachableDidChange, [this, &service] {
            events.push_back("reachable:" + std::string(service.currentNetworkType() ? "up" : "down"));
        });
        QObject::connect(&service, &ConnectionService::typeDidChange, [this] { events.push_back("type"); });
    }
};

TEST(ConnectionService, AnnouncesReportsAfterStoringTheType) {
    auto monitor = std::make_unique<FakeMonitor>();
    FakeMonitor* fake = monitor.get();
    ConnectionService service(std::move(monitor));
    EXPECT_EQ(service.currentNetworkType(), NetworkType::wifi);
    Recorder recorder;
    recorder.attach(service);

    fake->change(ReachabilityStatus::reachableViaWiFi);   // same link: one announcement
    fake->change(ReachabilityStatus::notReachable);       // lost: both, type already absent
    fake->change(ReachabilityStatus::unknown);            // unknown is not reachable
    fake->change(ReachabilityStatus::reachableViaMobile); // back on mobile
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"reachable:up", "reachable:down", "type",
                                                         "reachable:down", "reachable:up", "type"}));
    EXPECT_EQ(service.currentNetworkType(), NetworkType::mobile);
    EXPECT_EQ(service.reachabilityStatus(), ReachabilityStatus::reachableViaMobile);
}

TEST(ConnectionService, StartsAndStopsOnce) {
    auto monitor = std::make_unique<FakeMonitor>();
    FakeMonitor* fake = monitor.get();
    ConnectionService service(std::move(monitor));
    service.stopService();
    EXPECT_EQ(fake->stops, 0);
    service.startService();
    service.startService();
    EXPECT_EQ(fake->starts, 1);
    EXPECT_TRUE(service.isListening());
    service.stopService();
    EXPECT_EQ(fake->stops, 1);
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
