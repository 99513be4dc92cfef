#pragma once

#include "api/VideoDTO.h"

#include <optional>
#include <string>

namespace ostrel {

/// What the player plays and how far it has come. The controller keeps it; the collaborators that
/// observe playback (progress, measurement) read it.
struct CurrentPlayback {
    bool live = false;
    std::string guid;
    /// The on-demand video, once loaded, and its show's title (empty when it has no show).
    std::optional<VideoDTO> video;
    std::string showTitle;
    /// Where the video was asked to start, in seconds.
    double resumeTime = 0;
    /// `resumeTime` is a place in the stream's own time, ads included: where a receiver that took
    /// the video over had come to, with nothing here that knew its ads.
    bool resumeInStreamTime = false;
    /// The library's playback status, as its number.
    unsigned status = 0;
    /// Where the scrubber stands: the last place told, or the place a seek asked for.
    double position = 0;
    /// The last place the picture is known to have played at, told by the player while it showed
    /// pictures or by the receiver that played it; none while nothing has played. Only such a
    /// place is kept as the viewer's progress: a seek's target is none until it plays.
    std::optional<double> playedPosition;
    double duration = 0;
    /// The position and duration are the content's own time. Without the ad cue list the stream's
    /// own time stands in for it, ads and all: no place in the content to keep.
    bool contentTimed = true;
    /// The first picture has played.
    bool started = false;

    bool isPlaying() const;
    /// Paused, or stopped (also before it first played).
    bool isHalted() const;
};

} // namespace ostrel
