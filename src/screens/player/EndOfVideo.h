#pragma once

#include "screens/player/EndCard.h"

#include <QString>

#include <functional>
#include <optional>

namespace ostrel {

class ControlRack;
class PlaybackMeasurement;
class ProgressRecorder;

/// What follows the end of an on-demand video: the end card and its countdown when there is
/// something to go on to, else the player closes; from the card, the next video or show.
class EndOfVideo {
public:
    struct Actions {
        /// Closes the player; its progress is already kept.
        std::function<void()> close;
        /// Opens a recommended show in the player's place, once the player has closed.
        std::function<void(const EndCardShow&)> openShow;
        /// Plays the next video, of its show when known, from the card's origin ("AutoPlay" after
        /// the countdown, "EndCard" on a tap).
        std::function<void(const VideoDTO&, std::optional<EndCardShow>, const QString& origin)> playNext;
    };

    EndOfVideo(EndCard& card, EndCardSources sources, ControlRack& rack, ProgressRecorder& progress,
               PlaybackMeasurement& measurement, Actions actions);
    ~EndOfVideo();

    /// A video started loading: the search for what follows it begins.
    void videoLoaded(const VideoDTO& video, const std::optional<EndCardShow>& show);
    /// The video played to its end; the end may be reported more than once.
    void reached();
    /// The viewer leaves the card ("Close", "Auto-Play" or "Play Now"), when it is up.
    void left(const QString& outcome);
    /// The card's choice plays: after the countdown or on a tap.
    void playNext(bool fromCountdown);
    EndCardModel& model() { return *m_model; }

private:
    EndCard& m_card;
    std::unique_ptr<EndCardModel> m_model;
    ControlRack& m_rack;
    ProgressRecorder& m_progress;
    PlaybackMeasurement& m_measurement;
    Actions m_actions;
};

} // namespace ostrel
