#include "nimbrel/playback/CaptionOverlay.h"

#include "nimbrel/playback/AdTimeline.h"
#include "platform/Clock.h"

#include <utility>

namespace ostrel {

namespace {

/// How far a cue at its stream time may seem to run back: the demuxer's times of one cue in two
/// caption segments differ by a few milliseconds, and a seek may land where a cue ends.
constexpr double kCueSlackSeconds = 0.5;

} // namespace

CaptionOverlay::CaptionOverlay(const AdTimeline& timeline, Clock& clock, QObject& context,
                               std::function<void()> changed)
    : m_timeline(timeline)
    , m_clock(clock)
    , m_context(context)
    , m_changed(std::move(changed)) {}

CaptionOverlay::~CaptionOverlay() = default;

void CaptionOverlay::take(const QString& text, double at, double length, bool live, double pictureAt) {
    // The synchronised sink hands a cue over at its time, whichever it is: one at its content time
    // comes early by the ads before it (over the pre-roll, or with the first act), or at once when
    // that time has passed (over a mid-roll). Such a cue starts before the one shown last, ends
    // before the content the picture started at, or lies inside an ad break, where the programme has
    // no captions. A cue late for another reason (a slow caption segment, a busy thread) keeps to
    // its order and shows as it comes, as in a stream without ads.
    const AdBreakCue* inBreak = m_timeline.breakAt(at);
    const bool atContentTime =
        !live && !m_timeline.breaks().empty() &&
        (at < m_lastStart - kCueSlackSeconds || at + length < m_contentFrom - kCueSlackSeconds ||
         (inBreak && at + length <= inBreak->streamEnd()));
    const double placed = atContentTime ? m_timeline.contentToStream(at) : at;
    m_lastStart = placed;
    if (!atContentTime) {
        show(text, at, length);
        return;
    }
    m_placed.push_back({text, placed, length});
    showPlaced(pictureAt);
}

void CaptionOverlay::showPlaced(double stream) {
    // They wait for the picture, not the clock: a pause or a stall in the break holds them.
    while (!m_placed.empty() && m_placed.front().at <= stream) {
        const Cue cue = m_placed.front();
        m_placed.erase(m_placed.begin());
        if (cue.at + cue.length > stream)
            show(cue.text, cue.at, cue.length);
    }
}

void CaptionOverlay::show(const QString& text, double at, double length) {
    if (text == m_text && at < m_shownUntil)
        return; // the same cue again, from the next caption segment
    m_text = text;
    m_shownUntil = at + length;
    m_changed();
    m_timer = m_clock.after(static_cast<int>(length * 1000), &m_context, [this, shown = text] {
        if (m_text == shown)
            clear();
    });
}

void CaptionOverlay::restart(double stream) {
    m_placed.clear();
    m_lastStart = -1;
    m_contentFrom = m_timeline.contentToStream(m_timeline.toContent(stream));
}

void CaptionOverlay::clear() {
    m_timer.reset();
    if (m_text.isEmpty())
        return;
    m_text.clear();
    m_shownUntil = 0;
    m_changed();
}

void CaptionOverlay::drop() {
    m_placed.clear();
    clear();
}

} // namespace ostrel
