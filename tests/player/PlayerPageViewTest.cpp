// The player page under the keyboard and the look of its controls.
#include "../ui/QmlFixture.h"

#include "nimbrel/Nimbrel.h"
#include "platform/Clock.h"
#include "screens/player/ControlRack.h"
#include "screens/player/PlayerController.h"
#include "screens/player/WatchProgress.h"
#include "support/UnservedVideos.h"
#include "ui/modal/ModalStack.h"
#include "ui/style/DeviceProfile.h"

#include <QImage>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <utility>

Q_IMPORT_QML_PLUGIN(Ostrel_PlayerPlugin)

namespace ostrel {
namespace {

class OneVideo final : public testing::UnservedVideos {
public:
    void getVideoByGuid(const std::string&, Completion<VideoWithIncludes> done) override {
        VideoDTO video;
        video.guid = "OST12-101-A1";
        video.title = "Harbour Lights";
        video.type = "Full Episode";
        video.entitlement = "free";
        done(VideoWithIncludes{video, {}, {}});
    }
};

class NoWatches final : public WatchRecorder {
public:
    void record(const WatchReport&, std::function<void()> done) override { done(); }
    std::optional<double> resumePosition(const std::string&) const override { return std::nullopt; }
};

class NoReports final : public PlaybackReporter {
public:
    void videoStarted(const QString&, const QString&, double, bool) override {}
    void videoEnded(const QString&, double, double) override {}
    void playbackError(const QString&, const QString&, const QString&) override {}
};

class NoNowPlaying final : public NowPlayingCentre {
public:
    void setNowPlaying(const NowPlayingInfo&) override {}
    void clear() override {}
};

/// A phone's player page over an on-demand video, presented as the front modal.
struct PlayerPageViewTest : testing::QmlFixture {
    Nimbrel nim{NimbrelDependencies{}};
    ManualClock clock;
    OneVideo videos;
    NoWatches watches;
    NoReports reporter;
    NoNowPlaying nowPlaying;
    std::vector<PlayerExitStatus> exits;
    std::unique_ptr<PlayerController> player;
    int modalId = 0;
    QQuickItem* page = nullptr;

    ~PlayerPageViewTest() override {
        // The page goes before the controller it binds to.
        delete std::exchange(root, nullptr);
        window.reset();
    }

    int schedulesOpened = 0;

    void showPage(bool live = false, QSize size = QSize(390, 844)) {
        PlayerServices services;
        services.nimbrel = &nim;
        services.clock = &clock;
        services.videos = &videos;
        services.watches = &watches;
        services.reporter = &reporter;
        services.nowPlaying = &nowPlaying;
        services.modals = &ui().modals();
        services.playbackAllowed = [] { return true; };
        services.closed = [this](PlayerExitStatus s) { exits.push_back(s); };
        services.openSchedule = [this] { ++schedulesOpened; };
        player = std::make_unique<PlayerController>(std::move(services));
        if (live)
            player->configureForLive(QStringLiteral("Homepage"));
        else
            player->configureForVOD("OST12-101-A1", 0, QStringLiteral("Homepage"));
        // The container presents the page; the stack holds its place while the page is drawn here.
        modalId = ui().modals().present(QUrl(QStringLiteral("qrc:/test/Placeholder.qml")));
        // As the modal host draws it: in a loader of its own, a focus scope that asks for no focus.
        show(R"(
            import QtQuick
            Item {
                property QtObject controller
                property int modalId
                Loader { id: loader; anchors.fill: parent }
                function load() {
                    loader.setSource("qrc:/Ostrel/Player/PlayerPage.qml", {controller: controller, modalId: modalId})
                }
            }
        )",
             size);
        ASSERT_TRUE(root);
        root->setProperty("controller", QVariant::fromValue(player.get()));
        root->setProperty("modalId", modalId);
        QMetaObject::invokeMethod(root, "load");
        window->requestActivate();
        processEvents();
        page = find("playerPage");
        ASSERT_TRUE(page);
        // The library has no configuration here and says so: that alert is answered.
        while (ui().modals().depth() > 1)
            ui().modals().dismissTop();
        processEvents();
    }
    QQuickItem* focused() const { return window->activeFocusItem(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), key, modifiers);
        processEvents();
    }
};

TEST_F(PlayerPageViewTest, TheKeysWalkThePressAndLeaveThePlayer) {
    showPage();
    ASSERT_EQ(focused(), page) << "the front page takes the keys";
    player->rack()->update(false, false, false);
    processEvents();

    // Tab brings the hidden controls up and lands on the first of them, with its ring.
    press(Qt::Key_Tab);
    EXPECT_TRUE(player->rack()->isVisible());
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused()->objectName(), QStringLiteral("closeButton"));
    EXPECT_TRUE(focused()->property("visualFocus").toBool());
    press(Qt::Key_Right);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("playPauseButton"));
    press(Qt::Key_Left);
    EXPECT_EQ(focused()->objectName(), QStringLiteral("closeButton"));

    // Enter presses the focused control: full screen, which Escape leaves before it closes.
    QQuickItem* fullscreen = find("fullscreenButton");
    ASSERT_TRUE(fullscreen);
    fullscreen->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    EXPECT_TRUE(player->rack()->isFullscreen());
    press(Qt::Key_Escape);
    EXPECT_FALSE(player->rack()->isFullscreen());
    EXPECT_TRUE(exits.empty());

    // An alert over the player takes the keys; once it is answered they come back.
    ui().modals().showAlert({QString(), QStringLiteral("Over the player"), {{QStringLiteral("OK")}}});
    processEvents();
    press(Qt::Key_Escape);
    EXPECT_TRUE(exits.empty()) << "Escape under an alert is not the player's";
    ui().modals().dismissTop();
    processEvents();
    press(Qt::Key_Escape);
    ASSERT_EQ(exits.size(), 1u);
}

TEST_F(PlayerPageViewTest, TheDetailsDimWithTheControls) {
    showPage();
    QQuickItem* details = find("videoDetails");
    ASSERT_TRUE(details);
    EXPECT_DOUBLE_EQ(details->opacity(), 1.0);
    player->rack()->update(false, false, false);
    processEvents();
    EXPECT_NEAR(details->opacity(), 0.15, 0.001);
    player->rack()->update(true, false, false);
    processEvents();
    EXPECT_DOUBLE_EQ(details->opacity(), 1.0);
}

// The live player's schedule button opens the schedule on a tablet, upright and on its side, as on
// a phone.
TEST_F(PlayerPageViewTest, TheScheduleButtonOpensTheScheduleOnEveryDevice) {
    struct Case {
        const char* name;
        DeviceKind device;
        QSize size;
    };
    const Case cases[] = {{"phone", DeviceKind::phone, {390, 844}},
                          {"tablet upright", DeviceKind::tablet, {834, 1194}},
                          {"tablet on its side", DeviceKind::tablet, {1194, 834}}};
    for (const Case& c : cases) {
        ui().device().setKind(c.device);
        delete std::exchange(root, nullptr);
        schedulesOpened = 0;
        showPage(true, c.size);
        QQuickItem* button = find("playerScheduleButton");
        ASSERT_TRUE(button) << c.name;
        if (!player->rack()->isVisible())
            player->tapPicture();
        processEvents();
        ASSERT_TRUE(button->isVisible()) << c.name;
        const QPoint centre =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre);
        processEvents();
        EXPECT_EQ(schedulesOpened, 1) << c.name;
        ui().modals().dismissAll();
    }
}

using ControlLookTest = testing::QmlFixture;

// The captions button over the picture says whether captions are on: selected, its image takes the
// brand's accent rather than the white of the title colour every button gives its icon.
TEST_F(ControlLookTest, ASelectedControlsImageKeepsItsAccent) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Rectangle {
            color: "black"
            OstrelButton { objectName: "off"; x: 0; colorKey: ""; iconName: "CCIconSmall" }
            OstrelButton { objectName: "on"; x: 100; colorKey: ""; iconName: "CCIconSmallSelected"; checked: true }
        }
    )");
    const QImage frame = window->grabWindow();
    ASSERT_FALSE(frame.isNull());
    const double scale = frame.width() / double(window->width());
    const auto colouredPixels = [&](const char* name) {
        QQuickItem* button = find(name);
        const QRectF area = button ? button->mapRectToScene(button->boundingRect()) : QRectF();
        int coloured = 0;
        for (int y = int(area.top() * scale); y < int(area.bottom() * scale); ++y)
            for (int x = int(area.left() * scale); x < int(area.right() * scale); ++x) {
                const QColor c = frame.pixelColor(x, y);
                coloured +=
                    std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
            }
        return coloured;
    };
    EXPECT_EQ(colouredPixels("off"), 0) << "off, the glyph is white";
    EXPECT_GT(colouredPixels("on"), 20) << "on, the glyph takes the accent";
}

} // namespace
} // namespace ostrel
