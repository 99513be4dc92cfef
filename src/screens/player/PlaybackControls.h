#pragma once

#include <functional>

namespace ostrel {

class AdPresenter;
class ControlRack;
class Nimbrel;
struct CurrentPlayback;

/// The viewer's hold on playback: play and pause, a tap on the picture, seeking and going back.
/// Video plays only where the connection allows it; the live stream and an ad cannot be seeked.
class PlaybackControls {
public:
    struct Parts {
        /// Video may play on the current connection.
        std::function<bool()> playbackAllowed;
        /// Tells the viewer that it may not.
        std::function<void()> refused;
        /// A seek moved the position.
        std::function<void()> moved;
        /// Nothing here holds the media (the receiver of a session taken up at start stopped it):
        /// loads it to play, and answers true; false when the player here holds it.
        std::function<bool()> loadToPlay;
    };

    PlaybackControls(Nimbrel& nimbrel, CurrentPlayback& playback, ControlRack& rack, const AdPresenter& ads,
                     Parts parts);

    /// Whether video may play here; tells the viewer when not.
    bool mayPlay();
    void pause();
    void togglePlayPause();
    /// Shows or hides the controls, and plays a halted player again where the connection allows.
    void tapPicture();
    /// Seeks to a share (0 to 1) of the video.
    void seekTo(double share);
    /// Goes back ten seconds.
    void rewind();

private:
    void play();
    void seekToPosition(double seconds);

    Nimbrel& m_nimbrel;
    CurrentPlayback& m_playback;
    ControlRack& m_rack;
    const AdPresenter& m_ads;
    Parts m_parts;
};

} // namespace ostrel
