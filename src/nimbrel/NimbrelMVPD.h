#pragma once

#include "nimbrel/NimbrelJson.h"

#include <optional>
#include <string>

namespace ostrel {

/// The id of the provider that signs in once for the whole device. Its service zip travels
/// encrypted, and the entitlement checks need none in the clear.
inline constexpr const char* kSingleSignOnProviderId = "Hollin_SSO";

/// One TV provider and what the library knows of the user's sign-in with it. A plain value:
/// a new sign-in always brings a new record.
struct NimbrelMVPD {
    std::optional<std::string> ID;
    std::optional<std::string> displayName;
    std::optional<std::string> authNttl;
    std::optional<std::string> loginUrl;
    std::optional<std::string> userID;
    std::optional<Json> maxRating;
    std::optional<std::string> hbaStatus;
    std::optional<std::string> activationpickerImage, activationpickerImage_2x;
    std::optional<std::string> activationloggedInImage, activationloggedInImage_2x;
    std::optional<std::string> apppickerImage, apppickerImage_2x;
    std::optional<std::string> apploggedInImage, apploggedInImage_2x;
    std::optional<std::string> mvpd_url;
    /// Kept as the provider list delivers it (it may be a number).
    std::optional<Json> tier;
    std::optional<Json> adobeErrorMapping;
    std::optional<std::string> remainingAssets;
    std::optional<std::string> viewedAssets;
    std::optional<std::string> trialExpiration;
    std::optional<std::string> hashedEmail;
    bool isTokenFromSSO = false;
    bool wasProviderDialogDisplayed = false;

    /// A list entry from the provider whitelist document; values are taken as they come.
    static NimbrelMVPD fromWhitelistEntry(const Json& entry);
};

} // namespace ostrel
