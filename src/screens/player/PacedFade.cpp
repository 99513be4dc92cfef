/*
 * Works out the opacity from the time elapsed, so steps that come late or unevenly still land
 * where the clock says. Each step books the next, by picture or by timer, whichever comes first.
 */
#include "screens/player/PacedFade.h"

#include "platform/Clock.h"

#include <algorithm>

namespace ostrel {

PacedFade::PacedFade(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}

PacedFade::~PacedFade() = default;

void PacedFade::fadeTo(double target, int msec) {
    m_target = target;
    m_from = m_opacity;
    m_msec = msec;
    m_startMs = m_clock.now().toMSecsSinceEpoch();
    m_fading = m_opacity != target;
    // Makes a picture call left from the former fade stale: its awaited number no longer matches.
    ++m_steps;
    m_timer.reset();
    if (msec <= 0 || !m_fading) {
        m_fading = false;
        if (std::exchange(m_opacity, target) != target)
            emit opacityChanged();
        return;
    }
    scheduleStep(kPictureWaitMsec);
}

void PacedFade::step(bool fromPicture) {
    m_timer.reset();
    const qint64 elapsed = m_clock.now().toMSecsSinceEpoch() - m_startMs;
    // m_msec is above 0 here, as fadeTo() returns early otherwise. Fading from 1 to 0 over 300, a
    // step at 60 gives 0.2 done and an opacity of 0.8.
    const double done = std::clamp(static_cast<double>(elapsed) / m_msec, 0.0, 1.0);
    m_opacity = done >= 1 ? m_target : m_from + (m_target - m_from) * done;
    m_fading = done < 1;
    ++m_steps;
    // Booked before the signal, so that a fadeTo() called by a listener replaces this step.
    if (m_fading)
        scheduleStep(fromPicture ? kPictureWaitMsec : kClockStepMsec);
    emit opacityChanged();
}

void PacedFade::scheduleStep(int waitMsec) {
    if (!m_pictureCall) {
        m_timer = m_clock.after(kClockStepMsec, this, [this] { step(false); });
        return;
    }
    const unsigned awaited = m_steps;
    m_pictureCall(this, [this, awaited] {
        if (m_fading && awaited == m_steps)
            step(true);
    });
    m_timer = m_clock.after(waitMsec, this, [this] { step(false); });
}

} // namespace ostrel
