// What the engine shows over the picture: the captions and the rating.
#include "nimbrel/playback/PlaybackEngine.h"

#include "platform/Clock.h"

namespace ostrel {

namespace {

/// How far a cue at its stream time may seem to run back: the demuxer's times of one cue in two
/// caption segments differ by a few milliseconds, and a seek may land where a cue ends.
constexpr double kCueSlackSeconds = 0.5;

} // namespace

void PlaybackEngine::takeCaption(const QString& text, double at, double length) {
    CaptionTrack& track = m_captionTrack;
    // The synchronised sink hands a cue over at its time, whichever it is: one at its content time
    // comes early by the ads before it (over the pre-roll, or with the first act), or at once when
    // that time has passed (over a mid-roll). Such a cue starts before the one shown last, ends
    // before the content the picture started at, or lies inside an ad break, where the programme has
    // no captions. A cue late for another reason (a slow caption segment, a busy thread) keeps to
    // its order and shows as it comes, as in a stream without ads.
    const AdBreakCue* inBreak = m_timeline.breakAt(at);
    const bool atContentTime =
        !m_request.live && !m_timeline.breaks().empty() &&
        (at < track.lastStart - kCueSlackSeconds || at + length < track.contentFrom - kCueSlackSeconds ||
         (inBreak && at + length <= inBreak->streamEnd()));
    const double placed = atContentTime ? m_timeline.contentToStream(at) : at;
    track.lastStart = placed;
    if (!atContentTime) {
        showCaption(text, at, length);
        return;
    }
    track.placed.push_back({text, placed, length});
    showPlacedCaptions(m_pipeline->position().value_or(m_lastStream));
}

void PlaybackEngine::showPlacedCaptions(double stream) {
    auto& placed = m_captionTrack.placed;
    // They wait for the picture, not the clock: a pause or a stall in the break holds them.
    while (!placed.empty() && placed.front().at <= stream) {
        const CaptionTrack::Cue cue = placed.front();
        placed.erase(placed.begin());
        if (cue.at + cue.length > stream)
            showCaption(cue.text, cue.at, cue.length);
    }
}

void PlaybackEngine::showCaption(const QString& text, double at, double length) {
    if (text == m_caption && at < m_captionEnd)
        return; // the same cue again, from the next caption segment
    m_caption = text;
    m_captionEnd = at + length;
    emit captionChanged();
    m_captionTimer = m_clock.after(static_cast<int>(length * 1000), this, [this, shown = text] {
        if (m_caption == shown)
            clearCaption();
    });
}

void PlaybackEngine::restartCaptions(double stream) {
    m_captionTrack = CaptionTrack{};
    m_captionTrack.contentFrom = m_timeline.contentToStream(m_timeline.toContent(stream));
}

void PlaybackEngine::setCaptionsEnabled(bool enabled) {
    if (enabled == m_captionsEnabled)
        return;
    m_captionsEnabled = enabled;
    m_pipeline->setCaptionsWanted(enabled);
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
