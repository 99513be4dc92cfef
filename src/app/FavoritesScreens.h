#pragma once

#include <QObject>

#include <memory>

namespace ostrel {

class AppContext;
class ScreenRegistry;
class GlobalNavigation;

/// The favourites screen, over the one favourites view model of the app, which follows the
/// content API user and the watches the player records. Answers what holds that model; it must go
/// before the context and outlive the navigation that shows the screen.
std::unique_ptr<QObject> registerFavoritesScreens(ScreenRegistry& registry, AppContext& context,
                                                  GlobalNavigation& navigation);

} // namespace ostrel
