#pragma once

#include <QString>

namespace ostrel {

class AppContext;
class GlobalNavigation;
class ScreenRegistry;

/// The video side of the app for its whole run: the video-platform library with its player,
/// the load of its configuration, and the two player destinations.
void registerPlayerScreens(ScreenRegistry& registry, AppContext& context, GlobalNavigation& navigation,
                           const QString& servicesOrigin);

} // namespace ostrel
