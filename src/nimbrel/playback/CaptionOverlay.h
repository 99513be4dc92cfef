#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace ostrel {

class AdTimeline;
class Clock;
class TimerHandle;

/// The caption cue over the picture. The demuxer gives a caption segment's cues the picture's time
/// in its stretch of the stream when it knows that stretch's time; a segment fetched before it
/// does (ahead of the picture across an ad break's splice, or at the start) keeps its cues at their
/// own time, the content's. In an episode with ads such cues are told by their order against the
/// cues before them, the start and the breaks, and held until the picture reaches their content.
class CaptionOverlay {
public:
    /// `changed` hears every change of the cue shown.
    CaptionOverlay(const AdTimeline& timeline, Clock& clock, QObject& context, std::function<void()> changed);
    ~CaptionOverlay();

    /// The cue on screen, empty when none.
    const QString& text() const { return m_text; }
    /// A cue from the pipeline, at its stream time: shown now, or placed in the stream when it came
    /// at its content time (never in a live stream). `pictureAt` is where the picture stands.
    void take(const QString& text, double at, double length, bool live, double pictureAt);
    /// Shows the placed cues the picture has reached at `stream`.
    void showPlaced(double stream);
    /// Forgets the cues of the picture before a new start or a seek to `stream`.
    void restart(double stream);
    /// Takes the cue on screen away.
    void clear();
    /// Takes the cue away and forgets those placed.
    void drop();

private:
    void show(const QString& text, double at, double length);

    struct Cue {
        QString text;
        double at = 0;
        double length = 0;
    };
    const AdTimeline& m_timeline;
    Clock& m_clock;
    QObject& m_context;
    std::function<void()> m_changed;
    QString m_text;
    double m_shownUntil = 0;
    std::vector<Cue> m_placed; // cues left at their content time, placed in the stream, to come
    /// Where the content the picture started or was sought at begins in the stream: no cue at its
    /// own stream time ends before it.
    double m_contentFrom = 0;
    double m_lastStart = -1; // where the last cue starts in the stream, -1 before any
    std::unique_ptr<TimerHandle> m_timer;
};

} // namespace ostrel
