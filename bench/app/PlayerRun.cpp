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

#include <atomic>
#include <cstdio>

namespace bench {

int runPlayerChild(const QString& origin, const QString& dataDir, const QString& showLink, double seekTo) {
    InProcessApp app(origin, dataDir, showLink);
    if (!app.ok())
        return 1;
    const bool onShow = app.waitFor([&] {
        return app.shell().navigation().isReadyToNavigateToRoutes() &&
               app.find(QStringLiteral("clipsSegment"));
    });
    if (!onShow || !app.waitFor([&] { return app.tap(QStringLiteral("clipsSegment")); }) ||
        !app.waitFor([&] { return app.find(QStringLiteral("videoTile_0")); })) {
        std::fprintf(stderr, "bench: no clip to tap on the show page\n");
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
    if (!app.tap(QStringLiteral("videoTile_0"))) {
        std::fprintf(stderr, "bench: the clip is out of reach\n");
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
