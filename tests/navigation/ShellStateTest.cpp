// The launch splash, the no-connection notice and the confirmation banner.

#include "net/ConnectionService.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "screens/navigation/ConnectionBanner.h"
#include "screens/navigation/NavigationContainer.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/MessageBanner.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// A change on the device reaches the banner through the monitor and the service within the
// setConnection call, so the test runs no event loop in between.
TEST(ConnectionBannerTest, ShowsExactlyWhileUnreachableWithOneRecheckTimer) {
    Device device;
    device.setConnection(ReachabilityStatus::reachableViaWiFi);
    auto monitor = device.makeConnectionMonitor();
    // The service is handed a plain pointer, so the monitor is declared first and outlives it.
    ConnectionService service(monitor.get());
    service.startService();
    ManualClock clock;
    ConnectionBanner banner(service, clock);
    banner.startObserving();
    EXPECT_FALSE(banner.shown());

    device.setConnection(ReachabilityStatus::notReachable);
    EXPECT_TRUE(banner.shown());
    // Further updates while offline must keep to the one pending timer; otherwise each would start
    // a chain of re-checks of its own.
    banner.update();
    banner.update();
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advance(ConnectionBanner::kRecheckMsec);
    EXPECT_EQ(clock.pendingTimers(), 1); // still offline: checked again in three seconds

    device.setConnection(ReachabilityStatus::unknown);
    EXPECT_FALSE(banner.shown()); // unknown counts as reachable
    EXPECT_EQ(clock.pendingTimers(), 0);

    device.setConnection(ReachabilityStatus::notReachable);
    // The re-check armed by the line above is still due. When it fires, it must not arm another.
    service.stopService();
    clock.advance(ConnectionBanner::kRecheckMsec);
    EXPECT_EQ(clock.pendingTimers(), 0); // a service that stopped listening ends the re-checks
}

// The first tap uses up the completion and the second finds nothing left to run. A banner
// presented without a completion is hidden by the tap itself.
TEST(MessageBannerTest, CompletionRunsOnceInPlaceOfTheFadeOut) {
    MessageBanner banner{nullptr};
    int runs = 0;
    banner.present(BannerMessage::FeedbackSent, [&runs] { ++runs; });
    EXPECT_TRUE(banner.shown());
    EXPECT_EQ(banner.textKey(), "MessageView-Title-Label-FeedbackSent");
    banner.tapped();
    banner.tapped();
    EXPECT_EQ(runs, 1);
    banner.dismiss();

    banner.present(BannerMessage::Linked);
    EXPECT_EQ(banner.iconName(), "SignedInIcon");
    banner.tapped();
    EXPECT_FALSE(banner.shown());
    // Names are matched with their case; one that does not match gives an empty optional.
    EXPECT_EQ(bannerMessageFromName("Unlinked"), BannerMessage::Unlinked);
    EXPECT_FALSE(bannerMessageFromName("unlinked"));
}

struct LaunchFixture : ::testing::Test {
    ScreenRegistry registry;
    ModalStack modals{nullptr};
    NavigationContainer container{registry, modals};
    std::optional<QString> queued;
    int serviced = 0;
    int postSplash = 0;
    void SetUp() override {
        // The hooks in order: whether a link is queued, the servicing of it, and the work after
        // the splash.
        container.setLaunchHooks({[this] { return queued.has_value(); },
                                  [this] {
                                      ++serviced;
                                      queued.reset();
                                  },
                                  [this] { ++postSplash; }});
    }
};

TEST_F(LaunchFixture, ReadyOnlyAfterTheSplashAndHomeWithTheLaunchAnimationWithoutALink) {
    // The spy counts only what is emitted after it is attached, so it comes before the splash
    // ends.
    QSignalSpy animation(&container, &NavigationContainer::initialLaunchAnimationRequested);
    EXPECT_FALSE(container.isReadyToNavigateToRoutes());
    container.splashPresented();
    EXPECT_TRUE(container.splashVisible());
    EXPECT_FALSE(container.isReadyToNavigateToRoutes());
    container.splashScreenCompleted();
    // The repeated completion must change nothing: the post-splash hook and the animation signal
    // are each expected once. No link was queued, so the servicing hook stays at 0.
    container.splashScreenCompleted();
    EXPECT_TRUE(container.isReadyToNavigateToRoutes());
    EXPECT_FALSE(container.splashVisible());
    EXPECT_EQ(postSplash, 1);
    EXPECT_EQ(serviced, 0);
    EXPECT_EQ(animation.count(), 1);
}

} // namespace
