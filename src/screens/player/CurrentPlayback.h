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
    double position = 0;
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
