/*
 * Counts down the rating's time on a timer that exists just while it shows and is not paused.
 * pause() books the time used, and resume() starts a new timer for the remainder.
 */
#include "nimbrel/playback/RatingOverlay.h"

#include "platform/Clock.h"

#include <algorithm>
#include <utility>

namespace ostrel {

RatingOverlay::RatingOverlay(Clock& clock, QObject& context, std::function<void()> changed)
    : m_clock(clock)
    , m_context(context)
    , m_changed(std::move(changed)) {}

RatingOverlay::~RatingOverlay() = default;

void RatingOverlay::show() {
    if (m_rating.isEmpty())
        return;
    // resume() does nothing while a timer is set, so a leftover one would cut the new showing
    // short.
    m_timer.reset(); // shown again: the full time from now
    m_remainingMsec = m_showMsec;
    m_visible = true;
    m_changed();
    resume();
}

void RatingOverlay::hide() {
    m_timer.reset();
    if (!m_visible)
        return;
    m_visible = false;
    m_changed();
}

void RatingOverlay::pause() {
    if (!m_visible || !m_timer)
        return;
    m_timer.reset();
    // Paused 4000 ms into 10000, it keeps 6000. A second pause finds no timer and subtracts
    // nothing.
    m_remainingMsec -= static_cast<int>(m_clock.now().toMSecsSinceEpoch() - m_shownAtMs);
}

void RatingOverlay::resume() {
    if (!m_visible || m_timer)
        return;
    m_shownAtMs = m_clock.now().toMSecsSinceEpoch();
    m_timer = m_clock.after(std::max(0, m_remainingMsec), &m_context, [this] {
        m_timer.reset();
        m_visible = false;
        m_changed();
    });
}

} // namespace ostrel
