/*
 * Keeps the menu's items in one constant table and answers lookups from it. Going from an item to
 * its name, destination or key indexes the table directly by the enum's value; going from a name
 * searches it, and a stored number is checked against its size first.
 */
#include "ui/navigation/MenuItem.h"

namespace ostrel {
namespace {

struct MenuEntry {
    MenuItem item;
    std::string_view name;
    Destination destination;
    std::string_view accessibilityKey;
};

// The order must follow the values of `MenuItem`: `search` is 3 and so sits at index 3. A
// misplaced entry would give one item another's name and destination.
constexpr std::array kMenuItems{
    MenuEntry{MenuItem::shows, "shows", Destination::shows, "Navigation-Shows-Button-Accessibility-Label"},
    MenuEntry{MenuItem::schedule, "schedule", Destination::schedule,
              "Navigation-Schedule-Button-Accessibility-Label"},
    MenuEntry{MenuItem::favorites, "favorites", Destination::favorites,
              "Navigation-Favorites-Button-Accessibility-Label"},
    MenuEntry{MenuItem::search, "search", Destination::search,
              "Navigation-Search-Button-Accessibility-Label"},
    MenuEntry{MenuItem::settings, "settings", Destination::settings,
              "Navigation-Settings-Button-Accessibility-Label"},
    MenuEntry{MenuItem::home, "home", Destination::home, {}},
};

} // namespace

std::string_view menuItemName(MenuItem item) {
    return kMenuItems[static_cast<size_t>(item)].name;
}

// The match is exact and case-sensitive: "home" is found, "Home" is not.
std::optional<MenuItem> menuItemFromName(std::string_view name) {
    for (const auto& entry : kMenuItems) {
        if (entry.name == name)
            return entry.item;
    }
    return std::nullopt;
}

std::optional<MenuItem> menuItemFromRawValue(int value) {
    // Checked before the cast, since -1 would become a huge index. 5 gives home, 6 gives none.
    if (value < 0 || value >= static_cast<int>(kMenuItems.size()))
        return std::nullopt;
    return kMenuItems[static_cast<size_t>(value)].item;
}

std::string_view menuItemAccessibilityKey(MenuItem item) {
    return kMenuItems[static_cast<size_t>(item)].accessibilityKey;
}

Destination destinationFor(MenuItem item) {
    return kMenuItems[static_cast<size_t>(item)].destination;
}

} // namespace ostrel
