#include "PlayerRun.h"

#include "BaselineMarks.h"
#include "InProcessApp.h"
#include "Programs.h"

#include "context/AppContext.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "nimbrel/playback/PlaybackService.h"
#include "screens/navigation/NavigationContainer.h"

#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace bench {

namespace {

/// The object name of the first tile of the show's episodes that needs a TV provider, moved into the
/// window; empty while the row has none in view yet.
QString entitledEpisodeInView(InProcessApp& app) {
    QQuickItem* page = app.find(QStringLiteral("showScroll"));
    QQuickItem* row = app.find(QStringLiteral("episodesRow_0"));
    if (!page || !row)
        return {};
    const int count = row->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("videoTile_%1").arg(i);
        QQuickItem* tile = app.find(name);
        if (!tile) {
            // The row makes its tiles as they scroll in.
            QMetaObject::invokeMethod(row, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 4 /*Contain*/));
            return {};
        }
        if (!tile->property("signInFlag").toBool())
            continue;
        const QRectF window(QPointF(0, 0), QSizeF(app.window()->size()));
        if (window.contains(tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()))))
            return name;
        QMetaObject::invokeMethod(row, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 4 /*Contain*/));
        const QPointF at = row->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        page->setProperty("contentY", std::max(0.0, at.y() - page->height() / 2));
        return {};
    }
    return {};
}

} // namespace

int runPlayerChild(const QString& origin, const QString& dataDir, const QString& showLink, double seekTo) {
    InProcessApp app(origin, dataDir, showLink);
    if (!app.ok())
        return 1;
    QString episode;
    if (!app.waitFor([&] {
            return app.shell().navigation().isReadyToNavigateToRoutes() &&
                   !(episode = entitledEpisodeInView(app)).isEmpty();
        })) {
        std::fprintf(stderr, "bench: no episode that needs a TV provider on the show page\n");
        return 1;
    }
    idle(1500); // the page settles, as a user's finger would
    ostrel::PlaybackEngine& engine = app.shell().context().playback().engine();
    std::atomic<uint64_t> framesBefore = 0;
    std::atomic<const char*> pending = "first-video-frame";
    // On the render thread: the first frame swapped after a new picture reached the sink.
    QObject::connect(
        app.window(), &QQuickWindow::frameSwapped, app.window(),
        [&] {
            const char* mark = pending.load();
            if (mark && engine.isLoaded() && engine.framesShown() > framesBefore) {
                pending = nullptr;
                writeMark(mark);
            }
        },
        Qt::DirectConnection);
    writeMark("tap");
    if (!app.tap(episode)) {
        std::fprintf(stderr, "bench: the episode is out of reach\n");
        return 1;
    }
    if (seekTo >= 0) {
        app.waitFor([&] { return pending.load() == nullptr; }, 60'000);
        idle(4000);
        writeMark("seek");
        engine.seek(seekTo);
        framesBefore = engine.framesShown();
        pending = "seek-drawn";
    }
    return QGuiApplication::exec();
}

} // namespace bench
