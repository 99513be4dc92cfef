/*
 * Builds the player requests for the common ways into playback and passes them to `openPlayer`,
 * which hands them to the container's `showPlayer`. On-demand videos close to their show page, the
 * live stream to home. When a required value is missing, the error is logged and the viewer is
 * sent home with the close-player option instead.
 */
#include "ui/navigation/GlobalNavigation.h"

#include "content/model/Video.h"
#include "foundation/Log.h"

namespace ostrel {

void GlobalNavigation::navigateToVODPlayer(const QString& videoGuid, const QString& origin,
                                           bool suppressTrialUsePrompt, bool animated) {
    VideoPlayerRequest request;
    request.videoGuid = videoGuid;
    request.origin = origin;
    request.suppressTrialUsePrompt = suppressTrialUsePrompt;
    openPlayer(std::move(request), PlayerReturn::toShowPage, animated);
}

void GlobalNavigation::navigateToVODPlayerWithResume(const QString& videoGuid, const QString& origin,
                                                     bool suppressTrialUsePrompt,
                                                     std::optional<int> resumeFrom, bool animated) {
    // Tests whether a position was given, not its value: 0 is valid and starts at the beginning.
    // The way home is never animated, whatever the caller asked.
    if (!resumeFrom) {
        LOG_ERROR("Failed to init PlayerViewController");
        navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
        return;
    }
    VideoPlayerRequest request;
    request.videoGuid = videoGuid;
    request.origin = origin;
    request.suppressTrialUsePrompt = suppressTrialUsePrompt;
    request.resumeFrom = *resumeFrom;
    openPlayer(std::move(request), PlayerReturn::toShowPage, animated);
}

// Sets no position despite its name, so `resumeFrom` stays empty and the start is left to the
// viewer's watch record. The trial prompt is not suppressed either.
void GlobalNavigation::navigateToVODPlayerWithResume(const Video& video, const QString& origin,
                                                     bool animated) {
    if (!video.guid) {
        LOG_ERROR("Failed to init PlayerViewController or show name nil");
        navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
        return;
    }
    VideoPlayerRequest request;
    request.videoGuid = QString::fromStdString(*video.guid);
    request.origin = origin;
    openPlayer(std::move(request), PlayerReturn::toShowPage, animated);
}

void GlobalNavigation::navigateToLivePlayer(const QString& origin, bool animated) {
    openPlayer(LivePlayerRequest{origin}, PlayerReturn::toHome, animated);
}

} // namespace ostrel
