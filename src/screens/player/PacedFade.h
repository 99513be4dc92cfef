#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace ostrel {

class Clock;
class TimerHandle;

/// An opacity that moves evenly to a target over a given time, stepped as the pictures arrive.
/// Every picture redraws the window anyway: a step taken with it costs no frame of its own, where
/// an animation of the scene's own draws frames between the pictures. Without pictures (paused,
/// none yet, a blocked live stream) it steps on the clock.
class PacedFade : public QObject {
    Q_OBJECT

public:
    /// Calls the function given as the next picture arrives, dropped with the object given.
    using PictureCall = std::function<void(QObject* context, std::function<void()> reached)>;

    /// How long a step waits for a picture before it is taken on the clock, and how often the
    /// clock steps once no picture came: slower than the pictures (25 a second) so that they
    /// lead while they come.
    static constexpr int kPictureWaitMsec = 60;
    static constexpr int kClockStepMsec = 33;

    explicit PacedFade(Clock& clock, QObject* parent = nullptr);
    ~PacedFade() override;

    /// Where the pictures are announced; none steps on the clock alone.
    void setPictureCall(PictureCall call) { m_pictureCall = std::move(call); }
    /// Moves to `target` over `msec` from where it stands now; at once for 0.
    void fadeTo(double target, int msec);
    double opacity() const { return m_opacity; }
    bool isFading() const { return m_fading; }

signals:
    void opacityChanged();

private:
    void step(bool fromPicture);
    void scheduleStep(int waitMsec);

    Clock& m_clock;
    PictureCall m_pictureCall;
    std::unique_ptr<TimerHandle> m_timer;
    double m_opacity = 1;
    double m_from = 1;
    double m_target = 1;
    qint64 m_startMs = 0;
    int m_msec = 0;
    bool m_fading = false;
    unsigned m_steps = 0; // tells a picture's call for the step awaited from one superseded
};

} // namespace ostrel
