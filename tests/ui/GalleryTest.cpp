/*
 * Renders the gallery scene through a real window and a local HTTP server, saves each picture to
 * disk and checks it. The tests choose a device kind or a brand, then call shoot(), which builds
 * the scene, waits for it to settle, grabs it, checks its buttons and tears the scene down again.
 * Because shoot() leaves no root, window or modal behind, a test can call it repeatedly within one
 * fixture. The device kind and theme stay as last set, so they must be set before the shot that
 * depends on them.
 */
#include "QmlFixture.h"

#include "net/images/ImageDownloader.h"
#include "support/LocalHttpServer.h"
#include "support/Wait.h"
#include "ui/modal/ModalStack.h"
#include "ui/style/DeviceProfile.h"
#include "ui/theme/Theme.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace ostrel {
namespace {

// Renders the kit's gallery as a phone and as a tablet in both orientations, in every content
// state and with its modal screens, for every brand, and saves the pictures for review.
class GalleryTest : public testing::QmlFixture {
protected:
    void SetUp() override {
        // A picture for the tiles: a dusk sky over a sea, drawn here.
        server.get("/art.png", [](const httplib::Request&, httplib::Response& res) {
            QImage image(1280, 720, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient sky(0, 0, 0, 720);
            // The stops at 0.55 and 0.56 make the horizon: over 720 rows the sky ends at row 396
            // and the sea begins at about 403, so the change looks like an edge. The disc, centred
            // on row 380 with radius 90, crosses it.
            sky.setColorAt(0, QColor(0x2B, 0x1F, 0x4F));
            sky.setColorAt(0.55, QColor(0xE0, 0x7A, 0x5F));
            sky.setColorAt(0.56, QColor(0x1B, 0x3A, 0x5C));
            sky.setColorAt(1, QColor(0x0B, 0x16, 0x26));
            painter.fillRect(image.rect(), sky);
            painter.setBrush(QColor(0xF6, 0xC8, 0x6E));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(820, 380), 90, 90);
            // Ends painting before the image is encoded. The painter would otherwise still be
            // active on the image while it is saved.
            painter.end();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            res.set_content(bytes.toStdString(), "image/png");
        });
        server.start();
        ui().setImages(images);
    }

    void TearDown() override {
        ui().modals().dismissAll();
        ui().device().setKind(DeviceKind::phone);
    }

    testing::LocalHttpServer server;
    // Declared after the server, so it is destroyed first and the server outlives the downloader
    // that talks to it.
    ImageDownloader images{ImageDownloader::Options{}};

    // Everything that takes a tap is at least 44 points each way and has an accessible name.
    void checkTouchTargetsAndNames(QQuickItem* item, const QString& shot) {
        // Stops at a hidden or fully transparent item and skips everything beneath it, since none
        // of that is drawn. A partly faded button is still checked.
        if (!item->isVisible() || item->opacity() == 0)
            return;
        // Matches by class name, which also covers types derived from it and avoids including Qt's
        // private header.
        if (item->inherits("QQuickAbstractButton")) {
            EXPECT_GE(item->width(), 44)
                << shot.toStdString() << " " << item->property("text").toString().toStdString();
            EXPECT_GE(item->height(), 44)
                << shot.toStdString() << " " << item->property("text").toString().toStdString();
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
            if (accessible) {
                EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                    << shot.toStdString() << " " << item->metaObject()->className();
            }
        }
        for (QQuickItem* child : item->childItems())
            checkTouchTargetsAndNames(child, shot);
    }

    // Searches depth first and stops at the first remote image that has reached the wanted status
    // and full opacity. One such view is enough, and the opacity test makes the caller wait for
    // the fade to end.
    static bool pictureShown(QQuickItem* item) {
        if (item->inherits("ostrel::RemoteImageView") && item->property("status").toInt() == 2 &&
            item->opacity() >= 1)
            return true;
        for (QQuickItem* child : item->childItems()) {
            if (pictureShown(child))
                return true;
        }
        return false;
    }

    // Takes one picture, with the state and modal written into the QML itself so that the scene is
    // created in them. The name becomes part of the file name, so a repeated name overwrites the
    // earlier picture.
    QImage shoot(const QString& name, QSize size, int state, const QString& modal = {}) {
        const QByteArray qml =
            "import QtQuick\nimport Ostrel.Gallery\nGallery { contentState: " + QByteArray::number(state) +
            "; modal: \"" + modal.toUtf8() + "\"; pictureUrl: \"" +
            server.url("/art.png").toString().toUtf8() + "\" }";
        QQuickItem* item = show(qml, size);
        EXPECT_TRUE(item);
        for (int i = 0; i < 10; ++i)
            processEvents();
        if (state == 1) { // wait for the served picture and its fade
            EXPECT_TRUE(testing::waitUntil([&] { return pictureShown(window->contentItem()); }, 5000))
                << name.toStdString();
        }
        QImage image = window->grabWindow();
        // Starts from the window's content item rather than the gallery, so items laid over the
        // gallery in the same window are checked too.
        checkTouchTargetsAndNames(window->contentItem(), name);
        const QString dir = qEnvironmentVariable("OSTREL_BINARY_DIR") + QStringLiteral("/../screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(image.save(dir + QStringLiteral("/ui-") + name + QStringLiteral(".png")))
            << name.toStdString();
        // The root goes before the window that shows it, and the pointer is cleared so that nobody
        // uses or deletes it again. The grabbed image is independent of both and can still be
        // returned.
        delete root;
        root = nullptr;
        window.reset();
        ui().modals().dismissAll();
        return image;
    }
};

struct Device {
    const char* name;
    DeviceKind kind;
    QSize size;
};
const Device kDevices[] = {{"phone", DeviceKind::phone, {390, 844}},
                           {"tablet", DeviceKind::tablet, {1024, 1366}},
                           {"tablet-landscape", DeviceKind::tablet, {1366, 1024}}};
// The index is passed on as contentState, so the order must match that enum's values. Index 1 is
// also the state in which shoot() waits for a picture.
const char* const kStates[] = {"loading", "ready", "empty", "failed"};

TEST_F(GalleryTest, EveryControlInEveryStateOnPhoneAndTablet) {
    for (const Device& device : kDevices) {
        ui().device().setKind(device.kind);
        for (int state = 0; state < 4; ++state) {
            const QImage image =
                shoot(QString::fromLatin1(device.name) + QLatin1Char('-') + QLatin1String(kStates[state]),
                      device.size, state);
            // A grab is measured in device pixels, so this equality holds at a device pixel ratio
            // of 1.
            EXPECT_EQ(image.size(), device.size);
        }
    }
    // The loop ends on a tablet, so the kind must be put back before the phone-sized modal shots.
    ui().device().setKind(DeviceKind::phone);
    shoot(QStringLiteral("phone-alert"), {390, 844}, 1, QStringLiteral("alert"));
    shoot(QStringLiteral("phone-share"), {390, 844}, 1, QStringLiteral("share"));
    shoot(QStringLiteral("phone-peek"), {390, 844}, 1, QStringLiteral("peek"));
    ui().device().setKind(DeviceKind::tablet);
    shoot(QStringLiteral("tablet-settings"), {1024, 1366}, 1, QStringLiteral("settings"));
}

TEST_F(GalleryTest, EveryBrandLooksItsOwn) {
    // The images are kept until all brands are drawn, because the comparison needs pairs. Starting
    // j at i + 1 compares each pair once and never an image with itself; three brands would give
    // three comparisons.
    std::vector<std::pair<Brand, QImage>> shots;
    for (int b = 0; b < kBrandCount; ++b) {
        const auto brand = static_cast<Brand>(b);
        ui().setTheme(brand, ThemeRegistry::loadPackaged(brand).value());
        shots.emplace_back(
            brand, shoot(QStringLiteral("brand-") + QString::fromLatin1(brandRawKey(brand).data()),
                         {390, 844}, 1, brand == Brand::Mirenda ? QStringLiteral("gate") : QString()));
    }
    // The same controls in the same state, drawn in each brand's theme, differ from every other's.
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (std::size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_NE(shots[i].second, shots[j].second)
                << brandRawKey(shots[i].first) << " and " << brandRawKey(shots[j].first) << " look the same";
}

} // namespace
} // namespace ostrel
