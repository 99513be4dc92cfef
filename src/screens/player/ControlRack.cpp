#include "screens/player/ControlRack.h"

#include "platform/Clock.h"

namespace ostrel {

ControlRack::ControlRack(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}
ControlRack::~ControlRack() = default;

void ControlRack::update(bool show, bool animated, bool timerActive) {
    if (!show && m_streaming)
        show = true;
    if (m_endCard)
        show = false;
    m_timer.reset();
    m_visible = show;
    m_animationMsec = animated ? (show ? 500 : 1000) : 0;
    if (show && timerActive)
        restartTimer();
    emit changed();
}

void ControlRack::restartTimer() {
    m_timer = m_clock.after(kAutoHideMsec, this, [this] { hide(); });
}

void ControlRack::setEndCardShown(bool shown) {
    m_endCard = shown;
    update(!shown, true, !shown);
}

void ControlRack::toggleFullscreen() {
    setFullscreen(!m_fullscreen);
}

void ControlRack::setFullscreen(bool fullscreen) {
    if (m_fullscreen == fullscreen)
        return;
    m_fullscreen = fullscreen;
    emit changed();
}

} // namespace ostrel
