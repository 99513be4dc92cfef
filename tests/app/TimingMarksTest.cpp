// The benchmarks' mark of home drawn with its pictures: it comes only once every picture in view
// has been drawn, so that a picture that failed gives no figure instead of a quick one.

#include "app/TimingMarks.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/Journey.h"
#include "ui/images/RemoteImageView.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ostrel::testing {
namespace {

QByteArray marksIn(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool anyPictureFailed(QQuickItem* item) {
    if (auto* image = qobject_cast<RemoteImageView*>(item);
        image && image->status() == RemoteImageView::Error)
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(), anyPictureFailed);
}

/// Home launched with the marks attached; `failPictures` makes every artwork request fail.
struct MarkedHome {
    explicit MarkedHome(bool failPictures) {
        qputenv("OSTREL_TIMING_MARKS", path.toLocal8Bit());
        // Laid before the event loop runs: the app asks for no picture before its first answers.
        if (failPictures)
            journey.sandbox().control("POST", "/sandbox/faults",
                                      R"({"path": "^/images/artwork/", "action": "fail", "status": 503})");
        marks = TimingMarks::attachIfRequested(journey.app());
        qunsetenv("OSTREL_TIMING_MARKS");
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("marks"));
    Journey journey{{}};
    std::unique_ptr<TimingMarks> marks;
};

TEST(TimingMarks, HomeIsDrawnOnlyOnceItsPicturesAre) {
    {
        MarkedHome home(false);
        ASSERT_TRUE(home.journey.ok()) << home.journey.error().toStdString();
        ASSERT_TRUE(home.marks);
        EXPECT_TRUE(home.journey.waitFor([&] { return marksIn(home.path).contains("home-drawn "); }, 30'000));
        EXPECT_TRUE(marksIn(home.path).contains("splash-ended "));
    }
    MarkedHome home(true);
    ASSERT_TRUE(home.journey.ok()) << home.journey.error().toStdString();
    ASSERT_TRUE(home.marks);
    ASSERT_TRUE(home.journey.waitFor(
        [&] {
            return marksIn(home.path).contains("splash-ended ") &&
                   home.journey.app().navigation().topDestination() == QLatin1String("home") &&
                   anyPictureFailed(home.journey.window()->contentItem());
        },
        30'000));
    // Frames go on being drawn with the failed pictures in view; none of them is home drawn.
    int swapped = 0;
    QObject::connect(home.journey.window(), &QQuickWindow::frameSwapped, home.journey.window(),
                     [&] { ++swapped; });
    ASSERT_TRUE(home.journey.waitFor([&] {
        home.journey.window()->update();
        return swapped >= 10;
    }));
    EXPECT_FALSE(marksIn(home.path).contains("home-drawn "));
}

} // namespace
} // namespace ostrel::testing
