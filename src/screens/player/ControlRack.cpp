/*
 * Decides when the player's controls are on screen and fades them in and out. Showing, hiding,
 * streaming changes and the end card go through update(), which settles the wanted state, restarts
 * the fade and sets the auto-hide timer anew. Streaming, scrubbing and the end card are kept as
 * flags that update() and restartTimer() read, so a flag has to be set before either is called.
 */
#include "screens/player/ControlRack.h"

#include "nimbrel/NimbrelEvents.h"
#include "platform/Clock.h"
#include "platform/FreedMemory.h"
#include "ui/kit/CastVolumeSlider.h"

#include <algorithm>

namespace ostrel {

ControlRack::ControlRack(Clock& clock, Clock& fadeClock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_castVolume(new CastVolumeSlider(this))
    , m_fade(new PacedFade(fadeClock, this)) {
    connect(m_fade, &PacedFade::opacityChanged, this, [this] {
        // Hidden, the controls let go of their drawing (their texture and the renderer that
        // fills it); what that freed goes back to the system rather than waiting beside the
        // stream's buffers.
        if (m_fade->opacity() <= 0)
            returnFreedMemorySoon();
        emit opacityChanged();
    });
    // The handler hears of other sliders' moves too and copies them to this rack's slider, which
    // is skipped as a source so that it does not answer itself.
    m_volumeObserver = CastVolumeSlider::volumeDidChange().addHandler(
        this, [](ControlRack& rack, CastVolumeSlider* const& moved) {
            // Its own slider's reports are the viewer's hand on it already.
            if (moved != rack.m_castVolume)
                rack.m_castVolume->setValue(moved->value(), true);
        });
}

ControlRack::~ControlRack() {
    // Ends the subscription while the slider its handler uses still exists: child objects go
    // later, in QObject's destructor.
    m_volumeObserver.dispose();
}

void ControlRack::update(bool show, bool animated, bool timerActive) {
    if (!show && isStreaming())
        show = true;
    // Comes after the streaming check so that the end card wins: even while casting, the rack
    // stays hidden under it.
    if (m_endCard)
        show = false;
    // A timer left from an earlier call would hide the rack in the middle of the new spell.
    m_timer.reset();
    m_visible = show;
    m_animationMsec = animated ? (show ? 500 : 1000) : 0;
    m_fade->fadeTo(show ? 1 : 0, m_animationMsec);
    if (show && timerActive && !isStreaming())
        restartTimer();
    emit changed();
}

void ControlRack::setAirplay(bool enabled) {
    m_airplay = enabled;
    emit changed();
}

void ControlRack::setCasting(bool enabled) {
    m_casting = enabled;
    update(true, true, true);
}

bool ControlRack::airplaySessionChanged(unsigned event) {
    const auto session = static_cast<ZRAirplaySession>(event);
    if (session != ZRAirplaySession::Started && session != ZRAirplaySession::Ended)
        return false;
    // Set before update(), which reads the flag: a start keeps the rack up without a timer, an end
    // gives it a normal spell of seven seconds.
    setAirplay(session == ZRAirplaySession::Started);
    update(true, true, true);
    return true;
}

bool ControlRack::castStatusChanged(unsigned status) {
    switch (static_cast<ZRChromecast>(status)) {
    case ZRChromecast::DidConnectToDevice:
    case ZRChromecast::DidResumeSession:
        setCasting(true);
        return true;
    case ZRChromecast::DidDisconnectFromDevice:
    case ZRChromecast::DidSuspendSession:
        setCasting(false);
        return true;
    default:
        return false;
    }
}

std::optional<QString> ControlRack::captionsAlertKey(bool deviceCaptionsOn, bool mainBrand) const {
    if (!deviceCaptionsOn && !(isStreaming() && mainBrand))
        return std::nullopt;
    // Casting is asked first, so its message wins when both flags are set.
    if (m_casting)
        return QStringLiteral("Player-ClosedCaptioning-Alert-GoogleCast");
    if (m_airplay)
        return QStringLiteral("Player-ClosedCaptioning-Alert-Airplay");
    return QStringLiteral("Player-ClosedCaptioning-Alert-Default");
}

void ControlRack::restartTimer() {
    // No timer runs during a drag; setScrubbing(false) comes back here to start a full spell.
    if (m_scrubbing) {
        m_timer.reset();
        return;
    }
    m_timer = m_clock.after(kAutoHideMsec, this, [this] { hide(); });
}

void ControlRack::setScrubbing(bool scrubbing) {
    if (scrubbing == m_scrubbing)
        return;
    m_scrubbing = scrubbing;
    if (m_visible && !isStreaming())
        restartTimer();
}

void ControlRack::setEndCardShown(bool shown) {
    m_endCard = shown;
    update(!shown, true, !shown);
}

void ControlRack::toggleFullscreen() {
    // The viewer is using the controls: they stay up for another full spell.
    if (m_visible && !isStreaming())
        restartTimer();
    setFullscreen(!m_fullscreen);
}

void ControlRack::setFullscreen(bool fullscreen) {
    if (m_fullscreen == fullscreen)
        return;
    m_fullscreen = fullscreen;
    emit changed();
}

QString ControlRack::image(const QString& name, int sizeClass, bool selected) const {
    const auto control = controlImageNameFrom(name.toStdString());
    if (!control)
        return QStringLiteral("CloseIconLarge");
    // The clamp keeps a number from QML within 0 to 3 before the cast: 7 becomes 3, -1 becomes 0.
    const auto size = playerImageSize(*control, static_cast<SizeClass>(std::clamp(sizeClass, 0, 3)));
    const auto chosen = m_images.imageName(
        *control, size, selected ? ControlImageState::selected : ControlImageState::normal);
    return QString::fromUtf8(chosen.data(), qsizetype(chosen.size()));
}

} // namespace ostrel
