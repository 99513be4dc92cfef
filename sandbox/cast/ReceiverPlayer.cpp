/*
 * Plays one address at a time through a GStreamer playbin and keeps a plain state record beside it
 * for the receiver to report. load() builds a pipeline and asks for PAUSED, which completes in the
 * background; poll() picks the result off the bus and only then applies the waiting seek and the
 * play or pause wish. Until that point play(), pause() and seek() just record what is wanted.
 * poll() must therefore be called regularly, or a load never gets past "buffering" and its end or
 * failure goes unnoticed.
 */
#include "cast/ReceiverPlayer.h"

#include <gst/gst.h>

#include <chrono>
#include <cstdlib>

namespace sandbox::cast {

namespace {

constexpr int kTextFlag = 1 << 2; // playbin's "text" flag: draw the subtitle stream

// With sync on, the sink takes buffers at their clock time, so even a fakesink plays at normal
// speed instead of racing to the end. The property is looked up first, as not every element has
// it.
GstElement* makeSink(const char* factory) {
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (sink && g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync"))
        g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

// Wall-clock time since the epoch, so a first-frame time can be compared with times taken by other
// processes.
std::int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// What lives and dies with one load. While prerolled is false the playbin has not yet reached
// PAUSED, and state changes and seeks are held back.
struct ReceiverPlayer::Pipeline {
    GstElement* playbin = nullptr;
    GstBus* bus = nullptr;
    bool prerolled = false;
};

ReceiverPlayer::ReceiverPlayer() {
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
}

ReceiverPlayer::~ReceiverPlayer() {
    close();
}

void ReceiverPlayer::close() {
    if (!m_pipeline)
        return;
    // An element must be in NULL before its last reference goes. This also stops the streaming
    // threads, so the pad probe that holds a pointer to this player can't run afterwards.
    gst_element_set_state(m_pipeline->playbin, GST_STATE_NULL);
    gst_object_unref(m_pipeline->bus);
    gst_object_unref(m_pipeline->playbin);
    delete m_pipeline;
    m_pipeline = nullptr;
}

void ReceiverPlayer::load(const std::string& uri, bool live, double position, bool autoplay) {
    close();
    auto* p = new Pipeline;
    p->playbin = gst_element_factory_make("playbin", nullptr);
    if (!p->playbin) {
        delete p;
        // Volume and captions are the viewer's settings, not the media's, so they are carried into
        // the error state as well.
        m_state = PlayerState{"idle", "error", 0, std::nullopt, live, m_state.volume, m_state.captions};
        return;
    }
    // A window of its own where there is a display; otherwise the picture is decoded and dropped
    // in time, as a screen would show it.
    const char* display = std::getenv("DISPLAY");
    // An unset or empty DISPLAY means no window; a missing ximagesink also ends up at the fakesink
    // below.
    GstElement* video = display && *display ? gst_element_factory_make("ximagesink", nullptr) : nullptr;
    if (!video)
        video = makeSink("fakesink");
    m_firstFrameAt = 0;
    // The first picture to reach the sink is the one a screen shows first.
    if (GstPad* pad = gst_element_get_static_pad(video, "sink")) {
        // The callback runs on a streaming thread and removes itself after the first buffer, so
        // later pictures don't move the time.
        gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad*, GstPadProbeInfo*, gpointer self) {
                static_cast<ReceiverPlayer*>(self)->m_firstFrameAt = nowNanoseconds();
                return GST_PAD_PROBE_REMOVE;
            },
            this, nullptr);
        gst_object_unref(pad);
    }
    g_object_set(p->playbin, "uri", uri.c_str(), "video-sink", video, "audio-sink", makeSink("fakesink"),
                 "volume", m_state.volume, nullptr);
    p->bus = gst_element_get_bus(p->playbin);
    // Has to be set before setCaptions() below, which changes the playbin only when there is a
    // pipeline.
    m_pipeline = p;
    m_state.state = "buffering";
    m_state.idleReason.clear();
    m_state.position = live ? 0 : position;
    m_state.duration.reset();
    m_state.live = live;
    m_wantPlaying = autoplay;
    // The playbin can't seek yet, so a start such as 42.5 waits here until poll() sees the
    // preroll. Live media starts without one.
    m_pendingSeek = !live && position > 0 ? std::optional(position) : std::nullopt;
    m_liveStartedAt = -1;
    setCaptions(m_state.captions);
    gst_element_set_state(p->playbin, GST_STATE_PAUSED);
}

void ReceiverPlayer::play() {
    if (!m_pipeline)
        return;
    m_wantPlaying = true;
    if (m_pipeline->prerolled) {
        gst_element_set_state(m_pipeline->playbin, GST_STATE_PLAYING);
        m_state.state = "playing";
    }
}

void ReceiverPlayer::pause() {
    if (!m_pipeline)
        return;
    m_wantPlaying = false;
    if (m_pipeline->prerolled) {
        gst_element_set_state(m_pipeline->playbin, GST_STATE_PAUSED);
        m_state.state = "paused";
    }
}

// The target is held within the media: with a duration of 120, a seek to 130 goes to 120 and one
// to -5 goes to 0. While the duration is unknown there is no upper limit.
void ReceiverPlayer::seek(double position) {
    if (!m_pipeline || m_state.live)
        return;
    if (position < 0)
        position = 0;
    if (m_state.duration && position > *m_state.duration)
        position = *m_state.duration;
    if (!m_pipeline->prerolled) {
        m_pendingSeek = position;
        return;
    }
    // To the very point asked for, as a hand-over from the sender's own position wants, not back
    // to the key frame before it.
    gst_element_seek_simple(m_pipeline->playbin, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            static_cast<gint64>(position * GST_SECOND));
    // Stored at once, so a status sent right after the seek shows the target and not the old
    // position.
    m_state.position = position;
}

void ReceiverPlayer::setVolume(double volume) {
    // Kept even with no pipeline, as load() hands it to the next playbin; 1.4 becomes 1 and -0.2
    // becomes 0.
    m_state.volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    if (m_pipeline)
        g_object_set(m_pipeline->playbin, "volume", m_state.volume, nullptr);
}

void ReceiverPlayer::setCaptions(const std::optional<std::string>& language) {
    m_state.captions = language;
    if (!m_pipeline)
        return;
    int flags = 0;
    g_object_get(m_pipeline->playbin, "flags", &flags, nullptr);
    // Only the text bit changes: flags 0x13 become 0x17 with captions on and 0x13 again with them
    // off.
    flags = language ? (flags | kTextFlag) : (flags & ~kTextFlag);
    g_object_set(m_pipeline->playbin, "flags", flags, nullptr);
}

void ReceiverPlayer::stop(const std::string& reason) {
    const bool had = m_pipeline != nullptr;
    close();
    // A player that is already idle keeps its reason, so a stop after the natural end still
    // reports "finished".
    if (had || m_state.state != "idle") {
        m_state.state = "idle";
        m_state.idleReason = reason;
    }
}

bool ReceiverPlayer::poll() {
    if (!m_pipeline)
        return false;
    bool changed = false;
    while (GstMessage* message = gst_bus_pop(m_pipeline->bus)) {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ASYNC_DONE:
            // A flushing seek leads to another ASYNC_DONE. The flag makes sure the start-up steps
            // run once per load.
            if (!m_pipeline->prerolled) {
                m_pipeline->prerolled = true;
                if (m_pendingSeek) {
                    const double to = *m_pendingSeek;
                    m_pendingSeek.reset();
                    seek(to);
                }
                if (m_wantPlaying)
                    play();
                else
                    pause();
                changed = true;
            }
            break;
        case GST_MESSAGE_EOS:
            // Released here because this branch returns early. It must return: stop() has deleted
            // the pipeline whose bus the loop would read next.
            gst_message_unref(message);
            if (m_state.duration)
                m_state.position = *m_state.duration;
            stop("finished");
            return true;
        case GST_MESSAGE_ERROR:
            gst_message_unref(message);
            stop("error");
            return true;
        default:
            break;
        }
        gst_message_unref(message);
    }
    // A query that fails leaves the last known value. These updates don't count as a change, so
    // poll() doesn't return true each time the position moves.
    if (m_pipeline->prerolled) {
        gint64 at = 0;
        if (gst_element_query_position(m_pipeline->playbin, GST_FORMAT_TIME, &at) && at >= 0)
            m_state.position = static_cast<double>(at) / GST_SECOND;
        gint64 length = 0;
        if (!m_state.live && gst_element_query_duration(m_pipeline->playbin, GST_FORMAT_TIME, &length) &&
            length > 0)
            m_state.duration = static_cast<double>(length) / GST_SECOND;
    }
    return changed;
}

PlayerState ReceiverPlayer::state() const {
    return m_state;
}

std::optional<std::int64_t> ReceiverPlayer::firstFrameAt() const {
    const std::int64_t at = m_firstFrameAt;
    // 0 is the mark load() sets for no picture yet, reported as nullopt.
    return at > 0 ? std::optional(at) : std::nullopt;
}

} // namespace sandbox::cast
