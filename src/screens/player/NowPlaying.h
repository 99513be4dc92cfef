#pragma once

#include <optional>
#include <string>

namespace ostrel {

/// What the system shows of the video that plays (lock screen, media keys).
struct NowPlayingInfo {
    std::optional<std::string> userProfileId;
    std::string contentId;
    std::optional<int> duration;
    int elapsed = 0;
    /// The share played; 0 unless the duration is known and above zero, 1 from the watched share on.
    float progress = 0;
    float rate = 0;
    /// What the video is, for the system to show beside its controls: the video's title, its
    /// show's title and its picture's address; each empty when not known.
    std::string title;
    std::string show;
    std::string picture;
    bool operator==(const NowPlayingInfo&) const = default;
};

/// Where the system keeps its now-playing information; the app connects the device's own.
class NowPlayingCentre {
public:
    virtual ~NowPlayingCentre() = default;
    virtual void setNowPlaying(const NowPlayingInfo& info) = 0;
    /// The player that set the information has closed: nothing plays any more.
    virtual void clear() = 0;
};

/// The information for a position in whole seconds, of a video of `duration` seconds.
NowPlayingInfo nowPlayingInfo(const std::string& guid, std::optional<double> duration, int elapsed,
                              float rate, std::optional<std::string> userProfileId);

} // namespace ostrel
