// The player module on a real window: the decoder's pictures go into the video item, which draws
// them in their colours and shape, the library's events arrive on its bus in order, and captions
// and the rating are drawn over it.
#include "nimbrel/Nimbrel.h"
#include "nimbrel/NimbrelError.h"
#include "nimbrel/NimbrelEvents.h"
#include "nimbrel/playback/EnginePlayerModule.h"
#include "nimbrel/playback/PictureItem.h"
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
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <thread>

// A QML plugin linked into the program registers itself only if something refers to it. Without
// this macro the linker can leave the plugin out, and QML that imports its module then fails to
// load.
Q_IMPORT_QML_PLUGIN(Ostrel_PlaybackPlugin)

namespace ostrel {
namespace {

using testing::MediaSandbox;
using testing::waitUntil;

/// A window of `size` that shows black wherever nothing is drawn over it, once it draws.
std::unique_ptr<QQuickView> blackWindow(QSize size) {
    auto view = std::make_unique<QQuickView>();
    // Modules built into the program's resources are found only if the engine also searches
    // `qrc:/`.
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    // The root rectangle follows the window's size, which the resizing steps of the first player
    // test wait on.
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl(QStringLiteral("data:text/plain,import QtQuick; Rectangle { color: \"black\" }")));
    view->resize(size);
    view->show();
    // Tests grab pictures and count drawn frames, so the window has to be exposed and its scene
    // graph ready first. After five seconds without both the caller gets null, which each
    // fixture's SetUp turns into a failure.
    if (!waitUntil([&] { return view->isExposed() && view->isSceneGraphInitialized(); }, 5000))
        return nullptr;
    return view;
}

// Plays through a real PlaybackService into the window and keeps what the bus delivers as short
// text lines, so a test can ask what arrived and in which order. The service is declared after the
// bus, the network and the clock it is built from, so it is destroyed before them.
class PlayerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = MediaSandbox::shared();
        ASSERT_NE(sandbox, nullptr);
        prepareVideoOutput(); // before the first window
        view = blackWindow({640, 360});
        ASSERT_NE(view, nullptr);
        // Subscribing comes before the service is made, so not even its earliest event can be
        // missed.
        for (const char* type : {"ZREventTypeContentLoad", "ZREventTypePlaybackStatus",
                                 "ZREventTypePlaybackProgressObserver", "ZREventTypeAdObserver"}) {
            bus.subscribe(type, &receiver, [this](const NimbrelEvent& e) {
                // "ZREventType" is 11 characters long, so ZREventTypeContentLoad with subtype 1 is
                // kept as "ContentLoad 1". An event without a subtype gets 99 in its place.
                seen.push_back(e.name.substr(11) + " " + std::to_string(e.subtype.value_or(99)));
                // The latest error wins, and an event that carries none leaves the earlier one
                // standing.
                if (e.info && e.info->error)
                    error = e.info->error;
                if (e.info && e.info->extra.contains("clickThroughURL"))
                    clickThrough = e.info->extra["clickThroughURL"].get<std::string>();
            });
        }
        service = std::make_unique<PlaybackService>(bus, network, clock);
    }
    // Searches the whole history, which is not cleared during a test, so an event that came before
    // the question still counts. The line has to match exactly, number included.
    bool saw(const std::string& line) const {
        return std::find(seen.begin(), seen.end(), line) != seen.end();
    }
    NimbrelLoadRequest request(const std::string& asset) {
        NimbrelLoadRequest r;
        r.assetId = asset;
        r.channelId = "ostrel";
        // The streams come from the local sandbox. Its origin is read at run time and not written
        // into the test.
        r.specificConfig = {{"mediaBaseURL", sandbox->origin().toStdString() + "/media"}};
        // The first test later waits for a caption to appear, so captions have to be on from the
        // load.
        r.closedCaptionDisplayEnabled = true;
        r.assetRating = "TV-14"; // an episode is rated by its own catalogue entry
        return r;
    }

    // Shared and not owned: the fixture never deletes it.
    MediaSandbox* sandbox = nullptr;
    NimbrelEventBus bus;
    // Handed to the bus with each subscription as the object the callback belongs to.
    QObject receiver;
    QNetworkAccessManager network;
    SystemClock clock;
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<PlaybackService> service;
    std::vector<std::string> seen;
    // Empty until an event brings an error, which is what the failure test waits for.
    std::optional<NimbrelError> error;
    std::string clickThrough;
};

// Follows one episode from load to close: events first, then the grabbed picture, the rating at
// several window sizes, a caption, and finally pause and stop. The order matters, since the later
// steps need a stream that is still playing.
TEST_F(PlayerViewTest, DrawsTheDecodedPictureWithCaptionsAndRatingIntoTheContainer) {
    auto player = service->playerFactory()("AnvatoPlayer", "VODBasePlayer", Json::object());
    ASSERT_NE(player, nullptr);
    player->setPlayerView(view->rootObject());
    player->load(request("drawn-episode"));
    // On a timeout the failure prints the events that did arrive, which shows how far the load
    // came.
    ASSERT_TRUE(waitUntil([&] { return saw("PlaybackProgressObserver 1"); }, 15000))
        << ::testing::PrintToString(seen);
    // Progress alone does not prove that pictures are reaching the item, so the grab below waits
    // until more than fifty have been shown.
    ASSERT_TRUE(waitUntil([&] { return service->engine().framesShown() > 50; }, 10000));
    EXPECT_EQ(player->status(), ZRPlaybackStatus::Playing);
    // Gives the position of a line's first arrival, or the length of the list if it never came. A
    // missing "ContentLoad 2" would therefore pass the first comparison but fail the second,
    // because the progress event is known to be in the list.
    auto at = [&](const std::string& line) {
        return std::find(seen.begin(), seen.end(), line) - seen.begin();
    };
    EXPECT_LT(at("ContentLoad 1"), at("ContentLoad 2"));
    EXPECT_LT(at("ContentLoad 2"), at("PlaybackProgressObserver 1"));
    EXPECT_TRUE(saw("AdObserver 3"));                        // the break positions
    EXPECT_TRUE(saw("AdObserver 1") && saw("AdObserver 2")); // the pre-roll and its ad
    // Only the path is compared, so the sandbox's origin does not matter.
    EXPECT_NE(clickThrough.find("/media/ads/ad0/visit"), std::string::npos);

    // The picture is the test pattern, not an empty frame.
    const QImage frame = view->grabWindow();
    // A grab that fails gives a null image, and the samples below would mean nothing.
    ASSERT_FALSE(frame.isNull());
    // With the variable set to a directory, the grabbed frame is also saved there to be looked at.
    if (qEnvironmentVariableIsSet("OSTREL_TEST_SHOTS"))
        frame.save(qEnvironmentVariable("OSTREL_TEST_SHOTS") + QStringLiteral("/player-view.png"));
    // Samples every sixteenth pixel both ways, 40 by 23 points in a 640 by 360 grab. An empty
    // window would give a single colour, and the six bars with black only seven, so more than
    // eight needs the rest of the pattern too.
    QSet<QRgb> colours;
    for (int x = 0; x < frame.width(); x += 16)
        for (int y = 0; y < frame.height(); y += 16)
            colours.insert(frame.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    // Its bars in their colours and order, left to right, as the stream's colours converted where
    // they are drawn give them. Most of each bar's middle column is its colour; the pattern's
    // moving band and squares cross the rest.
    const QRgb bars[] = {qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(255, 255, 0),
                         qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255)};
    // At 640 pixels wide a bar is 106 pixels, and the columns sampled are 53, 159, 265, 371, 477
    // and 583.
    const int barWidth = frame.width() / 6;
    for (int i = 0; i < 6; ++i) {
        const int x = barWidth * i + barWidth / 2;
        int matching = 0, sampled = 0;
        // Only the middle half of the height is read, which keeps away from the top and bottom
        // edges. In a frame 360 high that is y from 90 to 266 in steps of 4, or 45 samples.
        for (int y = frame.height() / 4; y < frame.height() * 3 / 4; y += 4, ++sampled) {
            const QRgb seen = frame.pixel(x, y);
            // A sample counts as one if red, green and blue are each less than 40 away from the
            // bar's colour, which leaves room for lossy video coding.
            matching += std::abs(qRed(seen) - qRed(bars[i])) < 40 &&
                        std::abs(qGreen(seen) - qGreen(bars[i])) < 40 &&
                        std::abs(qBlue(seen) - qBlue(bars[i])) < 40;
        }
        // More than half must match: of 45 samples 23 are enough and 22 are not.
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
        // The new size reaches the root item through the event loop, so measuring the rating
        // straight after the resize could still see the old layout.
        ASSERT_TRUE(waitUntil([&] { return view->rootObject()->size() == QSizeF(size); }));
        EXPECT_GE(rating->height(), 16) << size.width() << "x" << size.height();
        EXPECT_LE(rating->height(), 36) << size.width() << "x" << size.height();
        EXPECT_LE(rating->width(), 96) << size.width() << "x" << size.height();
        // Clear of the picture's upper left, where the stream writes its clock.
        EXPECT_GT(rating->mapToScene(QPointF(0, 0)).x(), size.width() / 2)
            << size.width() << "x" << size.height();
    }
    // Back to the starting size, so the caption is awaited in the window the test began with.
    view->resize(640, 360);
    // Captions come with the stream's own timing, so the wait has to be long enough for playback
    // to reach one.
    ASSERT_TRUE(waitUntil([&] { return !service->engine().caption().isEmpty(); }, 12000));

    player->pause();
    // The pause is reported as an event, and the test stops the player only once that has arrived.
    ASSERT_TRUE(waitUntil([&] { return saw("PlaybackStatus 3"); }, 5000));
    player->stopAndClose();
    // Checked without a wait: the closing event has to be on the bus, and the video item gone from
    // the container, by the time stopAndClose returns.
    EXPECT_TRUE(saw("ContentLoad 3"));
    EXPECT_EQ(view->rootObject()->findChild<QQuickItem*>(QStringLiteral("video")), nullptr);
}

// The request does carry a token, but one made out for another episode. The refusal has to come
// back as an event with the library's own error code, not merely as a picture that never appears.
TEST_F(PlayerViewTest, AnEntitledAssetWithoutItsTokenEndsInTheLibrarysFailureEvent) {
    auto player = service->playerFactory()("NativePlayer", "VODNativePlayer", Json::object());
    player->setPlayerView(view->rootObject());
    NimbrelLoadRequest r = request("locked-episode");
    // The token names vod/another-episode while the load asks for locked-episode, so the two
    // cannot match.
    r.mediaToken = MediaSandbox::token("vod/another-episode");
    player->load(r);
    // The error is dereferenced below, so the test must stop here if none arrives.
    ASSERT_TRUE(waitUntil([&] { return error.has_value(); }, 15000)) << ::testing::PrintToString(seen);
    EXPECT_TRUE(saw("ContentLoad 4"));
    EXPECT_EQ(error->errorCode, "S--102");
}

// Attaches and detaches the view over and over with one frame drawn in between, so anything an
// item left queued for the render step gets its chance to run after the item has gone. A normal
// playback at the end shows that the player still works.
TEST_F(PlayerViewTest, AViewOpenedAndClosedWithinOneFrameOutlivesNothingItQueued) {
    auto player = service->playerFactory()("AnvatoPlayer", "VODBasePlayer", Json::object());
    QQuickItem* container = view->rootObject();
    // A clash between a removed item and the drawing depends on timing, so one round would prove
    // little.
    for (int round = 0; round < 150; ++round) {
        // The view goes before the window has drawn a frame with its picture item.
        player->setPlayerView(container);
        player->setPlayerView(nullptr);
        // The spy exists before the frame is asked for, otherwise a quick swap could be missed and
        // the wait would run out.
        QSignalSpy drawn(view.get(), &QQuickWindow::frameSwapped);
        // Asks for a frame even though the window's content may not have changed, so that a swap
        // does follow.
        view->update();
        ASSERT_TRUE(drawn.wait(3000)) << "round " << round;
    }
    // None of the items outlives its view.
    EXPECT_TRUE(
        waitUntil([&] { return view->findChildren<QQuickItem*>(QStringLiteral("video")).isEmpty(); }));

    // A view that stays plays into its own item.
    player->setPlayerView(container);
    player->load(request("drawn-episode"));
    // More than ten frames shown after all those rounds means the last item really receives
    // pictures.
    EXPECT_TRUE(waitUntil([&] { return service->engine().framesShown() > 10; }, 15000));
    player->stopAndClose();
}

// Lends the one container to two places in turn. At each step it checks the parent, the size and
// whether the manager still counts the view as assigned.
TEST_F(PlayerViewTest, TheSharedContainerFillsThePlaceItIsLentAndLeavesWithIt) {
    Nimbrel nimbrel{NimbrelDependencies{}};
    nimbrel.setVideoPlayer(service->playerFactory()("AnvatoPlayer", "VODBasePlayer", Json::object()));
    PlayerContainerViewManager manager(nimbrel);
    // The places live on the stack and are only given a visual parent. That puts them in the
    // window without making the root item their owner.
    QQuickItem first;
    first.setParentItem(view->rootObject());
    first.setSize({320, 180});
    QQuickItem second;
    second.setParentItem(view->rootObject());
    second.setSize({640, 360});
    // Fetched once and used to the end: assigning moves this same item from place to place.
    QQuickItem* container = manager.containerView();
    // Looks the item up afresh on each call, because the picture is made and dropped while the
    // test runs.
    auto picture = [&] { return container->findChild<QQuickItem*>(QStringLiteral("video")); };

    manager.assignContainerView(&first);
    EXPECT_TRUE(manager.viewWasAssignedToNimbrel());
    EXPECT_EQ(container->parentItem(), &first);
    EXPECT_EQ(container->size(), QSizeF(320, 180));
    EXPECT_NE(picture(), nullptr) << "a view made in code draws with its place's engine";
    // The size is not just copied at assignment: widening the place from 320 to 400 widens the
    // container with it.
    first.setWidth(400);
    EXPECT_EQ(container->width(), 400);

    // Unlike assignContainerView, this call changes nothing while the view is assigned, so the
    // container stays in the first place.
    manager.assignContainerViewAsNeeded(&second);
    EXPECT_EQ(container->parentItem(), &first) << "the library holds the view already";

    manager.assignContainerView(&second);
    EXPECT_EQ(container->parentItem(), &second);
    EXPECT_EQ(container->size(), QSizeF(640, 360));
    // Changes the place that was left behind. If the container were still tied to it, the width
    // would fall to 100.
    first.setWidth(100);
    EXPECT_EQ(container->width(), 640) << "the place it left no longer sizes it";

    // The first screen may close after the second has borrowed the container, so its call must not
    // pull the view away from the new holder.
    manager.takeBack(&first);
    EXPECT_EQ(container->parentItem(), &second) << "a screen takes back only its own place";
    manager.takeBack(&second);
    EXPECT_EQ(container->parentItem(), nullptr);
    EXPECT_FALSE(manager.viewWasAssignedToNimbrel());
    EXPECT_TRUE(waitUntil([&] { return picture() == nullptr; })) << "the library dropped its picture";
}

// The factory chooses by the class name in its first argument and answers an unknown one with
// null, so callers have to check the result.
TEST_F(PlayerViewTest, OnlyTheTwoPlayerClassesAreMade) {
    auto factory = service->playerFactory();
    EXPECT_NE(factory("AnvatoPlayer", "a", Json::object()), nullptr);
    EXPECT_NE(factory("NativePlayer", "b", Json::object()), nullptr);
    EXPECT_EQ(factory("FlashPlayer", "c", Json::object()), nullptr);
}

/// A picture of vertical bars, each one colour given as (Y, Cb, Cr), or (R, G, B) for RGBA, in the
/// layout a decoder leaves in memory, its rows padded past the picture's width. Counts the frames
/// alive.
std::shared_ptr<const VideoFrame> barsPicture(VideoFrame::Layout layout, VideoFrame::Matrix matrix,
                                              bool fullRange, const std::vector<std::array<uint8_t, 3>>& bars,
                                              QSize size, std::shared_ptr<std::atomic<int>> alive = {}) {
    // Makes each row longer in memory than the picture is wide. A renderer that took the width for
    // the stride would slant the bars.
    constexpr int kPadding = 24;
    auto frame = std::make_shared<VideoFrame>();
    frame->layout = layout;
    frame->matrix = matrix;
    frame->fullRange = fullRange;
    frame->size = size;
    // Colour planes have half the size, rounded up so that an odd last column or row keeps its
    // colour: 320 by 180 gives 160 by 90, and a width of 5 gives 3.
    const QSize chroma((size.width() + 1) / 2, (size.height() + 1) / 2);
    // NV12 keeps Cb and Cr side by side in one plane, so each position there holds two bytes.
    const int pairs = layout == VideoFrame::Layout::nv12 ? 2 : 1;
    // Owns the bytes the planes point into and counts itself out when destroyed, so the counter
    // follows the memory and not the frame object around it.
    struct Memory {
        std::vector<std::vector<uint8_t>> planes;
        std::shared_ptr<std::atomic<int>> alive;
        ~Memory() {
            if (alive)
                --*alive;
        }
    };
    auto memory = std::make_shared<Memory>();
    memory->alive = std::move(alive);
    // The parameter has just been moved from, so the count goes through the memory's own pointer,
    // which is null if the caller does not count.
    if (memory->alive)
        ++*memory->alive;
    for (int p = 0; p < frame->planeCount(); ++p) {
        const QSize planeSize = p == 0 ? size : chroma;
        const bool colours = layout == VideoFrame::Layout::rgba || layout == VideoFrame::Layout::rgb32;
        const int samples = colours ? 4 : p == 0 ? 1 : pairs;
        // For a 320 pixel wide I420 picture this gives 344 bytes a row for brightness and 184 for
        // each colour plane. The NV12 colour plane has 344 and RGBA 1304.
        const int stride = planeSize.width() * samples + kPadding;
        // Everything starts as 0x55 and the loops write only the picture's own samples, so a read
        // into the padding brings in a value that belongs to no bar.
        std::vector<uint8_t> bytes(static_cast<size_t>(stride * planeSize.height()), 0x55);
        for (int y = 0; y < planeSize.height(); ++y)
            for (int x = 0; x < planeSize.width(); ++x) {
                // Scales the position to a bar by the plane's own width. With four bars, column 80
                // of 320 begins the second bar, and so does column 40 of a 160 wide colour plane,
                // which keeps colour and brightness aligned.
                const auto& colour =
                    bars[static_cast<size_t>(x * static_cast<int>(bars.size()) / planeSize.width())];
                for (int s = 0; s < samples; ++s) {
                    // RGB32 lies in memory as blue, green, red and the unused byte.
                    const int from = layout == VideoFrame::Layout::rgb32 && s < 3 ? 2 - s : s;
                    // The last index picks the component. I420 planes 1 and 2 take Cb and Cr by
                    // plane number, NV12 takes them from its one colour plane by `s`, and RGB32
                    // reads blue first. The fourth byte of both RGB layouts is 255.
                    bytes[static_cast<size_t>(y * stride + x * samples + s)] =
                        colours && s == 3 ? 255
                                          : colour[static_cast<size_t>(colours || p == 0 ? from : p + s)];
                }
            }
        // The address is taken before the vector is moved. A move hands over the same buffer, so
        // the pointer stays good once the memory owns it.
        frame->planes[static_cast<size_t>(p)] = {bytes.data(), stride, planeSize};
        memory->planes.push_back(std::move(bytes));
    }
    // Ties the bytes to the frame: the plane pointers are valid only while somebody holds this
    // memory.
    frame->memory = memory;
    return frame;
}

// Puts a single PictureItem over the whole black window and judges it only by the pixels the
// window shows, without a player or a stream.
class PictureItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = blackWindow({400, 400});
        ASSERT_NE(view, nullptr);
        item = new PictureItem(view->rootObject());
        item->setSize({400, 400});
    }
    /// Whether the window shows `colour` at `at`, give or take what sampling and rounding move.
    bool shows(QPoint at, QRgb colour, int slack = 10) {
        // Each call grabs the window anew, so it can be polled inside waitUntil until the picture
        // has changed.
        const QRgb seen = view->grabWindow().pixel(at);
        // Kept so that a failing check can print the colour that was really there.
        last = seen;
        return std::abs(qRed(seen) - qRed(colour)) <= slack &&
               std::abs(qGreen(seen) - qGreen(colour)) <= slack &&
               std::abs(qBlue(seen) - qBlue(colour)) <= slack;
    }

    std::unique_ptr<QQuickView> view;
    // A plain pointer that the fixture does not delete. The test that deletes the item early sets
    // it back to null.
    PictureItem* item = nullptr;
    QRgb last = 0;
};

// Sends the same four colours through each layout, matrix and range and expects the same result on
// screen. A wrong matrix, a wrong range or swapped components would shift at least one bar.
TEST_F(PictureItemTest, DrawsEachLayoutInTheColoursItsMatrixAndRangeGiveLetterboxed) {
    struct Case {
        const char* name;
        VideoFrame::Layout layout;
        VideoFrame::Matrix matrix;
        bool fullRange;
        std::vector<std::array<uint8_t, 3>> bars; // red, green, blue, a grey
    };
    // One list serves all cases, because only the encoding of the colours differs between them.
    const QRgb expected[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(128, 128, 128)};
    // Limited-range brightness runs from 16 to 235, so grey 126 becomes (126 - 16) * 255 / 219 =
    // 128, while full range stores 128 as it is. For BT.709 red, 1.164 * (63 - 16) + 1.793 * (240
    // - 128) comes to about 255.
    const Case cases[] = {
        {"I420, BT.709, limited",
         VideoFrame::Layout::i420,
         VideoFrame::Matrix::bt709,
         false,
         {{63, 102, 240}, {173, 42, 26}, {32, 240, 118}, {126, 128, 128}}},
        {"NV12, BT.601, limited",
         VideoFrame::Layout::nv12,
         VideoFrame::Matrix::bt601,
         false,
         {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {126, 128, 128}}},
        {"RGBA",
         VideoFrame::Layout::rgba,
         VideoFrame::Matrix::bt709,
         false,
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}}},
        {"RGB32",
         VideoFrame::Layout::rgb32,
         VideoFrame::Matrix::bt709,
         false,
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}}},
        {"I420, BT.709, full",
         VideoFrame::Layout::i420,
         VideoFrame::Matrix::bt709,
         true,
         {{54, 99, 255}, {182, 30, 12}, {18, 255, 116}, {128, 128, 128}}},
    };
    // The renderer the run asks for is the one drawing.
    const QSGRendererInterface::GraphicsApi drawing = view->rendererInterface()->graphicsApi();
    // The backend is checked only if the environment asks for one. Otherwise the platform's own
    // choice is accepted.
    if (qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software")) {
        EXPECT_EQ(drawing, QSGRendererInterface::Software);
    }
    if (qEnvironmentVariable("QSG_RHI_BACKEND") == QLatin1String("opengl")) {
        EXPECT_EQ(drawing, QSGRendererInterface::OpenGL);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 16:9 in a square: bars of black above and below, 400 by 225 of picture between them.
        item->frames()->put(barsPicture(c.layout, c.matrix, c.fullRange, c.bars, QSize(320, 180)));
        for (int bar = 0; bar < 4; ++bar) {
            // Four bars across 400 pixels are 100 wide each, so their centres lie at x 50, 150,
            // 250 and 350.
            const QPoint middle(50 + 100 * bar, 200);
            EXPECT_TRUE(waitUntil([&] { return shows(middle, expected[bar]); }, 3000))
                << "bar " << bar << " shows #" << std::hex << last;
        }
        // The picture reaches from y 87.5 to 312.5. Rows 80 and 320 lie outside it and must be
        // exactly black, while row 92 lies just inside and already shows the second bar.
        EXPECT_TRUE(shows({200, 80}, qRgb(0, 0, 0), 0)) << "above the picture #" << std::hex << last;
        EXPECT_TRUE(shows({150, 92}, expected[1])) << "the picture's top #" << std::hex << last;
        EXPECT_TRUE(shows({200, 320}, qRgb(0, 0, 0), 0)) << "below the picture #" << std::hex << last;
    }
}

// Counts the pictures whose memory is alive to show that the slot between decoder and window does
// not pile them up, and that clearing it lets go even of the one on screen.
TEST_F(PictureItemTest, HoldsOnlyThePicturesItDrawsAndLetsGoOfThemWhenCleared) {
    auto alive = std::make_shared<std::atomic<int>>(0);
    // Brightness 235 with neutral colour is white in limited range.
    const std::vector<std::array<uint8_t, 3>> white = {{235, 128, 128}};
    // The decoder's thread hands pictures over faster than the window draws them.
    std::atomic<bool> decoded = false;
    // The slot is fetched on this thread and captured by value, so the decoder thread never
    // touches the item. The rest is captured by reference, which is sound because the thread is
    // joined within the test.
    std::thread decoder([&, slot = item->frames()] {
        for (int i = 0; i < 200; ++i)
            slot->put(barsPicture(VideoFrame::Layout::i420, VideoFrame::Matrix::bt709, false, white,
                                  QSize(64, 36), alive));
        decoded = true;
    });
    // The window's events have to run while pictures come in, otherwise nothing would be drawn
    // until the decoder had finished.
    while (!decoded)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    decoder.join();
    ASSERT_TRUE(waitUntil([&] { return shows({200, 200}, qRgb(255, 255, 255)); }, 3000));
    // Two hundred pictures were made, so at least 198 must already have been freed.
    EXPECT_LE(alive->load(), 2) << "the one drawn and, at most, one waiting";

    item->frames()->clear();
    // Black with no slack shows that the item has redrawn without its picture. Only then is the
    // count expected to be zero.
    EXPECT_TRUE(waitUntil([&] { return shows({200, 200}, qRgb(0, 0, 0), 0); }, 3000)) << std::hex << last;
    EXPECT_EQ(alive->load(), 0);

    // A pipeline may outlive its item: what it still hands over is held by the slot alone.
    const std::shared_ptr<PictureSlot> slot = item->frames();
    // The slot taken just before is shared, so it lives on after the item is deleted.
    delete item;
    item = nullptr;
    slot->put(
        barsPicture(VideoFrame::Layout::i420, VideoFrame::Matrix::bt709, false, white, QSize(64, 36), alive));
    // Gives anything the last picture may have queued for the deleted item a chance to run.
    QCoreApplication::processEvents();
    // One alive means the late picture waits in the slot, and clearing the slot below frees it.
    EXPECT_EQ(alive->load(), 1);
    slot->clear();
    EXPECT_EQ(alive->load(), 0);
}

// Checks the fitting arithmetic by itself, without a window, for bars above and below, bars at the
// sides, pixels that are not square, and an empty picture.
TEST(FittedPicture, KeepsThePicturesShapeCentredInTheArea) {
    struct Case {
        QRectF area;
        QSize size;
        double pixelAspect;
        QRectF fitted;
    };
    // For the phone, 390 * 720 / 1280 = 219.38 high, and half of the remaining height puts it at
    // 312.31. In the third case the area's own offset counts: 10 + (844 - 520) / 2 = 172. With
    // wide pixels 720 * 64 / 45 = 1024, and 1024 by 576 is 16:9. A size of zero gives an empty
    // rectangle.
    const Case cases[] = {
        {{0, 0, 390, 844}, {1280, 720}, 1.0, {0, 312.31, 390, 219.38}}, // an upright phone: bars above, below
        {{0, 0, 1194, 834}, {1280, 720}, 1.0, {0, 81.19, 1194, 671.63}}, // a tablet
        {{10, 20, 844, 390}, {640, 480}, 1.0, {172, 20, 520, 390}},      // 4:3 on its side: bars at the sides
        {{0, 0, 400, 300}, {720, 576}, 64.0 / 45, {0, 37.5, 400, 225}},  // wide pixels: 16:9 shown
        {{0, 0, 400, 300}, {0, 0}, 1.0, {}},                             // no picture yet
    };
    for (const Case& c : cases) {
        const QRectF fitted = fittedPicture(c.area, c.size, c.pixelAspect);
        // The expected values are rounded to two decimals, hence the tolerance.
        EXPECT_NEAR(fitted.x(), c.fitted.x(), 0.01) << c.size.width() << "x" << c.size.height();
        EXPECT_NEAR(fitted.y(), c.fitted.y(), 0.01) << c.size.width() << "x" << c.size.height();
        EXPECT_NEAR(fitted.width(), c.fitted.width(), 0.01) << c.size.width() << "x" << c.size.height();
        EXPECT_NEAR(fitted.height(), c.fitted.height(), 0.01) << c.size.width() << "x" << c.size.height();
    }
}

// A plain id goes under clips without a token and under vod with one, #LIVE takes the channel's
// name instead, and a full https address is used as it stands. Ids with a path step or a space, a
// channel with a slash and a file address give no URL at all.
TEST(StreamAddress, FollowsTheLoadAndRefusesWhatIsNotAPlainId) {
    // This base ends in a slash and the one in the player fixture does not. The expected addresses
    // show that no doubled slash comes out of it.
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
        // Compared in encoded form, because the slash inside the token has to appear as %2F in the
        // query while the tildes stay as they are.
        EXPECT_EQ(url ? std::optional<std::string>(url->toString(QUrl::FullyEncoded).toStdString())
                      : std::nullopt,
                  c.url);
    }
}

// Runs each failure through playbackFailureCode and then through the library's own error builder,
// so the two are checked together. Only a refusal may land in the authorization category.
TEST(PlaybackFailureCode, FilesEachFailureUnderWhatTheViewerIsTold) {
    // The library turns the player's code into a category and its analytics code; a stream that is
    // missing or broken must not tell the viewer that their TV provider said no.
    struct Case {
        PlaybackFailure failure;
        const char* category;
        const char* omniture;
    };
    // A stalled stream counts as a network failure, while a missing, unsupported or undecodable
    // one shares the developer category.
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
