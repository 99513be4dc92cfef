// What the engine shows over the picture: the captions and the rating.
#include "nimbrel/playback/PlaybackEngine.h"

#include "platform/Clock.h"

namespace ostrel {

void PlaybackEngine::setCaptionsEnabled(bool enabled) {
    if (enabled == m_captionsEnabled)
        return;
    m_captionsEnabled = enabled;
    emit captionChanged();
}

void PlaybackEngine::showRating() {
    if (m_request.rating.isEmpty())
        return;
    m_ratingTimer.reset(); // shown again: the full time from now
    m_ratingRemainingMsec = m_tuning.ratingMsec;
    m_ratingVisible = true;
    emit ratingChanged();
    resumeRating();
}

void PlaybackEngine::setRatingShown(bool shown) {
    if (shown)
        return showRating();
    m_ratingTimer.reset();
    if (!m_ratingVisible)
        return;
    m_ratingVisible = false;
    emit ratingChanged();
}

void PlaybackEngine::pauseRating() {
    if (!m_ratingVisible || !m_ratingTimer)
        return;
    m_ratingTimer.reset();
    m_ratingRemainingMsec -= static_cast<int>(m_clock.now().toMSecsSinceEpoch() - m_ratingShownAtMs);
}

void PlaybackEngine::resumeRating() {
    if (!m_ratingVisible || m_ratingTimer)
        return;
    m_ratingShownAtMs = m_clock.now().toMSecsSinceEpoch();
    m_ratingTimer = m_clock.after(std::max(0, m_ratingRemainingMsec), this, [this] {
        m_ratingTimer.reset();
        m_ratingVisible = false;
        emit ratingChanged();
    });
}

void PlaybackEngine::clearCaption() {
    m_captionTimer.reset();
    if (m_caption.isEmpty())
        return;
    m_caption.clear();
    m_captionEnd = 0;
    emit captionChanged();
}

} // namespace ostrel
