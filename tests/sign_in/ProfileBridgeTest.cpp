#include "ProfileBridgeController.h"
#include "TrackerFixture.h"
#include "ui/style/DeviceProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

struct ProfileBridge : testing::TrackerFixture {
    std::vector<ProfileBridgeController::Answer> answers;

    void SetUp() override {
        TrackerFixture::SetUp();
        analytics::AnalyticsTracker::setShared(&tracker);
    }
    void TearDown() override { analytics::AnalyticsTracker::setShared(nullptr); }
    std::unique_ptr<ProfileBridgeController> bridge(ProfileBridgeController::Referral referral) {
        return std::make_unique<ProfileBridgeController>(
            std::move(referral), [this](ProfileBridgeController::Answer a) { answers.push_back(a); });
    }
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
    fromSettings.appear();
    fromSettings.skip();
    EXPECT_EQ(mixpanel->events[0].properties.value("Show").toString(), "Not Set");
    EXPECT_EQ(navOptions(), std::vector<QString>{"Skip/Not Set"});
}

TEST_F(ProfileBridge, ThePageDrawsAndItsButtonsAnswer) {
    auto controller = bridge({});
    for (const auto& [kind, size] :
         {std::pair{DeviceKind::phone, QSize(844, 390)}, std::pair{DeviceKind::tablet, QSize(1366, 1024)}}) {
        DeviceProfile::instance().setKind(kind);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Ostrel/SignIn/ProfileBridge.qml")));
        QQuickWindow window;
        window.resize(size);
        std::unique_ptr<QObject> page(
            component.createWithInitialProperties({{"controller", QVariant::fromValue(controller.get())}}));
        ASSERT_TRUE(page) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(page.get());
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(size));
        window.show();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        // A phone held sideways shows the skip button beside the offer, a tablet below it.
        const bool phone = kind == DeviceKind::phone;
        EXPECT_EQ(item->findChild<QQuickItem*>("profileBridgeSideSkip")->isVisible(), phone);
        EXPECT_EQ(item->findChild<QQuickItem*>("profileBridgeSkip")->isVisible(), !phone);
        const QString dir = qEnvironmentVariable("OSTREL_BINARY_DIR") + QStringLiteral("/../screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(
            window.grabWindow().save(dir + "/profile-bridge-" + (phone ? "phone" : "tablet") + ".png"));
        QMetaObject::invokeMethod(item->findChild<QObject*>("profileBridgeYes"), "clicked");
    }
    DeviceProfile::instance().setKind(DeviceKind::phone);
    using A = ProfileBridgeController::Answer;
    EXPECT_EQ(answers, (std::vector<A>{A::signIn, A::signIn}));
}

} // namespace
} // namespace ostrel
