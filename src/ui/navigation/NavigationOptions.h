#pragma once

namespace ostrel {

/// What happens to an open player when the container navigates. Operations take an
/// optional value: none leaves an open player alone.
struct NavigationOptions {
    /// A casting player is minimised rather than closed.
    bool minimizePlayerIfOpenAndPossible = false;
    /// An open player is closed.
    bool closePlayerIfOpen = false;
    /// The navigation serves a deep link (the schedule screen is told so).
    bool launchingFromDeepLink = false;

    static constexpr NavigationOptions closePlayer() { return {false, true, false}; }
    static constexpr NavigationOptions minimizeOrClosePlayer() { return {true, true, false}; }

    bool operator==(const NavigationOptions&) const = default;
};

} // namespace ostrel
