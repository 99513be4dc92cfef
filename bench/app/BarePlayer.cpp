// The playback baseline: a window like the app's with one video item, and a cold playbin3 made at
// the "tap" into glsinkbin and qml6glsink, sound to a clocked fakesink as in the app where no sound
// card exists, and the captions to one as well. Marks `tap`, `first-video-frame` (the frame swapped
// after the first picture reached the sink) and, when a seek target is given, `seek` four seconds
// after that frame, as the app's run seeks, and `seek-drawn` (the frame swapped after the first
// picture after the seek) and `seek-landed` if playing went on from there; `kept-playing` once four
// in five of twelve seconds' pictures have been drawn after the first. The target is a stream
// position, ads included, and the seek is the app's engine's: flushing and accurate.
//   bench_bare_player URL [SEEK_TO_STREAM_SECONDS]
#include "BaselineMarks.h"
#include "app/SceneGraphSettings.h"

#include <gst/gst.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QRunnable>
#include <QTimer>

#include <atomic>
#include <cstring>

namespace {

std::atomic<bool> g_pictureArrived = false; // a picture reached the sink since the last mark
std::atomic<uint64_t> g_pictures = 0;       // pictures that reached the sink
std::atomic<bool> g_awaitingFrame = false;
std::atomic<const char*> g_pendingMark = nullptr;

GstPadProbeReturn onBuffer(GstPad*, GstPadProbeInfo*, gpointer) {
    ++g_pictures;
    if (g_awaitingFrame)
        g_pictureArrived = true;
    return GST_PAD_PROBE_OK;
}

class SetState final : public QRunnable {
public:
    SetState(GstElement* element, GstState state)
        : m_element(element)
        , m_state(state) {}
    void run() override { gst_element_set_state(m_element, m_state); }

private:
    GstElement* m_element;
    GstState m_state;
};

GstElement* makePlaybin(const QByteArray& uri, QQuickItem* item) {
    GstElement* playbin = gst_element_factory_make("playbin3", nullptr);
    GstElement* video = gst_element_factory_make("glsinkbin", nullptr);
    GstElement* qml = gst_element_factory_make("qml6glsink", nullptr);
    g_object_set(qml, "widget", item, nullptr);
    g_object_set(video, "sink", qml, nullptr);
    GstElement* audio = gst_element_factory_make("fakesink", nullptr);
    g_object_set(audio, "sync", TRUE, nullptr);
    // The captions go to a clocked sink that does not hold the start, as in the app, which draws
    // them itself when the viewer has them on. Without a sink of its own playbin3 burns them into
    // every picture, and holds each picture until the captions' segment for its time has come.
    GstElement* text = gst_element_factory_make("fakesink", nullptr);
    g_object_set(text, "sync", TRUE, "async", FALSE, nullptr);
    g_object_set(playbin, "uri", uri.constData(), "video-sink", video, "audio-sink", audio, "text-sink", text,
                 nullptr);
    GstPad* pad = gst_element_get_static_pad(video, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &onBuffer, nullptr, nullptr);
    gst_object_unref(pad);
    return playbin;
}

} // namespace

int main(int argc, char* argv[]) {
    gst_init(&argc, &argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ostrel::applySceneGraphSettings(ostrel::SceneGraph::openGL);
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QByteArray uri = argv[1];
    const double seekTo = argc > 2 ? QByteArray(argv[2]).toDouble() : -1;
    // Making the sink once registers the QML video item.
    GstElement* probe = gst_element_factory_make("qml6glsink", nullptr);
    if (!probe)
        return 3;
    gst_object_ref_sink(probe);
    gst_object_unref(probe);

    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Window\nimport org.freedesktop.gstreamer.Qt6GLVideoItem\n"
                    "Window { width: 390; height: 844; visible: true; color: \"black\"\n"
                    "  GstGLQt6VideoItem { objectName: \"video\"; anchors.fill: parent } }");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    auto* item = window->findChild<QQuickItem*>(QStringLiteral("video"));
    GstElement* playbin = nullptr;
    auto seek = [&] {
        bench::writeMark("seek");
        gst_element_seek_simple(playbin, GST_FORMAT_TIME,
                                static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                static_cast<gint64>(seekTo * GST_SECOND));
        // A flushing seek returns once the old pictures are gone; the next one is the target.
        g_pendingMark = "seek-drawn";
        g_pictureArrived = false;
        g_awaitingFrame = true;
    };
    // Where playing went on from, a moment after the seek's first picture.
    auto checkSeek = [&] {
        gint64 at = 0;
        if (gst_element_query_position(playbin, GST_FORMAT_TIME, &at) &&
            bench::seekLanded(static_cast<double>(at) / GST_SECOND, seekTo))
            bench::writeMark("seek-landed");
    };
    std::atomic<uint64_t> picturesAtFirst = 0; // none until the first picture is drawn
    std::atomic<bool> keptPlaying = false;
    // Runs on the render thread: the frame after a picture arrived is the one that shows it.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (picturesAtFirst && g_pictures >= picturesAtFirst + bench::kKeptPlayingPictures &&
                !keptPlaying.exchange(true))
                bench::writeMark("kept-playing");
            if (!g_pictureArrived.exchange(false) || !g_awaitingFrame.exchange(false))
                return;
            const char* mark = g_pendingMark;
            bench::writeMark(mark);
            const bool first = std::strcmp(mark, "first-video-frame") == 0;
            if (first)
                picturesAtFirst = g_pictures.load();
            if (seekTo >= 0)
                QMetaObject::invokeMethod(
                    window,
                    [&, first] {
                        if (first)
                            QTimer::singleShot(4000, window, seek);
                        else
                            QTimer::singleShot(bench::kSeekSettleMsec, window, checkSeek);
                    },
                    Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // The tap comes once the window has been drawn, as in the app.
    QTimer::singleShot(500, window, [&] {
        bench::writeMark("tap");
        g_pendingMark = "first-video-frame";
        g_awaitingFrame = true;
        playbin = makePlaybin(uri, item);
        gst_element_set_state(playbin, GST_STATE_READY);
        window->scheduleRenderJob(new SetState(playbin, GST_STATE_PLAYING),
                                  QQuickWindow::BeforeSynchronizingStage);
        window->update();
    });
    const int code = QGuiApplication::exec();
    if (playbin) {
        gst_element_set_state(playbin, GST_STATE_NULL);
        gst_object_unref(playbin);
    }
    return code;
}
