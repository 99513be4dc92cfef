#pragma once

#include <optional>
#include <string_view>

namespace ostrel {

/// Every place the app can open, one table (Destination.cpp): the raw name used in logs and
/// by QML, and how the root container shows it. A destination that no screen family has
/// registered stays hidden: its menu entry is not shown and a link to it fails.
enum class Destination {
    home,
    shows,
    showDetail,
    schedule,
    favorites,
    search,
    settings,
    vodPlayer,
    livePlayer,
    /// The station's schedule over the live player.
    playerSchedule,
    liveLocationCheck,
    signIn,
    signInHelp,
    signInFork,
    profileBridge,
    trialSignup,
    /// The preview pass's credit screen, as its activation link opens it.
    trialEpisodeUse,
    /// Live streaming is not part of the preview pass: sign in with a TV provider, or not now.
    trialLiveNotAvailable,
    profileLanding,
    profileSignIn,
    profileRegistration,
    /// The profile's welcome on its own, after a TV-provider sign-in that followed a registration.
    profileSuccess,
    /// The offer to register a profile, after a show was added to the favourites.
    favoritesRegistration,
    cast,
    debug,
    /// A web page pushed under the header, or presented with a Done button (`WebPageRequest`).
    webPage,
    modalWebPage,
    contactUs,
    /// The feedback form of the rating prompt.
    feedback,
};

/// Stacked screens live in the container's child area under the header; modal ones cover it.
enum class Presentation { stacked, modal };

std::string_view destinationName(Destination destination);
std::optional<Destination> destinationFromName(std::string_view name);
Presentation destinationPresentation(Destination destination);

} // namespace ostrel
