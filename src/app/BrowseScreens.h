#pragma once

namespace ostrel {

class AppContext;
class AuthenticationManager;
class GlobalNavigation;
class ScreenRegistry;

/// The home page, the show list and the show page, with the long-lived models they share.
void registerBrowseScreens(ScreenRegistry& registry, AppContext& context, GlobalNavigation& navigation,
                           AuthenticationManager& authentication);

} // namespace ostrel
