/*
 * Reports the network profile's pages, outcomes and errors to Mixpanel through a shared tracker.
 * Page methods combine orientation and an optional referrer with show, season and sign-in context,
 * mostly by way of referralProperties. Success and registration methods update the stored user
 * state before they send their event, and that order matters. Sign-in and registration errors meet
 * in trackIDMError. The object holds no context between calls, so callers pass it in each time.
 */
#pragma once

#include "account/AuthenticationType.h"
#include "analytics/Backends.h"
#include "analytics/MixpanelVocabulary.h"
#include "analytics/SignInVocabulary.h"

#include <QString>

#include <optional>

namespace ostrel::analytics {

// A forward declaration is enough, because this header only holds a reference to the tracker.
class AnalyticsTracker;

/// The network profile: its sign-in and registration pages, bridges, outcomes and errors.
class ProfileEvents {
public:
    using Season = std::optional<int>;
    using AuthType = std::optional<AuthenticationType>;

    // Stores the reference and nothing else; no event is sent on construction.
    explicit ProfileEvents(AnalyticsTracker& tracker)
        : m_tracker(tracker) {}

    // Sign-in and registration pages.
    void trackSignInPage(const std::optional<QString>& show, Season season, AuthType authType,
                         std::optional<Referrer> referrer);
    void trackRegistrationPage(const std::optional<QString>& show, Season season, AuthType authType,
                               std::optional<Referrer> referrer);
    void trackAcceptTermsPage(const std::optional<QString>& show, Season season, AuthType authType);
    void trackFavoritesMarketingPage(const std::optional<QString>& show, Season season, AuthType authType,
                                     std::optional<Referrer> referrer);
    // Takes no AuthType, unlike the other pages that accept a show and season.
    void trackLoginBridgePage(const QString& page, const std::optional<QString>& show, Season season,
                              std::optional<Referrer> referrer);
    void trackLoginBridgeNavOption(const QString& page, const std::optional<QString>& show, Season season,
                                   const QString& navOption);
    void trackMarketingLandingPageLoad();
    /// "Show", "Season" and "Auth Type" over `properties`, each "Not Set" when absent.
    static Properties referralProperties(Properties properties, const std::optional<QString>& show,
                                         Season season, AuthType authType);

    // Outcomes.
    void trackOstrelAuthenticationSuccess(const AnalyticsUser& user, const std::optional<QString>& show,
                                          Season season, AuthType authType);
    void trackRegistrationSuccess(const AnalyticsUser& user, const std::optional<QString>& show,
                                  Season season, AuthType authType);
    void trackOstrelAuthenticationFailure(MixpanelValue failure, const std::optional<QString>& show,
                                          Season season, AuthType authType, SignInType signInType);
    // The flag defaults to an ordinary sign-out; pass true only when the session ran out, which
    // adds a sign-out type to the event.
    void trackOstrelSignOut(SignInType signInType, bool isExpiredSession = false);
    /// Only e-mail and Facebook sign-ins time out; any other logs and sends nothing.
    void trackIDMSignInTimeout(SignInType signInType);
    // Leaving out the e-mail still sends an Email entry, filled by orNotSet.
    void trackOpenIDMFormError(MixpanelValue error, MixpanelValue page,
                               const std::optional<QString>& email = {});
    void trackSignInError(const QString& description, std::optional<int> errorCode, SignInType signInType,
                          const std::optional<QString>& email);
    void trackRegistrationError(const QString& description, std::optional<int> errorCode,
                                SignInType signInType, const std::optional<QString>& email);
    // The general form behind the two methods above. It sets no page entries itself, so direct
    // callers supply them in `properties`.
    void trackIDMError(const QString& description, std::optional<int> errorCode, SignInType signInType,
                       const std::optional<QString>& email, const std::optional<Properties>& properties = {});
    void trackFacebookRegistrationFailure(const QString& description, std::optional<int> errorCode);

private:
    // Not owned; the tracker must live at least as long as this object.
    AnalyticsTracker& m_tracker;
};

} // namespace ostrel::analytics
