/*
 * Runs the image downloader and the view on top of it against a local HTTP server with generated
 * pictures. The downloader tests count server requests and files in a temporary directory to tell
 * whether an answer came from the network, memory or disk. The view tests set url and size from
 * outside and watch status, imageSize and drawn pixels. Routes that hold their answer until a flag
 * is set make cancelling and superseding repeatable, and that flag must be set before the server
 * can finish the request. Answers arrive through the event loop, so the tests wait with waitUntil
 * or pump events.
 */
#include "QmlFixture.h"

#include "net/images/ImageDecoder.h"
#include "net/images/ImageDownloader.h"
#include "support/LocalHttpServer.h"
#include "support/Wait.h"
#include "ui/images/RemoteImageView.h"

#include <QBuffer>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>

namespace ostrel {
namespace {

// Encodes a plain red picture in memory. The tests give their pictures different sizes, so the
// size of a decoded image tells which one arrived, and red is what the drawing test looks for.
std::string png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class ImageDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.get("/wide.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(png(400, 200), "image/png");
        });
        server.get("/tall.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(png(100, 300), "image/png");
        });
        // Holds the server's thread until the test sets the flag, so a download can be kept under
        // way for as long as a test needs. The handler captures this, as the flag belongs to the
        // fixture.
        server.get("/slow.png", [this](const httplib::Request&, httplib::Response& res) {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content(png(50, 50), "image/png");
        });
        server.get("/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.get("/text.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "image/png");
        });
        server.start();
    }
    // Frees a handler that is still waiting when a test ends early, for instance on a failed
    // assertion. Without it the server's last request would never finish.
    void TearDown() override { release = true; }

    /// Fetches and waits for the one answer.
    Result<QImage> fetch(ImageDownloader& images, const QUrl& url, QSize size = {}) {
        std::optional<Result<QImage>> answer;
        int calls = 0;
        images.fetch(url, size, [&](Result<QImage> r) {
            ++calls;
            answer = std::move(r);
        });
        EXPECT_TRUE(testing::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(calls, 1);
        return answer ? std::move(*answer) : Result<QImage>(QImage());
    }

    // Atomic because the server's thread reads it while the test's thread sets it. Declared before
    // the server, it is destroyed after it, so a handler never reads a dead flag.
    std::atomic<bool> release = false;
    testing::LocalHttpServer server;
    QTemporaryDir disk;
};

TEST(ImageDecoder, DecodesToCoverTheShownSizeWithoutEnlarging) {
    // Covering takes the larger of the two ratios: 100/400 and 100/200 give 0.5, hence 200 by 100.
    // For 800 by 800 the larger ratio is 4, which is capped at 1, and an empty size asks for the
    // whole picture.
    EXPECT_EQ(decodedSize(QSize(400, 200), QSize(100, 100)), QSize(200, 100));
    EXPECT_EQ(decodedSize(QSize(400, 200), QSize(800, 800)), QSize(400, 200));
    EXPECT_EQ(decodedSize(QSize(400, 200), QSize()), QSize(400, 200));
}

TEST_F(ImageDownloaderTest, DecodesAtTheShownSizeAndAnswersFromMemoryThenDisk) {
    ImageDownloader images({disk.path()});
    auto first = fetch(images, server.url("/wide.png"), QSize(100, 100));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->size(), QSize(200, 100));
    EXPECT_TRUE(images.isCached(server.url("/wide.png"), QSize(100, 100)));
    ASSERT_TRUE(fetch(images, server.url("/wide.png"), QSize(100, 100)).ok());
    // Still one request after two fetches, so the second answer did not come from the server.
    EXPECT_EQ(server.requests().size(), 1u);

    // A new downloader on the same directory starts with nothing in memory, as after a restart. It
    // asks for another size, and the larger ratio, 40/200 = 0.2, gives 80 by 40 without another
    // request.
    ImageDownloader restarted({disk.path()});
    auto fromDisk = fetch(restarted, server.url("/wide.png"), QSize(40, 40));
    ASSERT_TRUE(fromDisk.ok());
    EXPECT_EQ(fromDisk->size(), QSize(80, 40));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ImageDownloaderTest, DiskCacheKeepsWithinItsSize) {
    {
        ImageDownloader images({disk.path()});
        ASSERT_TRUE(fetch(images, server.url("/wide.png")).ok());
        ASSERT_TRUE(fetch(images, server.url("/tall.png")).ok());
    }
    // The files may land after the answers have been delivered, so their arrival is waited for.
    // The inner scope has already destroyed the first downloader, and the pruning one gets the
    // directory to itself.
    ASSERT_TRUE(testing::waitUntil([&] { return QDir(disk.path()).entryList(QDir::Files).size() == 2; }));
    ImageDownloader::Options small{disk.path()};
    small.diskCacheBytes = 1; // everything goes on start-up
    ImageDownloader pruned(small);
    EXPECT_TRUE(testing::waitUntil([&] { return QDir(disk.path()).entryList(QDir::Files).isEmpty(); }));
}

TEST_F(ImageDownloaderTest, LoadsOverHttpOnlyAndReportsFailures) {
    ImageDownloader images({});
    // The relative "/a.png" is refused like the others because it has no scheme at all. The
    // request count is checked before the two real fetches below, which do reach the server.
    for (const char* url : {"file:///etc/passwd", "ftp://example.com/a.png", "data:image/png;base64,AAAA",
                            "/a.png", "javascript:alert(1)"}) {
        auto refused = fetch(images, QUrl(QString::fromLatin1(url)));
        ASSERT_FALSE(refused.ok()) << url;
        EXPECT_EQ(refused.error().code(), ErrorCode::unsupportedURLScheme) << url;
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(fetch(images, server.url("/missing.png")).ok());
    // The server answers this with success and an image type, so the failure has to come from
    // decoding the body, unlike the 404 above.
    EXPECT_FALSE(fetch(images, server.url("/text.png")).ok());
}

TEST_F(ImageDownloaderTest, SharesOneDownloadAndACancelledFetchNeverGetsItsImage) {
    ImageDownloader images({});
    std::optional<Result<QImage>> cancelled, kept;
    auto first =
        images.fetch(server.url("/slow.png"), {}, [&](Result<QImage> r) { cancelled = std::move(r); });
    images.fetch(server.url("/slow.png"), {}, [&](Result<QImage> r) { kept = std::move(r); });
    // Cancelled while both fetches wait on the same held answer. The cancelled one must be told of
    // its failure before the release, so it does not wait for the download, and the other must
    // still get its picture.
    first->cancel();
    ASSERT_TRUE(testing::waitUntil([&] { return cancelled.has_value(); }));
    EXPECT_FALSE(cancelled->ok());
    release = true;
    ASSERT_TRUE(testing::waitUntil([&] { return kept.has_value(); }));
    EXPECT_TRUE(kept->ok());
    EXPECT_EQ(images.networkRequestsStarted(), 1);
}

TEST_F(ImageDownloaderTest, ADownloadWhoseFetchWasCancelledStillEndsOnDisk) {
    ImageDownloader images({disk.path()});
    std::optional<Result<QImage>> cancelled;
    auto request =
        images.fetch(server.url("/slow.png"), {}, [&](Result<QImage> r) { cancelled = std::move(r); });
    ASSERT_TRUE(testing::waitUntil([&] { return server.requests().size() == 1; })); // under way
    request->cancel();
    ASSERT_TRUE(testing::waitUntil([&] { return cancelled.has_value(); }));
    EXPECT_FALSE(cancelled->ok());
    release = true;
    // No fetch is waiting any more, so the file can only come from the download carrying on by
    // itself. The later fetch is then answered with the request count still at 1.
    ASSERT_TRUE(testing::waitUntil([&] { return QDir(disk.path()).entryList(QDir::Files).size() == 1; }));
    ASSERT_TRUE(fetch(images, server.url("/slow.png"), QSize(10, 10)).ok());
    EXPECT_EQ(images.networkRequestsStarted(), 1);
}

TEST_F(ImageDownloaderTest, APrefetchKeepsThePictureOnDiskOnlyAndOnce) {
    ImageDownloader images({disk.path()});
    images.prefetch(server.url("/wide.png"));
    images.prefetch(server.url("/wide.png")); // on its way: not asked again
    images.prefetch(server.url("/text.png")); // not a picture: not kept
    images.prefetch(QUrl(QStringLiteral("file:///etc/passwd")));
    ASSERT_TRUE(testing::waitUntil([&] { return QDir(disk.path()).entryList(QDir::Files).size() == 1; }));
    // Gives a wrongly kept second file the chance to appear, since its absence can't be waited
    // for.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files).size(), 1);
    // Two of the four prefetches reach the network: the first for the wide picture and the one for
    // the text. The repeat joins the download under way, and the file URL is refused.
    EXPECT_EQ(images.networkRequestsStarted(), 2);
    EXPECT_FALSE(images.isCached(server.url("/wide.png"), QSize()));

    images.prefetch(server.url("/wide.png")); // on disk already
    auto shown = fetch(images, server.url("/wide.png"), QSize(100, 100));
    ASSERT_TRUE(shown.ok());
    EXPECT_EQ(shown->size(), QSize(200, 100));
    EXPECT_EQ(images.networkRequestsStarted(), 2);
}

/// Views over a server of pictures (`/wide.png` among them), through a downloader of their own.
class RemoteImageViewTest : public testing::QmlFixture {
protected:
    // Registers the shared route but leaves the server stopped, so a test can add routes of its
    // own before it calls start().
    RemoteImageViewTest() {
        server.get("/wide.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(png(400, 200), "image/png");
        });
        ui().setImages(images);
    }

    testing::LocalHttpServer server;
    ImageDownloader images{ImageDownloader::Options{}};
};

TEST_F(RemoteImageViewTest, AReusedViewShowsOnlyItsNewPicture) {
    // The server, the fixture's, outlives this body: the slow answer's flag is shared with it, and
    // set however the body ends, so that the server's last request can finish and it can stop.
    const auto release = std::make_shared<std::atomic<bool>>(false);
    const auto releaseAtEnd = qScopeGuard([release] { *release = true; });
    server.get("/slow.png", [release](const httplib::Request&, httplib::Response& res) {
        while (!*release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content(png(400, 200), "image/png");
    });
    server.get("/tall.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(png(100, 300), "image/png");
    });
    server.start();
    QQuickItem* item = show(R"(
        import QtQuick
        import Ostrel.Ui
        RemoteImageView { width: 100; height: 100 }
    )");
    item->setProperty("url", server.url("/slow.png"));
    item->setProperty("width", 150); // a resize loads again; the first answer is superseded
    item->setProperty("url", server.url("/tall.png"));
    ASSERT_TRUE(
        testing::waitUntil([&] { return item->property("status").toInt() == RemoteImageView::Ready; }));
    // The view is now 150 by 100, so the 100 by 300 picture would need enlarging by 1.5 to cover
    // it and is decoded whole instead. The superseded picture would have come out as 200 by 100,
    // so the two can't be confused.
    EXPECT_EQ(item->property("imageSize").toSize(), QSize(100, 300));
    *release = true;
    // With the flag set, the old answer may now arrive. These rounds let it be handled, and the
    // size must not change.
    for (int i = 0; i < 20; ++i)
        processEvents();
    EXPECT_EQ(item->property("imageSize").toSize(), QSize(100, 300));
}

TEST_F(RemoteImageViewTest, AViewAsksForItsPictureOnceItHasASize) {
    server.start();
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item { RemoteImageView { objectName: "view" } }
    )");
    QQuickItem* item = find("view");
    ASSERT_TRUE(item);
    item->setProperty("url", server.url("/wide.png"));
    item->setProperty("width", 100); // still no height: the whole picture would be decoded
    for (int i = 0; i < 20; ++i)
        processEvents();
    // With a width of 100 and no height the view must hold back its request, yet already report
    // Loading. Setting the height to 50 completes the size, and 400 by 200 is then decoded at a
    // quarter, 100 by 50.
    EXPECT_EQ(images.networkRequestsStarted(), 0);
    EXPECT_EQ(item->property("status").toInt(), RemoteImageView::Loading);
    item->setProperty("height", 50);
    ASSERT_TRUE(
        testing::waitUntil([&] { return item->property("status").toInt() == RemoteImageView::Ready; }));
    EXPECT_EQ(item->property("imageSize").toSize(), QSize(100, 50));
}

/// A view that tells whether its last update left it a node, and so a texture, to draw.
class ObservedImageView : public RemoteImageView {
public:
    using RemoteImageView::RemoteImageView;
    // Atomic because updatePaintNode may run on the scene graph's render thread while the test
    // reads the flag on its own.
    std::atomic<bool> drawn = false;

protected:
    // Passes the base class's node through unchanged and just notes whether there was one. A null
    // return tells the scene graph that the item has nothing to draw.
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override {
        QSGNode* node = RemoteImageView::updatePaintNode(old, data);
        drawn = node != nullptr;
        return node;
    }
};

TEST_F(RemoteImageViewTest, AHiddenViewLetsGoOfItsTextureAndDrawsAgainInTheFrameItShows) {
    server.start();
    show(R"(
        import QtQuick
        Rectangle { color: "blue"; Item { objectName: "screen"; width: 100; height: 50 } }
    )");
    QQuickItem* screen = find("screen");
    ASSERT_TRUE(screen);
    auto* view = new ObservedImageView(screen);
    view->setSize(QSizeF(100, 50));
    view->setUrl(server.url("/wide.png"));
    ASSERT_TRUE(testing::waitUntil([&] { return view->status() == RemoteImageView::Ready; }));
    // The point (50, 25) is the middle of the view. The grab renders a frame, so the flag read
    // next reflects that frame: red means the picture was drawn, and blue further down means the
    // rectangle behind shows through.
    EXPECT_EQ(window->grabWindow().pixelColor(50, 25), QColor(Qt::red));
    EXPECT_TRUE(view->drawn);

    // As a screen beneath a full-window page is hidden: the item keeps its picture, not its texture.
    screen->setVisible(false);
    EXPECT_EQ(window->grabWindow().pixelColor(50, 25), QColor(Qt::blue));
    EXPECT_FALSE(view->drawn);

    // Shown again, the picture is there in the first frame, with no placeholder between.
    screen->setVisible(true);
    EXPECT_EQ(window->grabWindow().pixelColor(50, 25), QColor(Qt::red));
    EXPECT_TRUE(view->drawn);
}

} // namespace
} // namespace ostrel
