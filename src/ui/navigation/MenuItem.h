#pragma once

#include "ui/navigation/Destination.h"

#include <array>
#include <optional>
#include <string_view>

namespace ostrel {

/// The top-level destinations of the menu, with their stored values. Home has no button of
/// its own: the brand logo in the header leads there.
enum class MenuItem { shows = 0, schedule = 1, favorites = 2, search = 3, settings = 4, home = 5 };

/// Where the menu runs: a column on the left, or a bar along the bottom (compact width,
/// regular height).
enum class MenuPosition { leftVertical = 0, bottomHorizontal = 1 };

/// The menu's buttons in the order they are shown.
inline constexpr std::array kMenuButtonOrder{MenuItem::shows, MenuItem::schedule, MenuItem::favorites,
                                             MenuItem::search, MenuItem::settings};

std::string_view menuItemName(MenuItem item);
/// The item of a stored value (a button's slot in the menu); none outside 0 to 5.
std::optional<MenuItem> menuItemFromRawValue(int value);
/// The localised accessibility label key of the item's menu button; empty for home.
std::string_view menuItemAccessibilityKey(MenuItem item);
std::optional<MenuItem> menuItemFromName(std::string_view name);
Destination destinationFor(MenuItem item);

} // namespace ostrel
