#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sandbox::cast {

/// What a receiver's player is doing, as it tells its sender.
struct PlayerState {
    /// "idle", "buffering", "playing" or "paused".
    std::string state = "idle";
    /// Why it is idle after a stream: "finished", "error" or "stopped"; empty otherwise.
    std::string idleReason;
    double position = 0;
    std::optional<double> duration;
    bool live = false;
    double volume = 1.0;
    std::optional<std::string> captions;
};

/// One stream decoded with GStreamer into a sink of the receiver's own: a window where there is a
/// display, a synchronised fake sink otherwise, so that time passes as on a screen. Driven from
/// the receiver's thread only; `poll` reads the pipeline's bus.
class ReceiverPlayer {
public:
    ReceiverPlayer();
    ~ReceiverPlayer();
    ReceiverPlayer(const ReceiverPlayer&) = delete;
    ReceiverPlayer& operator=(const ReceiverPlayer&) = delete;

    /// Opens `uri`; an on-demand stream starts at `position`, a live one at its live edge.
    void load(const std::string& uri, bool live, double position, bool autoplay);
    void play();
    void pause();
    void seek(double position);
    void setVolume(double volume);
    void setCaptions(const std::optional<std::string>& language);
    /// Ends the stream; the player is idle with the reason given.
    void stop(const std::string& reason = "stopped");
    /// Handles what the pipeline reported since the last call; true when the state changed.
    bool poll();
    PlayerState state() const;
    bool loaded() const { return m_pipeline != nullptr; }
    /// When the first picture of the stream loaded last reached the sink, in nanoseconds since
    /// 1970; none before it has. Tests and the benchmarks time a cast by it.
    std::optional<std::int64_t> firstFrameAt() const;

private:
    struct Pipeline;
    void close();

    Pipeline* m_pipeline = nullptr;
    PlayerState m_state;
    bool m_wantPlaying = false;
    std::optional<double> m_pendingSeek;
    double m_liveStartedAt = -1;
    // Written on the pipeline's streaming thread.
    std::atomic<std::int64_t> m_firstFrameAt{0};
};

} // namespace sandbox::cast
