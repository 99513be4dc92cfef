#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace ostrel {

class AppContext;
class GlobalNavigation;
class ScreenRegistry;

/// The video side of the app for its whole run: the video-platform library with its player,
/// the load of its configuration, and the two player destinations.
/// Answers what the players share; it must outlive the navigation that shows them.
std::unique_ptr<QObject> registerPlayerScreens(ScreenRegistry& registry, AppContext& context,
                                               GlobalNavigation& navigation, const QString& servicesOrigin);

} // namespace ostrel
