#pragma once

#include <QObject>

#include <memory>

namespace ostrel {

class AppContext;
class GlobalNavigation;
class ScreenRegistry;

/// The search screen, with the search view model that outlives it and the remote and local
/// services it searches through. The answer owns them: it must go before the context.
std::unique_ptr<QObject> registerSearchScreens(ScreenRegistry& registry, AppContext& context,
                                               GlobalNavigation& navigation);

} // namespace ostrel
