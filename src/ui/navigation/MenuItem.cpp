#include "ui/navigation/MenuItem.h"

namespace ostrel {
namespace {

struct MenuEntry {
    MenuItem item;
    std::string_view name;
    Destination destination;
};

constexpr std::array kMenuItems{
    MenuEntry{MenuItem::shows, "shows", Destination::shows},
    MenuEntry{MenuItem::schedule, "schedule", Destination::schedule},
    MenuEntry{MenuItem::favorites, "favorites", Destination::favorites},
    MenuEntry{MenuItem::search, "search", Destination::search},
    MenuEntry{MenuItem::settings, "settings", Destination::settings},
    MenuEntry{MenuItem::home, "home", Destination::home},
};

} // namespace

std::string_view menuItemName(MenuItem item) {
    return kMenuItems[static_cast<size_t>(item)].name;
}

std::optional<MenuItem> menuItemFromName(std::string_view name) {
    for (const auto& entry : kMenuItems) {
        if (entry.name == name)
            return entry.item;
    }
    return std::nullopt;
}

Destination destinationFor(MenuItem item) {
    return kMenuItems[static_cast<size_t>(item)].destination;
}

} // namespace ostrel
