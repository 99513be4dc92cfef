#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QQuickItem;

namespace ostrel {

/// Why the media pipeline stopped. An unplayable stream holds nothing to watch, however often it is
/// opened again.
enum class PipelineFailure { notFound, forbidden, network, decode, unplayable, other };

/// What the pipeline reports, always on the GUI thread.
class PipelineListener {
public:
    virtual ~PipelineListener() = default;
    /// The stream is prerolled: the first picture is decoded and position and duration are known.
    virtual void pipelinePrerolled() = 0;
    virtual void pipelinePlaying() = 0;
    virtual void pipelinePaused() = 0;
    virtual void pipelineBuffering(int percent) = 0;
    virtual void pipelineSeekDone() = 0;
    virtual void pipelineEnded() = 0;
    virtual void pipelineFailed(PipelineFailure kind, const QString& message) = 0;
    /// One caption cue, delivered when it is due on screen (in step with the picture).
    virtual void pipelineCaption(const QString& text, double streamSeconds, double durationSeconds) = 0;
};

/// The media engine under the player: HLS in, decoded pictures into a QML item (or counted off
/// screen), sound out. One implementation sits on GStreamer; tests may drive the player with a fake.
class VideoPipeline {
public:
    virtual ~VideoPipeline() = default;
    virtual void setListener(PipelineListener* listener) = 0;
    /// The item that shows the picture (a PictureItem), or none to decode off screen.
    virtual void setVideoItem(QQuickItem* item) = 0;
    /// A stream is about to be asked for: what every stream needs may be made ready ahead, away
    /// from the GUI thread, while the stream's address is still being authorised.
    virtual void prepare() {}
    /// Whether the stream's captions are wanted. A caption rendition that cannot follow a seek (one
    /// that stops short of the picture) refuses it for the picture too: unwanted, it is left out of
    /// the stream opened again at the place. Wanted until told.
    virtual void setCaptionsWanted(bool) {}
    /// Caps the bit rate the adaptive stream may choose, in kbit/s; 0 lets it choose freely.
    virtual void setMaxBitrate(int kbps) = 0;
    /// Loads the stream paused at `startSeconds` of stream time; `pipelinePrerolled` follows.
    virtual void load(const QUrl& url, double startSeconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(double streamSeconds) = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setMuted(bool muted) = 0;

    virtual std::optional<double> position() const = 0;
    virtual std::optional<double> duration() const = 0;
    /// The stream-time span that can be sought within, once known. For a live stream it is the window
    /// of the media playlist the demuxer holds: its start is the stream time of that playlist's first
    /// segment.
    virtual std::optional<std::pair<double, double>> seekableRange() const = 0;
    /// Pictures that reached the video sink since the last load; stops growing when the picture freezes.
    virtual uint64_t framesShown() const = 0;
    /// Calls `reached` on the GUI thread as the next picture reaches the video sink, for a change
    /// that is to be drawn together with the picture instead of in a frame of its own. A later call
    /// replaces one still waiting; a new load drops it.
    virtual void callAtNextPicture(std::function<void()> reached) = 0;
    /// Height of the picture being decoded (which rendition the adaptive stream chose), 0 before any.
    virtual int pictureHeight() const = 0;
};

/// The GStreamer pipeline. Only its source file includes GStreamer.
std::unique_ptr<VideoPipeline> makeGstVideoPipeline();

/// Initialises GStreamer and learns what draws the pictures, once; the first stream does it too
/// when nothing has.
void prepareVideoOutput();

/// Whether an OpenGL renderer's name (as `GL_RENDERER` gives it) is of a rasteriser that runs on
/// the processor, where the pictures' colours are converted by the processor's own code.
bool isSoftwareRasteriser(const QByteArray& renderer);

} // namespace ostrel
