#pragma once

#include "config/Brand.h"

#include <functional>

namespace ostrel {

class GlobalNavigation;
class Router;

/// What endpoints ask of the running app.
struct RouteServices {
    GlobalNavigation& navigation;
    /// Video may play on the current network.
    std::function<bool()> playbackAllowed;
};

/// Registers the brand's app scheme and the routes every brand serves.
void registerRoutes(Router& router, Brand brand, RouteServices services);

} // namespace ostrel
