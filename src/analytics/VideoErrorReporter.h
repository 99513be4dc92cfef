#pragma once

#include "analytics/PlaybackVocabulary.h"
#include "foundation/AppError.h"
#include "nimbrel/NimbrelError.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace ostrel::analytics {

class AnalyticsTracker;

/// The failure the player records when the library gave none: a load that never answered, or
/// a player closed before its video played.
struct UnknownVideoError {
    std::optional<std::string> errorCode;
    std::optional<std::string> message;
    /// Seconds the viewer waited before closing the player, and where playback would have resumed.
    std::optional<double> closedBeforeVideoPlayedDuration;
    std::optional<double> closedBeforeVideoPlayedResumeTime;
};

/// Any other failure, by its codes and message.
struct PlainVideoError {
    std::optional<std::string> errorCode, fCode, errorSubCode, message;
};

using VideoErrorInformation = std::variant<NimbrelError, UnknownVideoError, PlainVideoError>;

/// Turns a failed playback into one flat payload, has the tracker send it as "Error", and,
/// unless asked for analytics only, hands the failure to the app's error reporter afterwards.
class VideoErrorReporter {
public:
    VideoErrorReporter(AnalyticsTracker& tracker, std::function<void(const AppError&)> reportToApp);

    void reportPlaybackError(const AppError& error, const std::optional<AnalyticsVideo>& video,
                             const VideoErrorInformation& information, PlayModeOrigin origin,
                             const std::optional<std::string>& homeCallSign = {},
                             const std::optional<AnalyticsStation>& station = {}, bool mixpanelOnly = false);

private:
    AnalyticsTracker& m_tracker;
    std::function<void(const AppError&)> m_reportToApp;
};

} // namespace ostrel::analytics
