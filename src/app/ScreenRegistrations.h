#pragma once

namespace ostrel {

class AppContext;
class AuthenticationManager;
class GlobalNavigation;
class ScreenRegistry;

/// Registers every screen family's factories. The one place that knows which families
/// exist; a destination left out stays hidden and its links fail.
void registerScreens(ScreenRegistry& registry, AppContext& context, GlobalNavigation& navigation,
                     AuthenticationManager& authentication);

} // namespace ostrel
