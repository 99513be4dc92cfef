/*
 * Keeps one factory per destination and makes a screen by running the factory that the request's
 * destination selects.
 */
#include "ui/navigation/Screen.h"

#include "foundation/Log.h"

namespace ostrel {

void ScreenRegistry::registerScreen(Destination destination, ScreenFactory factory) {
    m_factories[destination] = std::move(factory);
}

bool ScreenRegistry::isRegistered(Destination destination) const {
    return m_factories.count(destination) > 0;
}

std::optional<Screen> ScreenRegistry::make(const ScreenRequest& request) const {
    auto found = m_factories.find(request.destination());
    // An empty std::function throws when called, so an entry holding one gives none, like a
    // missing entry.
    if (found == m_factories.end() || !found->second)
        return std::nullopt;
    auto screen = found->second(request);
    if (!screen) {
        LOG_ERROR("Failed to make the screen for " + std::string(destinationName(request.destination())));
        return std::nullopt;
    }
    // Overwrites whatever destination the factory set, so the screen carries its request's.
    screen->destination = request.destination();
    return screen;
}

} // namespace ostrel
