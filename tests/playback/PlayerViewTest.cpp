// The player module on a real window: the picture goes through the GL sink into the QML item, the
// library's events arrive on its bus in order, and captions and the rating are drawn over it.
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelError.h"
#include "nimbrel/NimbrelEvents.h"
#include "nimbrel/playback/EnginePlayerModule.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "nimbrel/playback/PlaybackService.h"
#include "nimbrel/playback/PlayerContainerViewManager.h"
#include "platform/Clock.h"
#include "playback/MediaSandbox.h"

#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <cstdlib>

Q_IMPORT_QML_PLUGIN(Ostrel_PlaybackPlugin)

namespace ostrel {
namespace {

using testing::MediaSandbox;
using testing::waitUntil;

class PlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = MediaSandbox::shared();
        ASSERT_NE(sandbox, nullptr);
        prepareVideoOutput(); // before the first window
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setSource(
            QUrl(QStringLiteral("data:text/plain,import QtQuick; Rectangle { color: \"black\" }")));
        view->resize(640, 360);
        view->show();
        ASSERT_TRUE(waitUntil([&] { return view->isExposed() && view->isSceneGraphInitialized(); }, 5000));
        for (const char* type : {"ZREventTypeContentLoad", "ZREventTypePlaybackStatus",
                                 "ZREventTypePlaybackProgressObserver", "ZREventTypeAdObserver"}) {
            bus.subscribe(type, &receiver, [this](const NimbrelEvent& e) {
                seen.push_back(e.name.substr(11) + " " + std::to_string(e.subtype.value_or(99)));
                if (e.info && e.info->error)
                    error = e.info->error;
                if (e.info && e.info->extra.contains("clickThroughURL"))
                    clickThrough = e.info->extra["clickThroughURL"].get<std::string>();
            });
        }
        service = std::make_unique<PlaybackService>(bus, network, clock);
    }
    bool saw(const std::string& line) const {
        return std::find(seen.begin(), seen.end(), line) != seen.end();
    }
    NimbrelLoadRequest request(const std::string& asset) {
        NimbrelLoadRequest r;
        r.assetId = asset;
        r.channelId = "ostrel";
        r.specificConfig = {{"mediaBaseURL", sandbox->origin().toStdString() + "/media"}};
        r.closedCaptionDisplayEnabled = true;
        r.assetRating = "TV-14"; // an episode is rated by its own catalogue entry
        return r;
    }

    MediaSandbox* sandbox = nullptr;
    NimbrelEventBus bus;
    QObject receiver;
    QNetworkAccessManager network;
    SystemClock clock;
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<PlaybackService> service;
    std::vector<std::string> seen;
    std::optional<NimbrelError> error;
    std::string clickThrough;
};

TEST_F(PlayerViewTest, DrawsTheDecodedPictureWithCaptionsAndRatingIntoTheContainer) {
    auto player = service->playerFactory()("AnvatoPlayer", "VODBasePlayer", Json::object());
    ASSERT_NE(player, nullptr);
    player->setPlayerView(view->rootObject());
    player->load(request("drawn-episode"));
    ASSERT_TRUE(waitUntil([&] { return saw("PlaybackProgressObserver 1"); }, 15000))
        << ::testing::PrintToString(seen);
    ASSERT_TRUE(waitUntil([&] { return service->engine().framesShown() > 50; }, 10000));
    EXPECT_EQ(player->status(), ZRPlaybackStatus::Playing);
    auto at = [&](const std::string& line) {
        return std::find(seen.begin(), seen.end(), line) - seen.begin();
    };
    EXPECT_LT(at("ContentLoad 1"), at("ContentLoad 2"));
    EXPECT_LT(at("ContentLoad 2"), at("PlaybackProgressObserver 1"));
    EXPECT_TRUE(saw("AdObserver 3"));                        // the break positions
    EXPECT_TRUE(saw("AdObserver 1") && saw("AdObserver 2")); // the pre-roll and its ad
    EXPECT_NE(clickThrough.find("/media/ads/ad0/visit"), std::string::npos);

    // The picture is the test pattern, not an empty frame.
    const QImage frame = view->grabWindow();
    ASSERT_FALSE(frame.isNull());
    if (qEnvironmentVariableIsSet("OSTREL_TEST_SHOTS"))
        frame.save(qEnvironmentVariable("OSTREL_TEST_SHOTS") + QStringLiteral("/player-view.png"));
    QSet<QRgb> colours;
    for (int x = 0; x < frame.width(); x += 16)
        for (int y = 0; y < frame.height(); y += 16)
            colours.insert(frame.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    // Its bars in their colours and order, left to right, as the colours converted for the screen
    // (by the processor, where a software rasteriser draws) give them. Most of each bar's middle
    // column is its colour; the pattern's moving band and squares cross the rest.
    const QRgb bars[] = {qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(255, 255, 0),
                         qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255)};
    const int barWidth = frame.width() / 6;
    for (int i = 0; i < 6; ++i) {
        const int x = barWidth * i + barWidth / 2;
        int matching = 0, sampled = 0;
        for (int y = frame.height() / 4; y < frame.height() * 3 / 4; y += 4, ++sampled) {
            const QRgb seen = frame.pixel(x, y);
            matching += std::abs(qRed(seen) - qRed(bars[i])) < 40 &&
                        std::abs(qGreen(seen) - qGreen(bars[i])) < 40 &&
                        std::abs(qBlue(seen) - qBlue(bars[i])) < 40;
        }
        EXPECT_GT(matching * 2, sampled) << "bar " << i << " at x " << x;
    }

    auto* rating = view->rootObject()->findChild<QQuickItem*>(QStringLiteral("rating"));
    ASSERT_NE(rating, nullptr);
    EXPECT_TRUE(rating->isVisible());
    // A mark in the picture's corner: from an upright phone's picture to a tablet's on its side it
    // stays legible and smaller than a button, where a share of the whole height made it 60 pixels
    // tall on the tablet, over the stream's own corner.
    for (const QSize size : {QSize(390, 219), QSize(844, 390), QSize(1194, 834)}) {
        view->resize(size);
        ASSERT_TRUE(waitUntil([&] { return view->rootObject()->size() == QSizeF(size); }));
        EXPECT_GE(rating->height(), 16) << size.width() << "x" << size.height();
        EXPECT_LE(rating->height(), 36) << size.width() << "x" << size.height();
        EXPECT_LE(rating->width(), 96) << size.width() << "x" << size.height();
        // Clear of the picture's upper left, where the stream writes its clock.
        EXPECT_GT(rating->mapToScene(QPointF(0, 0)).x(), size.width() / 2)
            << size.width() << "x" << size.height();
    }
    view->resize(640, 360);
    ASSERT_TRUE(waitUntil([&] { return !service->engine().caption().isEmpty(); }, 12000));

    player->pause();
    ASSERT_TRUE(waitUntil([&] { return saw("PlaybackStatus 3"); }, 5000));
    player->stopAndClose();
    EXPECT_TRUE(saw("ContentLoad 3"));
    EXPECT_EQ(view->rootObject()->findChild<QQuickItem*>(QStringLiteral("video")), nullptr);
}

TEST_F(PlayerViewTest, AnEntitledAssetWithoutItsTokenEndsInTheLibrarysFailureEvent) {
    auto player = service->playerFactory()("NativePlayer", "VODNativePlayer", Json::object());
    player->setPlayerView(view->rootObject());
    NimbrelLoadRequest r = request("locked-episode");
    r.mediaToken = MediaSandbox::token("vod/another-episode");
    player->load(r);
    ASSERT_TRUE(waitUntil([&] { return error.has_value(); }, 15000)) << ::testing::PrintToString(seen);
    EXPECT_TRUE(saw("ContentLoad 4"));
    EXPECT_EQ(error->errorCode, "S--102");
}

TEST_F(PlayerViewTest, AViewOpenedAndClosedWithinOneFrameOutlivesNothingItQueued) {
    auto player = service->playerFactory()("AnvatoPlayer", "VODBasePlayer", Json::object());
    QQuickItem* container = view->rootObject();
    for (int round = 0; round < 150; ++round) {
        // The video item queues work for the next frame as it enters the window; the view goes first.
        player->setPlayerView(container);
        player->setPlayerView(nullptr);
        QSignalSpy drawn(view.get(), &QQuickWindow::frameSwapped);
        view->update();
        ASSERT_TRUE(drawn.wait(3000)) << "round " << round;
    }
    // Each item goes once the frame that ran its work is done.
    EXPECT_TRUE(
        waitUntil([&] { return view->findChildren<QQuickItem*>(QStringLiteral("video")).isEmpty(); }));

    // A view that stays plays into its own item.
    player->setPlayerView(container);
    player->load(request("drawn-episode"));
    EXPECT_TRUE(waitUntil([&] { return service->engine().framesShown() > 10; }, 15000));
    player->stopAndClose();
}

TEST_F(PlayerViewTest, TheSharedContainerFillsThePlaceItIsLentAndLeavesWithIt) {
    Nimbrel nimbrel{NimbrelDependencies{}};
    nimbrel.setVideoPlayer(service->playerFactory()("AnvatoPlayer", "VODBasePlayer", Json::object()));
    PlayerContainerViewManager manager(nimbrel);
    QQuickItem first;
    first.setParentItem(view->rootObject());
    first.setSize({320, 180});
    QQuickItem second;
    second.setParentItem(view->rootObject());
    second.setSize({640, 360});
    QQuickItem* container = manager.containerView();
    auto picture = [&] { return container->findChild<QQuickItem*>(QStringLiteral("video")); };

    manager.assignContainerView(&first);
    EXPECT_TRUE(manager.viewWasAssignedToNimbrel());
    EXPECT_EQ(container->parentItem(), &first);
    EXPECT_EQ(container->size(), QSizeF(320, 180));
    EXPECT_NE(picture(), nullptr) << "a view made in code draws with its place's engine";
    first.setWidth(400);
    EXPECT_EQ(container->width(), 400);

    manager.assignContainerViewAsNeeded(&second);
    EXPECT_EQ(container->parentItem(), &first) << "the library holds the view already";

    manager.assignContainerView(&second);
    EXPECT_EQ(container->parentItem(), &second);
    EXPECT_EQ(container->size(), QSizeF(640, 360));
    first.setWidth(100);
    EXPECT_EQ(container->width(), 640) << "the place it left no longer sizes it";

    manager.takeBack(&first);
    EXPECT_EQ(container->parentItem(), &second) << "a screen takes back only its own place";
    manager.takeBack(&second);
    EXPECT_EQ(container->parentItem(), nullptr);
    EXPECT_FALSE(manager.viewWasAssignedToNimbrel());
    EXPECT_TRUE(waitUntil([&] { return picture() == nullptr; })) << "the library dropped its picture";
}

TEST_F(PlayerViewTest, OnlyTheTwoPlayerClassesAreMade) {
    auto factory = service->playerFactory();
    EXPECT_NE(factory("AnvatoPlayer", "a", Json::object()), nullptr);
    EXPECT_NE(factory("NativePlayer", "b", Json::object()), nullptr);
    EXPECT_EQ(factory("FlashPlayer", "c", Json::object()), nullptr);
}

TEST(StreamAddress, FollowsTheLoadAndRefusesWhatIsNotAPlainId) {
    const Json config = {{"mediaBaseURL", "http://127.0.0.1:9/media/"}};
    struct Case {
        std::string asset, channel;
        std::optional<std::string> token;
        std::optional<std::string> url;
    };
    for (const Case& c : std::vector<Case>{
             {"ep-1", "ostrel", std::nullopt, "http://127.0.0.1:9/media/clips/ep-1/master.m3u8"},
             {"ep-1", "ostrel", "vod/ep-1~9~ab",
              "http://127.0.0.1:9/media/vod/ep-1/master.m3u8?token=vod%2Fep-1~9~ab"},
             {"#LIVE", "ostrel", "live/ostrel~9~ab",
              "http://127.0.0.1:9/media/live/ostrel/master.m3u8?token=live%2Fostrel~9~ab"},
             {"https://cdn.example/x.m3u8", "ostrel", std::nullopt, "https://cdn.example/x.m3u8"},
             {"../secret", "ostrel", std::nullopt, std::nullopt},
             {"ep 1", "ostrel", std::nullopt, std::nullopt},
             {"ep-1", "ost/rel", std::nullopt, std::nullopt},
             {"file:///etc/passwd", "ostrel", std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(c.asset);
        NimbrelLoadRequest r;
        r.assetId = c.asset;
        r.channelId = c.channel;
        r.mediaToken = c.token;
        const auto url = EnginePlayerModule::streamUrl(r, config);
        EXPECT_EQ(url ? std::optional<std::string>(url->toString(QUrl::FullyEncoded).toStdString())
                      : std::nullopt,
                  c.url);
    }
}

TEST(PlaybackFailureCode, FilesEachFailureUnderWhatTheViewerIsTold) {
    // The library turns the player's code into a category and its analytics code; a stream that is
    // missing or broken must not tell the viewer that their TV provider said no.
    struct Case {
        PlaybackFailure failure;
        const char* category;
        const char* omniture;
    };
    const Case cases[] = {
        {PlaybackFailure::refused, "ANV_VIDEO_LOAD_FAIL_TYPE_ADOBEPASS_AUTHZ", "F1"},
        {PlaybackFailure::network, "ANV_VIDEO_LOAD_FAIL_TYPE_NETWORK_FAILURE", "F9"},
        {PlaybackFailure::stalled, "ANV_VIDEO_LOAD_FAIL_TYPE_NETWORK_FAILURE", "F9"},
        {PlaybackFailure::notFound, "ANV_VIDEO_LOAD_FAIL_TYPE_DEVELOPER", "F8"},
        {PlaybackFailure::unsupportedAddress, "ANV_VIDEO_LOAD_FAIL_TYPE_DEVELOPER", "F8"},
        {PlaybackFailure::undecodable, "ANV_VIDEO_LOAD_FAIL_TYPE_DEVELOPER", "F8"},
    };
    for (const Case& c : cases) {
        const NimbrelError e =
            NimbrelError::playerFailure(playbackFailureCode(c.failure), {}, {}, {}, {}, {}, {}, false);
        EXPECT_EQ(e.sourceErrorCode, c.category) << playbackFailureCode(c.failure);
        EXPECT_EQ(e.omnitureCode, c.omniture) << playbackFailureCode(c.failure);
    }
}

} // namespace
} // namespace ostrel
