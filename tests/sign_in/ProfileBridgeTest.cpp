/*
 * Checks the page that offers a profile sign-in, first through its controller alone and then
 * through its drawn buttons. The fixture collects the answers the controller gives its opener,
 * while the fake tracker collects the events it records, so each tap can be followed on both
 * paths.
 */
#include "DrawnPage.h"
#include "ProfileBridgeController.h"
#include "TrackerFixture.h"
#include "ui/style/DeviceProfile.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

struct ProfileBridge : testing::TrackerFixture {
    std::vector<ProfileBridgeController::Answer> answers;

    // The answer callback writes into this fixture, so the controller must not outlive it.
    std::unique_ptr<ProfileBridgeController> bridge(ProfileBridgeController::Referral referral) {
        auto made = std::make_unique<ProfileBridgeController>(
            std::move(referral), [this](ProfileBridgeController::Answer a) { answers.push_back(a); });
        made->setEvents(&tracker.profile());
        return made;
    }
    // Keeps the button events and passes over the page view, which has no "Nav Option". Each
    // becomes option and show in one string, such as "Skip/Harbour Lights", so one comparison
    // covers text, show and order.
    std::vector<QString> navOptions() const {
        std::vector<QString> out;
        for (const auto& e : mixpanel->events)
            if (e.properties.contains("Nav Option"))
                out.push_back(e.properties.value("Nav Option").toString() + "/" +
                              e.properties.value("Show").toString());
        return out;
    }
};

TEST_F(ProfileBridge, RecordsThePageOnceAndEveryAnswerWithTheFlowsShow) {
    auto fromPlayer = bridge({QStringLiteral("Harbour Lights"), 2, std::nullopt});
    fromPlayer->appear();
    // A second appearance must not record a second page view; the count below stays at 1.
    fromPlayer->appear();
    ASSERT_EQ(mixpanel->events.size(), 1u);
    EXPECT_TRUE(mixpanel->events[0].event.endsWith("Ostrel Profile Bridge"));
    EXPECT_EQ(mixpanel->events[0].properties.value("Show").toString(), "Harbour Lights");

    // Skip and both close buttons reach the same answer; only the recorded option differs.
    fromPlayer->yes();
    fromPlayer->skip();
    fromPlayer->close();
    using A = ProfileBridgeController::Answer;
    EXPECT_EQ(answers, (std::vector<A>{A::signIn, A::skip, A::skip}));
    EXPECT_EQ(navOptions(),
              (std::vector<QString>{"Yes/Harbour Lights", "Skip/Harbour Lights", "Close/Harbour Lights"}));

    // Opened from settings there is no show, and without an opener a tap is only recorded.
    mixpanel->events.clear();
    ProfileBridgeController fromSettings({}, nullptr);
    fromSettings.setEvents(&tracker.profile());
    fromSettings.appear();
    fromSettings.skip();
    // The events were cleared above, so the first one is the page view of this controller.
    EXPECT_EQ(mixpanel->events[0].properties.value("Show").toString(), "Not Set");
    EXPECT_EQ(navOptions(), std::vector<QString>{"Skip/Not Set"});
}

TEST_F(ProfileBridge, ThePageDrawsAndItsButtonsAnswer) {
    // One controller serves both drawings, so the two taps on the yes button add up to two signIn
    // answers.
    auto controller = bridge({});
    for (const auto& [kind, size] :
         {std::pair{DeviceKind::phone, QSize(844, 390)}, std::pair{DeviceKind::tablet, QSize(1366, 1024)}}) {
        testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/SignIn/ProfileBridge.qml")),
                                 controller.get(), size, kind);
        // Stops here when the QML did not load, because the item would be null and the lookups
        // below would go through it.
        ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
        QQuickItem* item = drawn.item();
        // A phone held sideways shows the skip button beside the offer, a tablet below it.
        const bool phone = kind == DeviceKind::phone;
        EXPECT_EQ(item->findChild<QQuickItem*>("profileBridgeSideSkip")->isVisible(), phone);
        EXPECT_EQ(item->findChild<QQuickItem*>("profileBridgeSkip")->isVisible(), !phone);
        EXPECT_TRUE(drawn.save(QStringLiteral("profile-bridge-") + (phone ? "phone" : "tablet")));
        // Emits the button's signal by name, so the page's own handler is tested without working
        // out a tap position.
        QMetaObject::invokeMethod(item->findChild<QObject*>("profileBridgeYes"), "clicked");
    }
    using A = ProfileBridgeController::Answer;
    EXPECT_EQ(answers, (std::vector<A>{A::signIn, A::signIn}));
}

} // namespace
} // namespace ostrel
