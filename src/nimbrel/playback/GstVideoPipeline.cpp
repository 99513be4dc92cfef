// The one place that speaks to GStreamer: playbin3 into an app sink that hands the decoder's
// pictures to the video item (or a counting sink off screen), a synchronised text sink for
// captions, and the bus read on the GUI thread as its messages arrive.
#include "nimbrel/playback/VideoPipeline.h"

#include "foundation/Handover.h"
#include "foundation/Log.h"
#include "nimbrel/playback/CaptionFile.h"
#include "nimbrel/playback/PictureItem.h"
#include "nimbrel/playback/PlaylistTraits.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTimer>

#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace ostrel {
namespace {

/// The plugins a stream plays through, first those the pipeline's own elements come from, then
/// those it finds as the stream prerolls: the HTTP source, the adaptive and transport demuxers,
/// the parsers, the decoders, the captions' parser and the converters before the sinks.
constexpr std::array kStreamPlugins{
    "playback",
    "coreelements",
    "app",
    "volume",
    "typefindfunctions",
    "soup",
    "adaptivedemux2",
    "mpegtsdemux",
    "isomp4",
    "videoparsersbad",
    "audioparsers",
    "libav",
    "subparse",
    "audioconvert",
    "audioresample",
    "videoconvertscale",
    "deinterlace",
    "videofilter",
};

/// The elements a pipeline is made of before its stream is known. The first of each kind sets up
/// its class (its pads, their formats, its properties), which takes longer than making it.
constexpr std::array kPipelineElements{
    "playbin3", "videoconvert", "appsink", "fakesink", "volume",
};

/// Loads them once, on a worker thread, and makes and drops one of each of the pipeline's own
/// elements there. A first stream would otherwise load them itself, one after the other as it
/// finds them, after its address has been authorised, and the pipeline would set up its elements'
/// classes on the GUI thread; made ready meanwhile, they cost the stream nothing.
void loadStreamPluginsAhead() {
    static std::atomic<bool> started = false;
    if (started.exchange(true))
        return;
    prepareVideoOutput();
    QThreadPool::globalInstance()->start([] {
        for (const char* name : kStreamPlugins)
            if (GstPlugin* plugin = gst_plugin_load_by_name(name))
                gst_object_unref(plugin);
        for (const char* factory : kPipelineElements)
            if (GstElement* element = gst_element_factory_make(factory, nullptr)) {
                gst_object_ref_sink(element);
                gst_object_unref(element);
            }
    });
}

/// Where no sound card exists (servers, CI, the sandboxed device), sound goes to a clocked sink so
/// that playback still runs at its own pace.
bool hasSoundOutput() {
    if (const char* forced = std::getenv("OSTREL_AUDIO_OUTPUT"))
        return std::string_view(forced) != "none";
    if (std::getenv("PULSE_SERVER"))
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        if (QFile::exists(QString::fromLocal8Bit(runtime) + "/pulse/native") ||
            QFile::exists(QString::fromLocal8Bit(runtime) + "/pipewire-0"))
            return true;
    }
    QFile cards(QStringLiteral("/proc/asound/cards"));
    if (!cards.open(QIODevice::ReadOnly))
        return false;
    return !cards.readAll().contains("no soundcards");
}

QString plainCaption(const char* data, gsize size) {
    // Cues arrive as Pango markup; captions are drawn as plain text.
    QString text = QString::fromUtf8(data, static_cast<qsizetype>(size));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    text.remove(tags);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.trimmed();
}

/// Whether the streams found hold a picture or sound to play; true while none are known yet.
bool holdsPictureOrSound(GstStreamCollection* collection) {
    const guint count = gst_stream_collection_get_size(collection);
    for (guint i = 0; i < count; ++i)
        if (gst_stream_get_stream_type(gst_stream_collection_get_stream(collection, i)) &
            (GST_STREAM_TYPE_VIDEO | GST_STREAM_TYPE_AUDIO))
            return true;
    return count == 0;
}

PipelineFailure classify(GError* error, const QString& debug) {
    const QString all = QString::fromUtf8(error->message) + QLatin1Char(' ') + debug;
    if (all.contains(QLatin1String("403")) || all.contains(QLatin1String("Forbidden")) ||
        g_error_matches(error, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_AUTHORIZED))
        return PipelineFailure::forbidden;
    if (all.contains(QLatin1String("404")) || all.contains(QLatin1String("Not Found")) ||
        g_error_matches(error, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND))
        return PipelineFailure::notFound;
    if (error->domain == GST_RESOURCE_ERROR)
        return PipelineFailure::network;
    if (error->domain == GST_STREAM_ERROR)
        return PipelineFailure::decode;
    return PipelineFailure::other;
}

/// The sound sink behind a volume of its own. Without one, playbin makes its own software volume
/// for the sink, and that element and its pads outlive every pipeline; finding this one, it sets
/// volume and mute here instead.
GstElement* withOwnVolume(GstElement* sink) {
    GstElement* volume = gst_element_factory_make("volume", nullptr);
    if (!volume)
        return sink;
    GstElement* bin = gst_bin_new(nullptr);
    gst_bin_add_many(GST_BIN(bin), volume, sink, nullptr);
    gst_element_link(volume, sink);
    GstPad* pad = gst_element_get_static_pad(volume, "sink");
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad));
    gst_object_unref(pad);
    return bin;
}

/// The software video decoder starts a thread for every processor each time it opens, and it
/// opens again as the stream changes; each thread leaves its allocations in an allocator arena of
/// its own. One decodes these streams in step, and ten seconds into an episode the app holds
/// some three megabytes less than with two.
constexpr int kDecoderThreads = 1;

/// How far ahead the adaptive demuxer downloads and parses. Its own default is 30 s, held in
/// memory (a few megabytes at these streams' rates, tens at a high one); ten seconds of segments
/// still ride out a slow download, and it tops up again as they play.
constexpr guint64 kBufferAheadNsec = 10 * GST_SECOND;

void configureElement(GstElement*, GstElement* element, gpointer) {
    GObjectClass* type = G_OBJECT_GET_CLASS(element);
    if (g_object_class_find_property(type, "max-threads"))
        g_object_set(element, "max-threads", kDecoderThreads, nullptr);
    if (g_object_class_find_property(type, "high-watermark-time") &&
        g_object_class_find_property(type, "max-buffering-time"))
        g_object_set(element, "high-watermark-time", kBufferAheadNsec, nullptr);
}

/// The media library's HLS demuxer reuses each stream's download for the next one after a seek,
/// and aborts the process when the one before is still being wound up; a seek that cancels
/// downloads as they finish may also crash its download thread. A seek that closely follows
/// another, or one sent while the streams fill just after the preroll (as a start at a saved place
/// did), meets that. So a seek is sent only once the one before has completed and the pipeline has
/// stood this long since it was last ready, the start's too; seeks asked meanwhile are held, and
/// only the last is sent.
constexpr int kSeekSettleMsec = 300;

/// How long after a stream's first picture the window lets go of the resources it keeps for
/// what it no longer draws.
constexpr int kReleaseAfterFirstPictureMsec = 1000;

/// An item that has left the scene shows nothing; the pipeline plays without a picture then.
bool inScene(const QQuickItem* item) {
    return item && (item->parentItem() || item->window());
}

/// Whether the picture can be drawn: the offscreen platform draws no window, so there a clocked
/// sink stands in for the picture.
bool canDrawPicture(const QQuickItem* item) {
    return inScene(item) && QGuiApplication::platformName() != QLatin1String("offscreen");
}

/// What draws the windows here: OpenGL on a graphics card or on the processor, or Qt's own
/// software renderer, which opens no OpenGL at all.
enum class Rasteriser { unknown, graphicsCard, software, painter };
Rasteriser g_rasteriser = Rasteriser::unknown; // learnt on the GUI thread before the first sink

/// Asked once: every window draws with the same. OpenGL's own is asked of a context made for it.
Rasteriser learnRasteriser() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return Rasteriser::unknown;
    // The backend asked for, by the app or from outside; what the windows draw with once one is made.
    if (QQuickWindow::sceneGraphBackend() == QLatin1String("software")) {
        LOG_INFO("playback: pictures are drawn by the scene graph's software renderer");
        return Rasteriser::painter;
    }
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return Rasteriser::unknown;
    const QByteArray renderer(reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)));
    context.doneCurrent();
    LOG_INFO("playback: pictures are drawn by " + renderer.toStdString());
    return isSoftwareRasteriser(renderer) ? Rasteriser::software : Rasteriser::graphicsCard;
}

/// The pictures the video item takes: the decoder's planar YUV as it is in memory, which the
/// item's shader converts where the picture is drawn. A software rasteriser runs that shader on
/// the processor through its general path, which costs more there than the processor's own vector
/// code converting every picture (measured on a 640 by 360 stream drawn at 390 by 219) while
/// the converted picture draws on its fastest path; so there the item is handed colours. Qt's
/// software renderer draws an image of each picture: it is handed colours in the order of Qt's own
/// images, which it takes without a conversion of its own.
const char* pictureCaps() {
    switch (g_rasteriser) {
    case Rasteriser::software:
        return "video/x-raw, format=(string)RGBA";
    case Rasteriser::painter:
        return G_BYTE_ORDER == G_LITTLE_ENDIAN ? "video/x-raw, format=(string)BGRx"
                                               : "video/x-raw, format=(string)xRGB";
    default:
        return "video/x-raw, format=(string){ I420, NV12 }";
    }
}

/// The app sink's own, on its streaming thread: where its pictures go, and the format of those
/// last seen.
struct PictureHandover {
    std::shared_ptr<PictureSlot> slot;
    GstCaps* caps = nullptr;
    GstVideoInfo info{};
    static void forget(gpointer data) {
        auto* handover = static_cast<PictureHandover*>(data);
        gst_caps_replace(&handover->caps, nullptr);
        delete handover;
    }
};

VideoFrame::Matrix colourMatrixOf(const GstVideoInfo& info) {
    switch (info.colorimetry.matrix) {
    case GST_VIDEO_COLOR_MATRIX_BT601:
    case GST_VIDEO_COLOR_MATRIX_FCC:
        return VideoFrame::Matrix::bt601;
    case GST_VIDEO_COLOR_MATRIX_BT709:
    case GST_VIDEO_COLOR_MATRIX_SMPTE240M:
        return VideoFrame::Matrix::bt709;
    default: // unsaid: as a picture of that size usually is
        return GST_VIDEO_INFO_HEIGHT(&info) <= 576 ? VideoFrame::Matrix::bt601 : VideoFrame::Matrix::bt709;
    }
}

/// The sample's picture, mapped in place and held mapped for as long as the frame lives.
std::shared_ptr<const VideoFrame> frameOf(GstSample* sample, PictureHandover& handover) {
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer)
        return nullptr;
    if (caps != handover.caps) {
        if (!gst_video_info_from_caps(&handover.info, caps))
            return nullptr;
        gst_caps_replace(&handover.caps, caps);
    }
    const GstVideoInfo& info = handover.info;
    auto mapped = std::make_unique<GstVideoFrame>();
    if (!gst_video_frame_map(mapped.get(), &info, buffer, GST_MAP_READ)) // holds the buffer
        return nullptr;
    auto frame = std::make_shared<VideoFrame>();
    switch (GST_VIDEO_INFO_FORMAT(&info)) {
    case GST_VIDEO_FORMAT_NV12:
        frame->layout = VideoFrame::Layout::nv12;
        break;
    case GST_VIDEO_FORMAT_RGBA:
        frame->layout = VideoFrame::Layout::rgba;
        break;
    case GST_VIDEO_FORMAT_BGRx:
    case GST_VIDEO_FORMAT_xRGB:
        frame->layout = VideoFrame::Layout::rgb32;
        break;
    default:
        frame->layout = VideoFrame::Layout::i420;
        break;
    }
    frame->matrix = colourMatrixOf(info);
    frame->fullRange = info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255;
    frame->size = QSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
    if (GST_VIDEO_INFO_PAR_N(&info) > 0 && GST_VIDEO_INFO_PAR_D(&info) > 0)
        frame->pixelAspect = static_cast<double>(GST_VIDEO_INFO_PAR_N(&info)) / GST_VIDEO_INFO_PAR_D(&info);
    for (int i = 0; i < frame->planeCount(); ++i) {
        const int component = i == 0 ? 0 : 1; // a chroma plane has the first chroma's size
        frame->planes[static_cast<size_t>(i)] = {
            static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(mapped.get(), i)),
            GST_VIDEO_FRAME_PLANE_STRIDE(mapped.get(), i),
            QSize(GST_VIDEO_FRAME_COMP_WIDTH(mapped.get(), component),
                  GST_VIDEO_FRAME_COMP_HEIGHT(mapped.get(), component))};
    }
    frame->memory = std::shared_ptr<GstVideoFrame>(mapped.release(), [](GstVideoFrame* held) {
        gst_video_frame_unmap(held);
        delete held;
    });
    return frame;
}

/// On the sink's streaming thread, for the picture it prerolls on and each it renders in time.
template <GstSample* (*pull)(GstAppSink*)> GstFlowReturn handOverPicture(GstAppSink* sink, gpointer data) {
    auto* handover = static_cast<PictureHandover*>(data);
    if (GstSample* sample = pull(sink)) {
        if (auto frame = frameOf(sample, *handover))
            handover->slot->put(std::move(frame));
        gst_sample_unref(sample);
    }
    return GST_FLOW_OK;
}

/// Tells the decoder that the sink reads planes at any stride and offset, so that it hands over
/// its own buffers rather than copying each picture into a plain one.
GstPadProbeReturn acceptVideoMeta(GstPad*, GstPadProbeInfo* info, gpointer) {
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
    if (query && GST_QUERY_TYPE(query) == GST_QUERY_ALLOCATION &&
        !gst_query_find_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr))
        gst_query_add_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
    return GST_PAD_PROBE_OK;
}

/// The video item's sink: synchronised to the clock as a video sink is, dropping pictures that
/// come too late to be worth drawing and telling the decoder so.
GstElement* makePictureSink(PictureItem& item) {
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    GstCaps* caps = gst_caps_from_string(pictureCaps());
    g_object_set(sink, "caps", caps, "sync", TRUE, "qos", TRUE, "max-lateness",
                 static_cast<gint64>(20 * GST_MSECOND), "max-buffers", 1, "enable-last-sample", FALSE,
                 nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &handOverPicture<&gst_app_sink_pull_preroll>;
    callbacks.new_sample = &handOverPicture<&gst_app_sink_pull_sample>;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new PictureHandover{item.frames()},
                               &PictureHandover::forget);
    if (GstPad* pad = gst_element_get_static_pad(sink, "sink")) {
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM, &acceptVideoMeta, nullptr, nullptr);
        gst_object_unref(pad);
    }
    return sink;
}

GstPadProbeReturn dropEndOfStream(GstPad*, GstPadProbeInfo* info, gpointer) {
    return GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_EOS ? GST_PAD_PROBE_DROP
                                                                           : GST_PAD_PROBE_OK;
}

/// Drops the end of the master playlist from now on, if the element is a stream demuxer, and waits
/// out one being read: the pad's probes and its handlers run under its stream lock.
void stopReadingMasterPlaylist(GstElement* element) {
    const GType demuxer = g_type_from_name("GstAdaptiveDemux2");
    if (demuxer == 0 || !g_type_is_a(G_OBJECT_TYPE(element), demuxer))
        return;
    if (GstPad* sink = gst_element_get_static_pad(element, "sink")) {
        gst_pad_add_probe(sink, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &dropEndOfStream, nullptr, nullptr);
        GST_PAD_STREAM_LOCK(sink);
        GST_PAD_STREAM_UNLOCK(sink);
        gst_object_unref(sink);
    }
}

void onDemuxerAddedInTeardown(GstBin*, GstBin*, GstElement* element, gpointer) {
    stopReadingMasterPlaylist(element);
}

/// Keeps a pipeline's stream demuxers from starting on a master playlist while they stop. A demuxer
/// reads its master playlist when the playlist's end reaches it, then fetches the first media
/// playlist there and then. An end that arrives in the middle of its stop, after its scheduler has
/// stopped, starts a fetch that the stop cancels (the media library aborts on the empty answer) or
/// that it refuses (the demuxer reads an error it was never given). A demuxer made as its master
/// playlist arrives, while the pipeline goes down, is reached the same way. So the ends are dropped
/// from now on, in the demuxers there are and those still to be made, and a master playlist being
/// read already is waited for (its fetch gives up by itself within seconds), as the stop would
/// wait for it anyway.
void stopReadingMasterPlaylists(GstElement* pipeline) {
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(&onDemuxerAddedInTeardown), nullptr);
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    for (GstIteratorResult step = GST_ITERATOR_OK; step != GST_ITERATOR_DONE && step != GST_ITERATOR_ERROR;) {
        step = gst_iterator_next(elements, &item);
        if (step == GST_ITERATOR_RESYNC)
            gst_iterator_resync(elements); // the pipeline changed meanwhile: its demuxers again
        if (step != GST_ITERATOR_OK)
            continue;
        stopReadingMasterPlaylist(static_cast<GstElement*>(g_value_get_object(&item)));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
}

/// What our code shares with GStreamer's streaming threads: a bus's wake-up, and the playlist
/// read as it arrives. The media library hands its threads their work behind locks of its own,
/// which ThreadSanitizer cannot see, and runs them from a pool, one pipeline's work after another's
/// on the same thread. So each thing shared is made, used and let go under this lock, on every
/// thread, which orders them where the sanitizer sees it. Nothing held here calls back into it.
std::mutex& streamsLock() {
    static std::mutex lock;
    return lock;
}

/// Brings a pipeline's bus messages to the GUI thread as they are posted. The bus calls its sync
/// handler on whichever thread posts, and a call may still be under way after the handler has been
/// replaced; so the handler sees only this object, which the bus keeps alive until its last call
/// has returned, and which never touches the pipeline. A message raises a flag and posts one drain
/// to the GUI thread; the messages themselves stay on the bus and are popped there. The flag and
/// the receiver are guarded by `streamsLock`.
class BusWakeup final : public std::enable_shared_from_this<BusWakeup> {
public:
    /// Starts waking `receiver`'s thread with `drain` for every batch of messages on `bus`.
    static std::shared_ptr<BusWakeup> attach(GstBus* bus, QObject* receiver, std::function<void()> drain) {
        std::shared_ptr<BusWakeup> wakeup;
        std::shared_ptr<BusWakeup>* held = nullptr;
        {
            const std::lock_guard lock(streamsLock());
            wakeup = std::shared_ptr<BusWakeup>(new BusWakeup(receiver, std::move(drain)));
            held = new std::shared_ptr<BusWakeup>(wakeup);
        }
        gst_bus_set_sync_handler(bus, &BusWakeup::onMessage, held, &BusWakeup::release);
        return wakeup;
    }

    /// On the GUI thread: nothing is posted after this returns, and a drain posted before does
    /// nothing. The receiver may go once it has returned.
    void detach(GstBus* bus) {
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        const std::lock_guard lock(streamsLock());
        m_receiver = nullptr;
        m_attached = false;
    }

private:
    BusWakeup(QObject* receiver, std::function<void()> drain)
        : m_receiver(receiver)
        , m_drain(std::move(drain)) {}

    static GstBusSyncReply onMessage(GstBus*, GstMessage*, gpointer held) {
        const std::lock_guard lock(streamsLock());
        (*static_cast<std::shared_ptr<BusWakeup>*>(held))->raise();
        return GST_BUS_PASS;
    }

    /// Wherever the bus lets go of its handler: on the GUI thread as it is replaced, or on the
    /// streaming thread whose call returned last.
    static void release(gpointer held) {
        const std::lock_guard lock(streamsLock());
        delete static_cast<std::shared_ptr<BusWakeup>*>(held);
    }

    void raise() {
        if (std::exchange(m_queued, true) || !m_receiver)
            return; // a drain is on its way and will pop this message too
        handover::post(m_receiver, [self = shared_from_this()] {
            bool attached = false;
            {
                // Lowered before popping: a message posted during the drain posts the next one.
                const std::lock_guard lock(streamsLock());
                attached = self->m_attached;
                self->m_queued = false;
            }
            if (attached)
                self->m_drain();
        });
    }

    QObject* m_receiver;
    bool m_attached = true;
    bool m_queued = false;
    const std::function<void()> m_drain; // called on the receiver's thread
};

class GstVideoPipeline final : public VideoPipeline {
public:
    GstVideoPipeline() {
        m_seekTimer.setSingleShot(true);
        m_seekTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_seekTimer, &QTimer::timeout, &m_context, [this] { sendHeldSeek(); });
    }
    ~GstVideoPipeline() override { teardown(); }

    void setListener(PipelineListener* listener) override { m_listener = listener; }
    void setVideoItem(QQuickItem* item) override { m_item = item; }
    void setMaxBitrate(int kbps) override { m_maxKbps = kbps; }
    void setCaptionsWanted(bool wanted) override {
        m_captionsWanted = wanted;
        if (wanted)
            m_captionsLeftOut = false; // the next opening fetches them again
    }
    void prepare() override { loadStreamPluginsAhead(); }

    void load(const QUrl& url, double startSeconds) override {
        teardown();
        m_frames = 0;
        m_height = 0;
        m_startSeconds = startSeconds;
        m_phase = Phase::prerolling;
        m_buffering = false;
        m_wantPlaying = false;
        if (url != m_url)
            m_captionsLeftOut = false;
        m_url = url;
        m_stillsOnly = std::make_shared<std::atomic<bool>>(false);
        build();
        g_object_set(m_playbin, "uri", url.toString(QUrl::FullyEncoded).toUtf8().constData(), nullptr);
        if (m_maxKbps > 0)
            g_object_set(m_playbin, "connection-speed", static_cast<guint64>(m_maxKbps), nullptr);
        gst_element_set_state(m_playbin, GST_STATE_READY);
        gst_element_set_state(m_playbin, GST_STATE_PAUSED);
    }

    void play() override {
        m_wantPlaying = true;
        if (m_playbin && !m_buffering && !starting())
            gst_element_set_state(m_playbin, GST_STATE_PLAYING);
    }
    void pause() override {
        m_wantPlaying = false;
        if (!m_playbin || starting())
            return;
        gst_element_set_state(m_playbin, GST_STATE_PAUSED);
        // Buffering had paused the pipeline already: no change of state comes to say so.
        if (m_buffering && m_listener)
            m_listener->pipelinePaused();
    }
    void stop() override { teardown(); }

    void seek(double streamSeconds) override {
        if (!m_playbin)
            return;
        m_phase = Phase::seeking;
        m_heldSeek = streamSeconds;
        sendHeldSeek();
    }
    void setVolume(double volume) override {
        m_volume = volume;
        if (m_playbin)
            g_object_set(m_playbin, "volume", volume, nullptr);
    }
    void setMuted(bool muted) override {
        m_muted = muted;
        if (m_playbin)
            g_object_set(m_playbin, "mute", muted ? TRUE : FALSE, nullptr);
    }

    std::optional<double> position() const override {
        // While a seek is carried out the decoders' segments are being replaced, and the video
        // decoder answers a position asked then with a critical warning of the media library's.
        if (m_phase == Phase::startSeek || m_phase == Phase::seeking)
            return std::nullopt;
        gint64 value = 0;
        if (!m_playbin || !gst_element_query_position(m_playbin, GST_FORMAT_TIME, &value) || value < 0)
            return std::nullopt;
        return static_cast<double>(value) / GST_SECOND;
    }
    std::optional<double> duration() const override {
        gint64 value = 0;
        if (!m_playbin || !gst_element_query_duration(m_playbin, GST_FORMAT_TIME, &value) || value <= 0)
            return std::nullopt;
        return static_cast<double>(value) / GST_SECOND;
    }
    std::optional<std::pair<double, double>> seekableRange() const override {
        if (!m_playbin)
            return std::nullopt;
        GstQuery* query = gst_query_new_seeking(GST_FORMAT_TIME);
        gboolean seekable = FALSE;
        gint64 start = -1, end = -1;
        if (gst_element_query(m_playbin, query))
            gst_query_parse_seeking(query, nullptr, &seekable, &start, &end);
        gst_query_unref(query);
        if (!seekable || start < 0 || end < start)
            return std::nullopt;
        return std::pair{start / 1e9, end / 1e9};
    }
    uint64_t framesShown() const override { return m_frames.load(); }
    void callAtNextPicture(std::function<void()> reached) override {
        m_atPicture = std::move(reached);
        m_pictureWanted = true;
    }
    int pictureHeight() const override { return m_height.load(); }

private:
    enum class Phase { idle, prerolling, startSeek, ready, seeking };

    /// Until the stream stands where it starts, it stays PAUSED (it may still wait for its sink, or
    /// hold the seek to a saved place); it plays then if asked meanwhile.
    bool starting() const { return m_phase == Phase::prerolling || m_phase == Phase::startSeek; }

    void build() {
        // GStreamer starts with the first stream, not with the player made at launch.
        prepareVideoOutput();
        m_playbin = gst_element_factory_make("playbin3", nullptr);
        g_signal_connect(m_playbin, "element-setup", G_CALLBACK(configureElement), nullptr);
        g_signal_connect(m_playbin, "deep-element-added", G_CALLBACK(&GstVideoPipeline::onElementAdded),
                         nullptr);
        g_signal_connect_data(
            m_playbin, "source-setup", G_CALLBACK(&GstVideoPipeline::onSourceSetup),
            PlaylistRead::copyOf({this, m_generation, m_captionsLeftOut, m_stillsOnly, {}, 0}),
            &PlaylistRead::forget, GConnectFlags{});
        GstElement* video = nullptr;
        GstElement* probeTarget = nullptr;
        auto* item = qobject_cast<PictureItem*>(m_item.data());
        if (item && canDrawPicture(item)) {
            video = makePictureSink(*item);
            m_pictures = item->frames();
            probeTarget = video;
        } else {
            video = gst_element_factory_make("fakesink", nullptr);
            g_object_set(video, "sync", TRUE, nullptr);
            probeTarget = video;
        }
        GstElement* audio = hasSoundOutput() ? gst_element_factory_make("autoaudiosink", nullptr) : nullptr;
        if (!audio) {
            audio = gst_element_factory_make("fakesink", nullptr);
            g_object_set(audio, "sync", TRUE, nullptr);
        }
        GstElement* text = gst_element_factory_make("appsink", nullptr);
        g_object_set(text, "sync", TRUE, "async", FALSE, "max-buffers", 8, nullptr);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = &GstVideoPipeline::onCaptionSample;
        gst_app_sink_set_callbacks(GST_APP_SINK(text), &callbacks, this, nullptr);
        g_object_set(m_playbin, "video-sink", video, "audio-sink", withOwnVolume(audio), "text-sink", text,
                     "volume", m_volume, "mute", m_muted ? TRUE : FALSE, nullptr);

        if (GstPad* pad = gst_element_get_static_pad(probeTarget, "sink")) {
            gst_pad_add_probe(
                pad,
                static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                &GstVideoPipeline::onVideoProbe, this, nullptr);
            gst_object_unref(pad);
        }
        GstBus* bus = gst_element_get_bus(m_playbin);
        m_wakeup = BusWakeup::attach(bus, &m_context, [this] { drainBus(); });
        gst_object_unref(bus);
    }

    /// Sends the seek held, unless one is under way or the pipeline has not stood long enough since
    /// it was last ready; the timer or the seek's completion sends it then.
    void sendHeldSeek() {
        if (!m_playbin || !m_heldSeek || m_seekUnderWay)
            return;
        if (m_sinceReady.isValid() && m_sinceReady.elapsed() < kSeekSettleMsec) {
            m_seekTimer.start(kSeekSettleMsec - static_cast<int>(m_sinceReady.elapsed()));
            return;
        }
        sendSeek(*std::exchange(m_heldSeek, std::nullopt));
    }

    void sendSeek(double streamSeconds) {
        m_seekUnderWay =
            gst_element_seek_simple(m_playbin, GST_FORMAT_TIME,
                                    static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                    static_cast<gint64>(streamSeconds * GST_SECOND));
        if (!m_seekUnderWay)
            refuseSeek(streamSeconds);
    }

    /// The media library refuses a seek when any of its streams does: under load the captions'
    /// rendition refused one soon after the start, while the picture and sound went to the place and
    /// reported it done. Left so, the pipeline waited in its seeking phase for a completion it no
    /// longer expected, its position unread; and a demuxer that refused a seek is not sent another.
    /// The refusal is reported as a failure, on the next turn, and the stream starts again at the
    /// place.
    void refuseSeek(double streamSeconds) {
        LOG_WARNING("playback: the stream refused a seek to " + std::to_string(streamSeconds) + " s");
        // A caption rendition that does not reach the place refuses the seek for the picture too.
        // Unwanted, it is left out of the stream opened again there.
        if (!m_captionsWanted)
            m_captionsLeftOut = true;
        teardown();
        QMetaObject::invokeMethod(
            &m_context,
            [this, generation = m_generation] {
                if (generation == m_generation && m_listener)
                    m_listener->pipelineFailed(PipelineFailure::network,
                                               QStringLiteral("the stream refused a seek"));
            },
            Qt::QueuedConnection);
    }

    void teardown() {
        m_phase = Phase::idle;
        m_heldSeek.reset();
        m_seekUnderWay = false;
        m_sinceReady.invalidate();
        m_seekTimer.stop();
        m_pictureWanted = false;
        m_atPicture = {};
        if (!m_playbin)
            return;
        ++m_generation;
        // Before the pipeline goes: no drain of it may run once it has.
        if (GstBus* bus = gst_element_get_bus(m_playbin)) {
            m_wakeup->detach(bus);
            gst_object_unref(bus);
        }
        m_wakeup.reset();
        stopReadingMasterPlaylists(m_playbin);
        gst_element_set_state(m_playbin, GST_STATE_NULL);
        gst_object_unref(m_playbin);
        m_playbin = nullptr;
        // The stream's last picture goes with it, back to its decoder.
        if (m_pictures)
            std::exchange(m_pictures, nullptr)->clear();
    }

    /// A player that covers the window hides the screens beneath it, but the window keeps the
    /// pipeline states (shader programs, some 3 MB of them under a show page) and other cached
    /// resources it made for them. A moment after the first picture, so that the player's own,
    /// just made for its first frames, are not made again while the picture is awaited, the
    /// window lets them go; what it still draws makes its own again from the shader cache.
    /// Nothing is set off without a picture on screen.
    void releaseWhatIsHidden() {
        if (QQuickWindow* window = m_item ? m_item->window() : nullptr)
            QTimer::singleShot(kReleaseAfterFirstPictureMsec, window, &QQuickWindow::releaseResources);
    }

    static GstPadProbeReturn onVideoProbe(GstPad*, GstPadProbeInfo* info, gpointer self) {
        auto* p = static_cast<GstVideoPipeline*>(self);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
            if (++p->m_frames == 1)
                handover::post(&p->m_context, [p] { p->releaseWhatIsHidden(); });
            // The sink takes this picture as it has handed the last one to the screen, whose
            // redraw is asked for on the GUI thread just before this call reaches it.
            if (p->m_pictureWanted.exchange(false))
                handover::post(&p->m_context, [p] {
                    if (auto reached = std::exchange(p->m_atPicture, {}))
                        reached();
                });
        } else if (GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
                   event && GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
            GstCaps* caps = nullptr;
            gst_event_parse_caps(event, &caps);
            gint height = 0;
            if (caps && gst_caps_get_size(caps) > 0 &&
                gst_structure_get_int(gst_caps_get_structure(caps, 0), "height", &height))
                p->m_height = height;
        }
        return GST_PAD_PROBE_OK;
    }

    /// The stream's own playlist as its source downloads it, for one pipeline. Made on the GUI
    /// thread, copied where the source is made and read on the source's thread: it is made, read
    /// and let go under `streamsLock`.
    struct PlaylistRead {
        GstVideoPipeline* pipeline;
        uint64_t generation;
        bool withoutCaptions;
        /// Set, before the media library reads the playlist, when it holds stills alone.
        std::shared_ptr<std::atomic<bool>> stillsOnly;
        QByteArray document;
        /// The playlist's length as its server gave it, while it is held back until whole; -1
        /// once it has passed, or where no length was given and each piece passes as it comes.
        gint64 length = 0;
        static PlaylistRead* copyOf(const PlaylistRead& read) {
            const std::lock_guard lock(streamsLock());
            return new PlaylistRead(read);
        }
        static void drop(gpointer read) {
            const std::lock_guard lock(streamsLock());
            delete static_cast<PlaylistRead*>(read);
        }
        static void forget(gpointer read, GClosure*) { drop(read); }
    };
    /// A playlist this long is no playlist a player is handed; reading stops there.
    static constexpr qsizetype kPlaylistReadLimit = 1 << 20;

    /// Each caption parser the stream's captions get reads their files as the demuxer left them.
    static void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer) {
        GstElementFactory* factory = gst_element_get_factory(element);
        if (!factory || std::string_view(GST_OBJECT_NAME(factory)) != "subparse")
            return;
        if (GstPad* pad = gst_element_get_static_pad(element, "sink")) {
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &GstVideoPipeline::onCaptionFile, nullptr,
                              nullptr);
            gst_object_unref(pad);
        }
    }

    /// On the demuxer's thread: a caption file whose line ends the demuxer doubled gets single ones
    /// back before the parser reads it.
    static GstPadProbeReturn onCaptionFile(GstPad*, GstPadProbeInfo* info, gpointer) {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
            return GST_PAD_PROBE_OK;
        const QByteArray file(reinterpret_cast<const char*>(map.data), static_cast<qsizetype>(map.size));
        gst_buffer_unmap(buffer, &map);
        const QByteArray mended = withSingleLineEnds(file);
        if (mended.size() == file.size())
            return GST_PAD_PROBE_OK;
        GstBuffer* out = gst_buffer_new_memdup(mended.constData(), static_cast<gsize>(mended.size()));
        gst_buffer_copy_into(out, buffer, GST_BUFFER_COPY_METADATA, 0, static_cast<gsize>(-1));
        gst_buffer_unref(buffer);
        GST_PAD_PROBE_INFO_DATA(info) = out;
        return GST_PAD_PROBE_OK;
    }

    static void onSourceSetup(GstElement*, GstElement* source, gpointer read) {
        GstPad* pad = gst_element_get_static_pad(source, "src");
        if (!pad)
            return;
        gst_pad_add_probe(
            pad,
            static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
            &GstVideoPipeline::onPlaylistData, PlaylistRead::copyOf(*static_cast<const PlaylistRead*>(read)),
            &PlaylistRead::drop);
        gst_object_unref(pad);
    }

    /// Leaves the captions out of a piece of the playlist where they are left out, or where the
    /// piece names captions that cannot be shown here.
    static void mendPlaylist(PlaylistRead& read, char* text, qsizetype size) {
        if (!read.withoutCaptions && namesUnshowableCaptions(QByteArray::fromRawData(text, size))) {
            LOG_INFO("playback: the stream's captions cannot be shown here; it plays without them");
            read.withoutCaptions = true;
        }
        if (read.withoutCaptions)
            leaveOutCaptions(text, size);
    }

    /// On the source's thread: gathers the playlist as it passes and, once it is whole, tells the
    /// GUI thread what it holds. A master of many renditions comes in several pieces, with lines
    /// across their edges and its captions' codecs named after the captions, so a playlist whose
    /// length is known is held back and passed on whole, mended (without its captions where they
    /// are left out, or cannot be shown here). The pipeline is torn down, which stops this
    /// thread, before it goes.
    static GstPadProbeReturn onPlaylistData(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
        const std::lock_guard lock(streamsLock());
        auto* read = static_cast<PlaylistRead*>(data);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
            GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
            if (read->document.isEmpty() && read->length == 0 &&
                !gst_pad_query_duration(pad, GST_FORMAT_BYTES, &read->length))
                read->length = -1;
            if (read->length < 0) {
                buffer = gst_buffer_make_writable(buffer);
                GST_PAD_PROBE_INFO_DATA(info) = buffer;
            }
            GstMapInfo map;
            if (gst_buffer_map(buffer, &map, read->length < 0 ? GST_MAP_READWRITE : GST_MAP_READ)) {
                const auto size = static_cast<qsizetype>(map.size);
                if (read->length < 0)
                    mendPlaylist(*read, reinterpret_cast<char*>(map.data), size);
                read->document.append(reinterpret_cast<const char*>(map.data), size);
                gst_buffer_unmap(buffer, &map);
            }
            const bool playlist = read->document.size() < 7 || read->document.startsWith("#EXTM3U");
            const bool readable = playlist && read->document.size() < kPlaylistReadLimit;
            if (read->length >= 0) {
                if (readable && read->document.size() < read->length)
                    return GST_PAD_PROBE_DROP; // passed on with the rest
                if (playlist && !read->withoutCaptions && namesUnshowableCaptions(read->document)) {
                    LOG_INFO("playback: the stream's captions cannot be shown here; it plays without them");
                    read->withoutCaptions = true;
                }
                if (playlist && read->withoutCaptions)
                    read->document = withoutCaptions(read->document);
                GstBuffer* whole = gst_buffer_new_memdup(read->document.constData(),
                                                         static_cast<gsize>(read->document.size()));
                gst_buffer_copy_into(whole, buffer, GST_BUFFER_COPY_FLAGS, 0, static_cast<gsize>(-1));
                gst_buffer_unref(buffer);
                GST_PAD_PROBE_INFO_DATA(info) = whole;
                read->length = -1;
            }
            return readable ? GST_PAD_PROBE_OK : GST_PAD_PROBE_REMOVE;
        }
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (!event || GST_EVENT_TYPE(event) != GST_EVENT_EOS)
            return GST_PAD_PROBE_OK;
        const PlaylistTraits traits = readPlaylistTraits(read->document);
        read->stillsOnly->store(traits.stillsOnly);
        handover::post(&read->pipeline->m_context,
                       [p = read->pipeline, generation = read->generation, traits] {
                           if (generation == p->m_generation)
                               p->playlistRead(traits);
                       });
        // A playlist of stills is given up as soon as the GUI thread hears of it. The media
        // library never hears its end, so that it starts no downloads that the teardown would
        // race: stopped just after they start, its download thread was seen never to end, and the
        // teardown waited for it for ever.
        return traits.stillsOnly ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_REMOVE;
    }

    void playlistRead(const PlaylistTraits& traits) {
        if (traits.stillsOnly)
            giveUp(PipelineFailure::unplayable,
                   QStringLiteral("the stream holds only still pictures for seeking"));
    }

    /// Gives the stream up for what it holds.
    void giveUp(PipelineFailure kind, const QString& why) {
        LOG_WARNING("playback: " + why.toStdString());
        teardown();
        if (m_listener)
            m_listener->pipelineFailed(kind, why);
    }

    static GstFlowReturn onCaptionSample(GstAppSink* sink, gpointer self) {
        auto* p = static_cast<GstVideoPipeline*>(self);
        GstSample* sample = gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_OK;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        // A cue is placed by its stream time, which only a segment in time gives; a cue in a
        // segment of another format has no place and is left out (its stream time cannot be asked).
        const GstSegment* segment = gst_sample_get_segment(sample);
        const bool timed = segment && segment->format == GST_FORMAT_TIME;
        GstMapInfo map;
        if (timed && buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const QString text = plainCaption(reinterpret_cast<const char*>(map.data), map.size);
            gst_buffer_unmap(buffer, &map);
            const GstClockTime pts = GST_BUFFER_PTS(buffer);
            const double at =
                GST_CLOCK_TIME_IS_VALID(pts)
                    ? static_cast<double>(gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts)) /
                          GST_SECOND
                    : 0.0;
            const double length = GST_BUFFER_DURATION_IS_VALID(buffer)
                                      ? static_cast<double>(GST_BUFFER_DURATION(buffer)) / GST_SECOND
                                      : 2.0;
            handover::post(&p->m_context, [p, text, at, length] {
                if (p->m_listener && !text.isEmpty())
                    p->m_listener->pipelineCaption(text, at, length);
            });
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    void drainBus() {
        if (!m_playbin)
            return;
        // A handler may tear the pipeline down or load another (which may reuse the old one's
        // address); stop at once when it does.
        const uint64_t generation = m_generation;
        GstBus* bus = gst_element_get_bus(m_playbin);
        while (m_generation == generation) {
            GstMessage* msg = gst_bus_pop(bus);
            if (!msg)
                break;
            handle(msg);
            gst_message_unref(msg);
        }
        gst_object_unref(bus);
    }

    void handle(GstMessage* msg) {
        switch (GST_MESSAGE_TYPE(msg)) {
        case GST_MESSAGE_ASYNC_DONE:
            asyncDone();
            break;
        case GST_MESSAGE_STATE_CHANGED: {
            if (GST_MESSAGE_SRC(msg) != GST_OBJECT(m_playbin))
                break;
            GstState old = GST_STATE_NULL, now = GST_STATE_NULL;
            gst_message_parse_state_changed(msg, &old, &now, nullptr);
            if (now == GST_STATE_PLAYING && m_listener)
                m_listener->pipelinePlaying();
            else if (old == GST_STATE_PLAYING && now == GST_STATE_PAUSED && m_listener)
                m_listener->pipelinePaused();
            break;
        }
        case GST_MESSAGE_BUFFERING: {
            gint percent = 100;
            gst_message_parse_buffering(msg, &percent);
            const bool buffering = percent < 100;
            if (buffering != m_buffering && m_phase == Phase::ready) {
                m_buffering = buffering;
                if (m_wantPlaying)
                    gst_element_set_state(m_playbin, buffering ? GST_STATE_PAUSED : GST_STATE_PLAYING);
            }
            if (m_listener)
                m_listener->pipelineBuffering(percent);
            break;
        }
        case GST_MESSAGE_STREAM_COLLECTION: {
            // A page or a document served in the stream's place may be taken for captions alone. It
            // prerolls with no picture, and a start at a saved place waits on its seek for ever.
            GstStreamCollection* collection = nullptr;
            gst_message_parse_stream_collection(msg, &collection);
            const bool playable = !collection || holdsPictureOrSound(collection);
            if (collection)
                gst_object_unref(collection);
            if (!playable)
                giveUp(PipelineFailure::decode, QStringLiteral("the stream holds neither picture nor sound"));
            break;
        }
        case GST_MESSAGE_EOS:
            if (m_listener)
                m_listener->pipelineEnded();
            break;
        case GST_MESSAGE_ERROR: {
            GError* error = nullptr;
            gchar* debug = nullptr;
            gst_message_parse_error(msg, &error, &debug);
            const QString details = QString::fromUtf8(debug ? debug : "");
            const PipelineFailure kind = classify(error, details);
            const QString message = QString::fromUtf8(error->message);
            LOG_WARNING("playback: pipeline error: " + message.toStdString() + " (" + details.toStdString() +
                        ")");
            g_error_free(error);
            g_free(debug);
            // The media library may fail on a playlist of stills before the word on it has come here.
            if (m_stillsOnly->load()) {
                playlistRead({true});
                break;
            }
            teardown();
            if (m_listener)
                m_listener->pipelineFailed(kind, message);
            break;
        }
        default:
            break;
        }
    }

    void asyncDone() {
        switch (m_phase) {
        case Phase::prerolling:
            m_sinceReady.start();
            if (m_startSeconds > 0) {
                // A saved place is reached by one seek alone, held as any other.
                m_phase = Phase::startSeek;
                m_heldSeek = m_startSeconds;
                sendHeldSeek();
                return;
            }
            standReady();
            return;
        case Phase::startSeek:
            if (m_seekUnderWay)
                standReady();
            return;
        case Phase::seeking:
            if (!m_seekUnderWay)
                return; // a state change's; the seek held is sent by its timer
            m_seekUnderWay = false;
            m_sinceReady.start();
            if (m_heldSeek) {
                sendHeldSeek(); // a later seek was asked meanwhile: the viewer waits for that one
                return;
            }
            m_phase = Phase::ready;
            if (m_listener)
                m_listener->pipelineSeekDone();
            return;
        case Phase::idle:
        case Phase::ready:
            return;
        }
    }

    /// The stream stands where it starts: prerolled, at its saved place if it has one.
    void standReady() {
        m_seekUnderWay = false;
        m_sinceReady.start();
        m_phase = Phase::ready;
        const uint64_t generation = m_generation;
        if (m_listener)
            m_listener->pipelinePrerolled();
        // The listener may have loaded another stream, which starts playing when it is ready.
        if (generation == m_generation && m_wantPlaying && m_playbin)
            gst_element_set_state(m_playbin, GST_STATE_PLAYING);
    }

    QObject m_context;
    std::shared_ptr<BusWakeup> m_wakeup; // the current pipeline's
    uint64_t m_generation = 0;           // counts pipelines torn down
    PipelineListener* m_listener = nullptr;
    QPointer<QQuickItem> m_item;
    GstElement* m_playbin = nullptr;
    std::shared_ptr<PictureSlot> m_pictures; // where the pipeline's pictures go, if drawn
    std::atomic<uint64_t> m_frames{0};
    std::function<void()> m_atPicture; // on the GUI thread
    std::atomic<bool> m_pictureWanted{false};
    std::atomic<int> m_height{0};
    Phase m_phase = Phase::idle;
    std::optional<double> m_heldSeek; // the last seek asked and not sent yet
    bool m_seekUnderWay = false;      // sent, and its completion not heard yet
    QElapsedTimer m_sinceReady;       // since the pipeline was last prerolled or sought
    QTimer m_seekTimer;               // sends the seek held once the pipeline has stood
    double m_startSeconds = 0;
    double m_volume = 1.0;
    bool m_muted = false;
    bool m_buffering = false;
    bool m_wantPlaying = false;
    int m_maxKbps = 0;
    QUrl m_url; // the stream opened last
    std::shared_ptr<std::atomic<bool>> m_stillsOnly = std::make_shared<std::atomic<bool>>(false);
    bool m_captionsWanted = true;
    /// The stream opens without its captions: a seek was refused while they were not wanted.
    bool m_captionsLeftOut = false;
};

} // namespace

void prepareVideoOutput() {
    static bool done = false;
    if (done)
        return;
    done = true;
    gst_init(nullptr, nullptr);
    g_rasteriser = learnRasteriser();
}

bool isSoftwareRasteriser(const QByteArray& renderer) {
    // A graphics card's driver may name the compiler it is built with ("LLVM 15.0.6"): only the
    // rasterisers' own names count.
    const QByteArray name = renderer.toLower();
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.contains(software))
            return true;
    return false;
}

std::unique_ptr<VideoPipeline> makeGstVideoPipeline() {
    return std::make_unique<GstVideoPipeline>();
}

} // namespace ostrel
