/*
 * Builds the closures through which screens open a video or a show's page; each keeps a reference
 * to the navigation and must not run after it is gone.
 */
#include "app/ScreenServices.h"

#include "ui/navigation/GlobalNavigation.h"

namespace ostrel {

std::function<void(const std::string& guid, std::optional<int> resumeFrom)>
playOverScreen(GlobalNavigation& navigation, const QString& origin) {
    return [&navigation, origin](const std::string& guid, std::optional<int> resumeFrom) {
        VideoPlayerRequest request;
        request.videoGuid = QString::fromStdString(guid);
        request.origin = origin;
        // Tests for presence, not for a non-zero value: 0 seconds is passed on too.
        if (resumeFrom)
            request.resumeFrom = *resumeFrom;
        navigation.openPlayer(std::move(request), PlayerReturn::toOpener);
    };
}

std::function<void(const QString& urlAlias)> showOpener(GlobalNavigation& navigation) {
    return [&navigation](const QString& alias) {
        navigation.open(ShowDetailRequest{alias, std::nullopt, {}});
    };
}

} // namespace ostrel
