#pragma once

#include "foundation/Event.h"
#include "screens/player/ControlImages.h"
#include "screens/player/PacedFade.h"
#include "ui/kit/CastVolumeSlider.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace ostrel {

class Clock;
class TimerHandle;

/// The controls over the picture: shown on a tap, hidden again after seven seconds of playing,
/// kept up while streaming to another screen, and never shown over the end card.
class ControlRack : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player")
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed FINAL)
    Q_PROPERTY(bool fullscreen READ isFullscreen NOTIFY changed FINAL)
    Q_PROPERTY(int animationMsec READ animationMsec NOTIFY changed FINAL)
    /// Fades with the pictures: 0 once hidden.
    Q_PROPERTY(double opacity READ opacity NOTIFY opacityChanged FINAL)
    Q_PROPERTY(bool streaming READ isStreaming NOTIFY changed FINAL)
    Q_PROPERTY(bool airplay READ isAirplay NOTIFY changed FINAL)
    Q_PROPERTY(bool casting READ isCasting NOTIFY changed FINAL)
    /// Receivers are known, so the cast button shows.
    Q_PROPERTY(bool castAvailable READ isCastAvailable NOTIFY changed FINAL)
    Q_PROPERTY(ostrel::CastVolumeSlider* castVolume READ castVolume CONSTANT FINAL)

public:
    static constexpr int kAutoHideMsec = 7000;

    explicit ControlRack(Clock& clock, QObject* parent = nullptr)
        : ControlRack(clock, clock, parent) {}
    /// The fade keeps time on `fadeClock`.
    ControlRack(Clock& clock, Clock& fadeClock, QObject* parent = nullptr);
    ~ControlRack() override;

    bool isVisible() const { return m_visible; }
    bool isFullscreen() const { return m_fullscreen; }
    int animationMsec() const { return m_animationMsec; }
    double opacity() const { return m_fade->opacity(); }
    /// Where the pictures are announced, for the fade to step with them.
    void setPictureCall(PacedFade::PictureCall call) { m_fade->setPictureCall(std::move(call)); }

    /// Shows or hides the rack; with `timerActive` a shown rack hides itself again.
    void update(bool show, bool animated, bool timerActive);
    void hide() { update(false, true, false); }
    void restartTimer();
    /// While the viewer drags the scrubber the rack stays up; its timer starts again at the end.
    Q_INVOKABLE void setScrubbing(bool scrubbing);
    /// The picture plays on another screen (the library's AirPlay session) or on a cast device.
    void setAirplay(bool enabled);
    void setCasting(bool enabled);
    /// The library's AirPlay session event of that number: started or ended shows the rack and
    /// answers true; the rest change nothing.
    bool airplaySessionChanged(unsigned event);
    /// The library's cast status of that number: connected or resumed turns casting on,
    /// disconnected or suspended off (true); the rest change nothing.
    bool castStatusChanged(unsigned status);
    bool isAirplay() const { return m_airplay; }
    bool isCasting() const { return m_casting; }
    bool isCastAvailable() const { return m_castAvailable; }
    void setCastAvailable(bool available) {
        if (available == m_castAvailable)
            return;
        m_castAvailable = available;
        emit changed();
    }
    /// The receiver's volume while casting; it follows the other cast volume sliders as they move.
    CastVolumeSlider* castVolume() const { return m_castVolume; }
    /// While the picture plays elsewhere the rack stays up.
    bool isStreaming() const { return m_airplay || m_casting; }
    /// The message that replaces switching captions, when they cannot be switched here: the
    /// device's own caption setting decides them, or the main brand's picture plays elsewhere.
    std::optional<QString> captionsAlertKey(bool deviceCaptionsOn, bool mainBrand) const;
    void setEndCardShown(bool shown);
    Q_INVOKABLE void toggleFullscreen();
    /// The image of a control ("Play", "CC", ...) for the window's size class; the close icon
    /// for a name that is not a control.
    Q_INVOKABLE QString image(const QString& name, int sizeClass, bool selected = false) const;
    void setFullscreen(bool fullscreen);

signals:
    void changed();
    void opacityChanged();

private:
    Clock& m_clock;
    std::unique_ptr<TimerHandle> m_timer;
    CastVolumeSlider* m_castVolume;
    PacedFade* m_fade;
    // The controls' images, the rack's own: a small table read from the app's images.
    ControlImages m_images;
    Disposable m_volumeObserver;
    bool m_visible = true;
    bool m_fullscreen = false;
    bool m_scrubbing = false;
    bool m_airplay = false;
    bool m_casting = false;
    bool m_castAvailable = false;
    bool m_endCard = false;
    int m_animationMsec = 0;
};

} // namespace ostrel
