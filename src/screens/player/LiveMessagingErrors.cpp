/*
 * Turns the set bits into the one text shown to the viewer, or none.
 */
#include "screens/player/LiveMessagingErrors.h"

#include "ui/text/Strings.h"

namespace ostrel {

std::optional<QString> LiveMessagingErrors::message() const {
    const bool needsSignIn = contains(authentication);
    const bool needsLocation = contains(location);
    // Tested before the single cases, which would otherwise win: a rawValue of 3 (1 | 2) holds
    // both bits and gets the joint text.
    if (needsSignIn && needsLocation)
        return Strings::text(
            QStringLiteral("Player-LiveMessaging-Label-AuthenticationLocation"),
            QStringLiteral("Enable Location Services and\nsign in with your provider for live feed."));
    if (needsSignIn)
        return Strings::text(QStringLiteral("Player-LiveMessaging-Label-Authentication"),
                             QStringLiteral("Sign in with your provider for live feed."));
    if (needsLocation)
        return Strings::text(QStringLiteral("Player-LiveMessaging-Label-Location"),
                             QStringLiteral("Enable Location Services for live feed."));
    // Reached with neither bit set, as with a rawValue of 0.
    return std::nullopt;
}

} // namespace ostrel
