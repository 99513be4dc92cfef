#include "PlayerRun.h"

#include "BaselineMarks.h"
#include "InProcessApp.h"
#include "Programs.h"

#include "app/PermissionPrompts.h"
#include "app/StoreWatchRecorder.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "nimbrel/Nimbrel.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "nimbrel/playback/PlaybackService.h"
#include "platform/Platform.h"
#include "platform/UserDefaults.h"
#include "screens/navigation/NavigationContainer.h"
#include "support/ItemSearch.h"
#include "ui/modal/SystemSettings.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace bench {

namespace {

QString videoTileName(int index) {
    return QStringLiteral("videoTile_%1").arg(index);
}

/// The index of the first tile of the show's episodes that needs a TV provider, moved into the
/// window; none while the row has none in view yet.
std::optional<int> entitledEpisodeInView(InProcessApp& app) {
    QQuickItem* page = app.find(QStringLiteral("showScroll"));
    QQuickItem* row = app.find(QStringLiteral("episodesRow_0"));
    if (!page || !row)
        return {};
    const int count = row->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* tile = app.find(videoTileName(i));
        if (!tile) {
            // The row makes its tiles as they scroll in.
            QMetaObject::invokeMethod(row, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 4 /*Contain*/));
            return {};
        }
        if (!tile->property("signInFlag").toBool())
            continue;
        const QRectF window(QPointF(0, 0), QSizeF(app.window()->size()));
        if (window.contains(tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()))))
            return i;
        QMetaObject::invokeMethod(row, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 4 /*Contain*/));
        const QPointF at = row->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        page->setProperty("contentY", std::max(0.0, at.y() - page->height() / 2));
        return {};
    }
    return {};
}

/// The guid of the video at that index of a row of video tiles, from the row's model.
std::string videoGuid(QQuickItem* row, int index) {
    auto* model = qobject_cast<QAbstractItemModel*>(qvariant_cast<QObject*>(row->property("model")));
    if (!model)
        return {};
    const int role = model->roleNames().key("guid", -1);
    return role < 0 ? std::string() : model->index(index, 0).data(role).toString().toStdString();
}

/// Records the episode as watched to its end, through the app's own watch history, so that the tap
/// starts it from the beginning as the bare player starts its stream: an earlier run's progress
/// would otherwise have it resume part-way (past the pre-roll, after a seek of its own).
bool markWatchedToEnd(InProcessApp& app, const std::string& guid) {
    ostrel::ContentRuntime& content = app.shell().context().content();
    ostrel::StoreWatchRecorder watches({content.environment(),
                                        content.watches(),
                                        [&content] { return content.userIds().currentUserIDState(); },
                                        {}});
    ostrel::WatchReport report;
    report.guid = guid;
    report.type = "Full Episode";
    report.share = 1.0;
    bool recorded = false;
    watches.record(report, [&recorded] { recorded = true; });
    return app.waitFor([&] { return recorded; }, 10'000);
}

/// The first episode of the show page that needs a TV provider, in view and to be played from its
/// beginning; none (said why) when there is no such episode.
std::optional<int> episodeToTap(InProcessApp& app) {
    std::optional<int> episode;
    if (!app.waitFor([&] {
            return app.shell().navigation().isReadyToNavigateToRoutes() &&
                   (episode = entitledEpisodeInView(app)).has_value();
        })) {
        std::fprintf(stderr, "bench: no episode that needs a TV provider on the show page\n");
        return {};
    }
    const std::string guid = videoGuid(app.find(QStringLiteral("episodesRow_0")), *episode);
    if (guid.empty() || !markWatchedToEnd(app, guid)) {
        std::fprintf(stderr, "bench: the episode's earlier progress could not be cleared\n");
        return {};
    }
    return episode;
}

/// Connects to the receiver of that name once it is found; false (said why) when it cannot.
bool connectToReceiver(InProcessApp& app, const std::string& name) {
    ostrel::Nimbrel& nimbrel = app.shell().context().nimbrel();
    if (!app.waitFor(
            [&] {
                const auto names = nimbrel.chromecastDeviceNames();
                return names && std::find(names->begin(), names->end(), name) != names->end();
            },
            20'000)) {
        std::fprintf(stderr, "bench: the receiver was not found\n");
        return false;
    }
    nimbrel.chromecastConnect(name);
    if (!app.waitFor([&] { return nimbrel.chromecastIsConnected(); }, 10'000)) {
        std::fprintf(stderr, "bench: the receiver took no session\n");
        return false;
    }
    return true;
}

/// This process's simulated device has answered the notification question without storing the
/// answer; the app's own program asks the device, which has not, and would put the question over
/// home and every episode it plays: the dimmed window and the dialog drawn again with each
/// picture, the controls hidden beneath them. A returning viewer's folder holds the answer.
bool storeNotificationAnswer(InProcessApp& app) {
    ostrel::UserDefaults& defaults = app.shell().platform().userDefaults();
    defaults.setInteger(ostrel::PermissionPrompts::kNotificationPermissionKey,
                        ostrel::SystemSettings::Allowed);
    return defaults.synchronize();
}

bool readyToNavigate(InProcessApp& app) {
    return app.ok() && app.waitFor([&] { return app.shell().navigation().isReadyToNavigateToRoutes(); });
}

} // namespace

int runAnsweredChild(const QString& origin, const QString& dataDir) {
    InProcessApp app(origin, dataDir);
    return readyToNavigate(app) && storeNotificationAnswer(app) ? 0 : 1;
}

int runWatchedChild(const QString& origin, const QString& dataDir, const QString& guid) {
    InProcessApp app(origin, dataDir);
    if (!readyToNavigate(app) || !storeNotificationAnswer(app))
        return 1;
    return markWatchedToEnd(app, guid.toStdString()) ? 0 : 1;
}

int runPlayerChild(const QString& origin, const QString& dataDir, const QString& showLink,
                   double seekToStream, const QString& castTo) {
    InProcessApp app(origin, dataDir, showLink);
    if (!app.ok())
        return 1;
    const std::optional<int> episode = episodeToTap(app);
    if (!episode || (!castTo.isEmpty() && !connectToReceiver(app, castTo.toStdString())))
        return 1;
    idle(1500); // the page settles, as a user's finger would
    if (!castTo.isEmpty()) {
        // The receiver tells when its first picture reached its screen.
        writeMark("tap");
        if (!app.tap(videoTileName(*episode))) {
            std::fprintf(stderr, "bench: the episode is out of reach\n");
            return 1;
        }
        return QGuiApplication::exec();
    }
    ostrel::PlaybackEngine& engine = app.shell().context().playback().engine();
    std::atomic<uint64_t> framesBefore = 0;
    std::atomic<const char*> pending = "first-video-frame";
    std::atomic<uint64_t> framesAtFirst = 0; // none until the first picture is drawn
    std::atomic<bool> keptPlaying = false;
    // On the render thread: the first frame swapped after a new picture reached the sink.
    QObject::connect(
        app.window(), &QQuickWindow::frameSwapped, app.window(),
        [&] {
            const uint64_t frames = engine.isLoaded() ? engine.framesShown() : 0;
            const char* mark = pending.load();
            if (mark && frames > framesBefore) {
                pending = nullptr;
                writeMark(mark);
                if (!framesAtFirst)
                    framesAtFirst = frames;
            }
            if (framesAtFirst && frames >= framesAtFirst + kKeptPlayingPictures &&
                !keptPlaying.exchange(true))
                writeMark("kept-playing");
        },
        Qt::DirectConnection);
    writeMark("tap");
    if (!app.tap(videoTileName(*episode))) {
        std::fprintf(stderr, "bench: the episode is out of reach\n");
        return 1;
    }
    // The controls' coming and going, so that the frames drawn while they show (or fade) and
    // while they are hidden can be counted apart.
    QQuickItem* rack = nullptr;
    if (app.waitFor(
            [&] {
                return (rack = ostrel::testing::findItem(app.window()->contentItem(),
                                                         QStringLiteral("controlRack"))) != nullptr;
            },
            10'000)) {
        auto markRack = [rack] { writeMark(rack->isVisible() ? "controls-shown" : "controls-hidden"); };
        markRack();
        QObject::connect(rack, &QQuickItem::visibleChanged, rack, markRack);
    }
    if (seekToStream >= 0) {
        app.waitFor([&] { return pending.load() == nullptr; }, 60'000);
        idle(4000);
        // The viewer's scrubber asks for a content position; the one that lies at the stream
        // position the bare player seeks to, so that both seek the same point of the stream.
        const double content = engine.timeline().toContent(seekToStream);
        if (std::abs(engine.timeline().toStream(content) - seekToStream) > 1e-3) {
            std::fprintf(stderr, "bench: stream position %.1f s lies in an ad break\n", seekToStream);
            return 1;
        }
        writeMark("seek");
        engine.seek(content);
        framesBefore = engine.framesShown();
        pending = "seek-drawn";
        // A picture after the seek is not yet the point sought: the engine's position, a moment
        // later, says where playing went on from.
        if (app.waitFor([&] { return pending.load() == nullptr; }, 20'000)) {
            idle(kSeekSettleMsec);
            if (seekLanded(engine.streamPosition(), seekToStream))
                writeMark("seek-landed");
        }
    }
    return QGuiApplication::exec();
}

} // namespace bench
