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

/// The home page, the show list and the show page. Answers the models they share, made on this
/// app's context: it must go before the context and outlive the navigation that shows them.
std::unique_ptr<QObject> registerBrowseScreens(ScreenRegistry& registry, AppContext& context,
                                               GlobalNavigation& navigation,
                                               AuthenticationManager& authentication,
                                               std::function<bool(const QUrl&)> route);

} // namespace ostrel
