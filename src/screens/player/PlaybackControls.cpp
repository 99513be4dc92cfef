#include "screens/player/PlaybackControls.h"

#include "nimbrel/Nimbrel.h"
#include "screens/player/AdPresenter.h"
#include "screens/player/ControlRack.h"
#include "screens/player/CurrentPlayback.h"

#include <algorithm>

namespace ostrel {

namespace {
constexpr double kSecondsToRewind = 10.0;
} // namespace

PlaybackControls::PlaybackControls(Nimbrel& nimbrel, CurrentPlayback& playback, ControlRack& rack,
                                   const AdPresenter& ads, Parts parts)
    : m_nimbrel(nimbrel)
    , m_playback(playback)
    , m_rack(rack)
    , m_ads(ads)
    , m_parts(std::move(parts)) {}

bool PlaybackControls::mayPlay() {
    if (m_parts.playbackAllowed())
        return true;
    m_parts.refused();
    return false;
}

void PlaybackControls::pause() {
    if (!m_playback.isHalted())
        m_nimbrel.pause();
}

void PlaybackControls::togglePlayPause() {
    if (m_playback.isPlaying()) {
        m_nimbrel.pause();
        return;
    }
    if (!mayPlay())
        return;
    play();
}

void PlaybackControls::play() {
    if (!m_parts.loadToPlay || !m_parts.loadToPlay())
        m_nimbrel.play();
}

void PlaybackControls::tapPicture() {
    // A stopped or paused player plays again on a tap where this connection may play video;
    // elsewhere the tap only shows or hides the controls, as it does while playing.
    if (m_playback.started && m_playback.isHalted() && m_parts.playbackAllowed()) {
        play();
        m_rack.update(true, true, true);
        return;
    }
    m_rack.update(!m_rack.isVisible(), true, true);
}

void PlaybackControls::seekTo(double share) {
    if (m_playback.live || m_playback.duration <= 0 || m_ads.inAd())
        return;
    seekToPosition(std::clamp(share, 0.0, 1.0) * m_playback.duration);
}

void PlaybackControls::rewind() {
    if (m_playback.live || m_ads.inAd())
        return;
    seekToPosition(std::max(0.0, m_playback.position - kSecondsToRewind));
}

void PlaybackControls::seekToPosition(double seconds) {
    m_nimbrel.seek(seconds);
    // A paused player reports no times until it plays again: the scrubber shows the new place now.
    m_playback.position = seconds;
    m_parts.moved();
    m_rack.restartTimer();
}

} // namespace ostrel
