#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace ostrel {

class Clock;
class TimerHandle;

/// The TV rating over the picture: shown for its full time when playback starts and after each
/// ad break, its time standing still while the picture is paused.
class RatingOverlay {
public:
    /// `changed` hears every change of the text or of whether it shows.
    RatingOverlay(Clock& clock, QObject& context, std::function<void()> changed);
    ~RatingOverlay();

    void setShowMsec(int msec) { m_showMsec = msec; }
    const QString& rating() const { return m_rating; }
    void setRating(const QString& rating) { m_rating = rating; }
    bool visible() const { return m_visible; }

    /// Shows the rating for its full time from now; a stream without one shows nothing.
    void show();
    void hide();
    void pause();
    void resume();

private:
    Clock& m_clock;
    QObject& m_context;
    std::function<void()> m_changed;
    QString m_rating;
    int m_showMsec = 10000;
    bool m_visible = false;
    int m_remainingMsec = 0;
    qint64 m_shownAtMs = 0;
    std::unique_ptr<TimerHandle> m_timer; // runs while it shows and the picture plays
};

} // namespace ostrel
