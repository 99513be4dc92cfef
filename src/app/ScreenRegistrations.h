#pragma once

namespace ostrel {

class ScreenRegistry;
struct ScreenServices;

/// Registers every screen's factory. The one place that knows which screens exist; a
/// destination left out stays hidden and its links fail. `services` must outlive the navigation
/// that shows the screens.
void registerScreens(ScreenRegistry& registry, ScreenServices& services);

} // namespace ostrel
