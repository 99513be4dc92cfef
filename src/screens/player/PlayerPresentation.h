#pragma once

#include "api/VideoDTO.h"

#include <QString>

#include <optional>
#include <string>

namespace ostrel {

/// The configured pieces of a video's share link.
struct ShareLinkSettings {
    /// A template with a "#{guid}" placeholder.
    std::optional<std::string> templateUrl;
    /// Appended as it stands.
    std::optional<std::string> parameters;
    /// The link for whatever the other two cannot give one for.
    std::optional<std::string> defaultUrl;
};

/// The link the player shares for a video: a 32-character guid names a video of the older
/// catalogue, shared by its permalink; any other guid fills the template.
std::string videoShareLink(const std::optional<VideoDTO>& video, const ShareLinkSettings& settings);

/// The season and episode ("S3 E7", " E7" without a season), " | CLIP" for a clip, and
/// " | " with the air date when there is one.
QString vodEpisodeLine(const VideoDTO& video);

/// One line about what plays, for the logs of a failure: guid, kind, provider, entitlement,
/// show and episode, "Not Set" for what is not known.
std::string vodPlaybackInfo(const std::optional<VideoDTO>& video, const std::string& guid,
                            const std::optional<std::string>& mvpdId, const std::string& showTitle);
/// The same for the live stream, with the station's call sign.
std::string livePlaybackInfo(const std::string& guid, const std::optional<std::string>& mvpdId,
                             const std::string& callSign, const std::string& showTitle,
                             const std::string& videoTitle);

} // namespace ostrel
