/*
 * Maps each destination to its name and its way of being presented through one constant table,
 * which all lookups scan from the front. Lookups by enum value fall back to the first row, while
 * the lookup by name reports a miss as an empty optional.
 */
#include "ui/navigation/Destination.h"

#include <array>

namespace ostrel {
namespace {

// The name views a string literal, which lives as long as the program, so the views handed out by
// destinationName() do not dangle.
struct DestinationEntry {
    Destination destination;
    std::string_view name;
    Presentation presentation;
};

// The array takes its size from the rows, so adding one needs no count changed. Row order matters
// only for the first, which is the fallback. A new Destination value needs its own row here;
// without one it would be named "home" and presented stacked. Names must stay unique, as the first
// match wins.
constexpr std::array kDestinations{
    DestinationEntry{Destination::home, "home", Presentation::stacked},
    DestinationEntry{Destination::shows, "shows", Presentation::stacked},
    DestinationEntry{Destination::showDetail, "showDetail", Presentation::stacked},
    DestinationEntry{Destination::schedule, "schedule", Presentation::stacked},
    DestinationEntry{Destination::favorites, "favorites", Presentation::stacked},
    DestinationEntry{Destination::search, "search", Presentation::stacked},
    DestinationEntry{Destination::settings, "settings", Presentation::stacked},
    DestinationEntry{Destination::vodPlayer, "vodPlayer", Presentation::modal},
    DestinationEntry{Destination::livePlayer, "livePlayer", Presentation::modal},
    DestinationEntry{Destination::playerSchedule, "playerSchedule", Presentation::modal},
    DestinationEntry{Destination::liveLocationCheck, "liveLocationCheck", Presentation::stacked},
    DestinationEntry{Destination::signIn, "signIn", Presentation::modal},
    DestinationEntry{Destination::signInHelp, "signInHelp", Presentation::modal},
    DestinationEntry{Destination::signInFork, "signInFork", Presentation::modal},
    DestinationEntry{Destination::profileBridge, "profileBridge", Presentation::modal},
    DestinationEntry{Destination::trialSignup, "trialSignup", Presentation::modal},
    DestinationEntry{Destination::trialEpisodeUse, "trialEpisodeUse", Presentation::modal},
    DestinationEntry{Destination::trialLiveNotAvailable, "trialLiveNotAvailable", Presentation::modal},
    DestinationEntry{Destination::profileLanding, "profileLanding", Presentation::modal},
    DestinationEntry{Destination::profileSignIn, "profileSignIn", Presentation::modal},
    DestinationEntry{Destination::profileRegistration, "profileRegistration", Presentation::modal},
    DestinationEntry{Destination::profileSuccess, "profileSuccess", Presentation::modal},
    DestinationEntry{Destination::favoritesRegistration, "favoritesRegistration", Presentation::modal},
    DestinationEntry{Destination::cast, "cast", Presentation::modal},
    DestinationEntry{Destination::debug, "debug", Presentation::modal},
    DestinationEntry{Destination::webPage, "webPage", Presentation::stacked},
    DestinationEntry{Destination::modalWebPage, "modalWebPage", Presentation::modal},
    DestinationEntry{Destination::contactUs, "contactUs", Presentation::modal},
    DestinationEntry{Destination::feedback, "feedback", Presentation::modal},
};

// Always yields a row, so callers need no missing case. The reference points into the constant
// table and stays valid.
const DestinationEntry& entryFor(Destination destination) {
    for (const auto& entry : kDestinations) {
        if (entry.destination == destination)
            return entry;
    }
    return kDestinations.front();
}

} // namespace

std::string_view destinationName(Destination destination) {
    return entryFor(destination).name;
}

// The match is exact and case-sensitive: "cast" gives Destination::cast, but "Cast" gives nullopt.
// Unlike entryFor(), an unknown name does not become home, so the caller can tell it was not
// recognised.
std::optional<Destination> destinationFromName(std::string_view name) {
    for (const auto& entry : kDestinations) {
        if (entry.name == name)
            return entry.destination;
    }
    return std::nullopt;
}

// For example, livePlayer gives modal, while liveLocationCheck gives stacked.
Presentation destinationPresentation(Destination destination) {
    return entryFor(destination).presentation;
}

} // namespace ostrel
