#pragma once

#include <QObject>

#include <memory>

namespace ostrel {

class AppContext;
class AuthenticationManager;
class Clock;
class GlobalNavigation;
class ProviderDirectory;
class ScreenRegistry;

/// The two player destinations, on the context's video library; their timers run on `clock`, the
/// app's own. Answers what the players share;
/// it must outlive the navigation that shows them.
std::unique_ptr<QObject> registerPlayerScreens(ScreenRegistry& registry, AppContext& context,
                                               GlobalNavigation& navigation,
                                               AuthenticationManager& authentication,
                                               ProviderDirectory& providers, Clock& clock);

} // namespace ostrel
