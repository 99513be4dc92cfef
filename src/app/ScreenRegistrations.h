#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

#include <memory>

namespace ostrel {

class AppContext;
class AuthenticationManager;
class GlobalNavigation;
class ScreenRegistry;

/// Registers every screen family's factories. The one place that knows which families
/// exist; a destination left out stays hidden and its links fail. Answers what the screens
/// share; it must outlive the navigation that shows them and go before the context.
std::unique_ptr<QObject> registerScreens(ScreenRegistry& registry, AppContext& context,
                                         GlobalNavigation& navigation, AuthenticationManager& authentication,
                                         std::function<bool(const QUrl&)> route);

} // namespace ostrel
