/*
 * Holds the fixed words that sign-in, campaign and attribution reports use, together with two
 * plain records that carry a flow's origin and a user's details. Each list pairs an identifier
 * with the text to be sent, and OSTREL_DECLARE_VOCABULARY turns the list into a type of its own.
 * Code elsewhere names the identifier and asks rawValue for the text, as the session events do
 * when matching a link's campaign keys.
 */
#pragma once

#include "analytics/Vocabulary.h"

#include <QVariantMap>

#include <optional>
#include <string>

namespace ostrel::analytics {

/// The screen that sent the user into a sign-in or registration flow; sent as "$referrer".
#define OSTREL_REFERRERS(X)                                                                                  \
    X(Homepage, "Homepage")                                                                                  \
    X(Settings, "Settings")                                                                                  \
    X(SignIn, "Sign In")                                                                                     \
    X(Registration, "Registration")                                                                          \
    X(Favorites, "Favorites")                                                                                \
    X(HowCanWeHelp, "How Can We Help")                                                                       \
    X(AlmostDone, "Almost Done")                                                                             \
    X(Unknown, "Unknown")                                                                                    \
    X(ShowHomePage, "Show Home Page")
// The second column is the reported text, so editing it changes what reports receive, whereas the
// identifier matters only to code. A new entry goes into the list above, not here, because the
// declaration is generated from it.
OSTREL_DECLARE_VOCABULARY(Referrer, OSTREL_REFERRERS)

/// How a profile signed in, with its Mixpanel value.
#define OSTREL_SIGN_IN_TYPES(X)                                                                              \
    X(email, "Email")                                                                                        \
    X(facebook, "Facebook")                                                                                  \
    X(ottDevice, "OTT Device")
OSTREL_DECLARE_VOCABULARY(SignInType, OSTREL_SIGN_IN_TYPES)

#define OSTREL_PROFILE_KINDS(X)                                                                              \
    X(free, "Free")                                                                                          \
    X(trial, "Trial")                                                                                        \
    X(plus, "Plus")                                                                                          \
    X(unauthenticated, "Unauthenticated")
OSTREL_DECLARE_VOCABULARY(OstrelProfile, OSTREL_PROFILE_KINDS)

/// Campaign keys of a launch link and of install attribution.
#define OSTREL_URL_TRACKING_PROPERTIES(X)                                                                    \
    X(UtmCampaign, "utm_campaign")                                                                           \
    X(UtmContent, "utm_content")                                                                             \
    X(UtmMedium, "utm_medium")                                                                               \
    X(UtmSource, "utm_source")                                                                               \
    X(UtmTerm, "utm_term")
OSTREL_DECLARE_VOCABULARY(URLTrackingProperty, OSTREL_URL_TRACKING_PROPERTIES)

/// Keys and values of install attribution; an attribution without a tracker is "Organic".
#define OSTREL_KOCHAVA_TRACKER_PROPERTIES(X)                                                                 \
    X(Tracker, "tracker")                                                                                    \
    X(TrackerID, "tracker_id")                                                                               \
    X(Campaign, "campaign")                                                                                  \
    X(Tier, "tier")                                                                                          \
    X(SiteID, "site_id")                                                                                     \
    X(CreativeID, "creative_id")                                                                             \
    X(Organic, "Organic")                                                                                    \
    X(InternalUserId, "internalUserId")                                                                      \
    X(IdentityLink, "identityLink")
OSTREL_DECLARE_VOCABULARY(KochavaTrackerProperty, OSTREL_KOCHAVA_TRACKER_PROPERTIES)

/// Where a sign-in or registration flow started.
struct ReferralProperties {
    // Each field is optional by itself, so a flow that knows only its origin can leave the others
    // unset. An unset show is distinct from an empty title.
    std::optional<std::string> show;
    // A number here, while ProviderSignInEvents::setAuthContext takes its season as text, so
    // passing one to the other needs a conversion.
    std::optional<int> season;
    std::optional<std::string> mvpd;
    // Unset is not the same as Referrer::Unknown, which is a real entry with its own text,
    // "Unknown". Code that reads this field has to deal with both.
    std::optional<Referrer> origin;
};

/// What analytics reads of a signed-in profile user.
struct AnalyticsUser {
    // Empty until filled in; the record itself does not check that an identifier was given.
    std::string userId;
    std::string email;
    // There is no unset state: a record whose type is never assigned reads as an email sign-in, so
    // code that fills it for a Facebook or device user must set this field.
    SignInType signInType = SignInType::email;
    // Starts at 0, so a count that was never filled in looks the same as a user with no episodes.
    int episodeCount = 0;
};

// Gives the referrer as a property map, ready to be passed along with other attributes. The name
// is shared: the video error code calls it with a PlayModeOrigin, so the argument's type decides
// which function runs.
QVariantMap mixpanelAttributes(Referrer referrer);

} // namespace ostrel::analytics
