#pragma once

#include "ProfileFlowContext.h"

#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ostrel {

namespace analytics {
class AnalyticsTracker;
}

class AuthenticationManager;
class Clock;
class FacebookFacility;
class IdentityError;
class IdentityService;
class ModalStack;
class ProfileFlow;
class ProfileScreen;
class UrlOpener;

/// The configuration the profile screens read, taken anew each time a screen needs it.
struct ProfileSettings {
    QUrl termsConditions;
    QUrl privacyPolicy;
    QUrl videoServices;
    std::optional<QUrl> resetPassword;
    QString facebookDeclinedErrorTitle;
    QString facebookDeclinedErrorDescription;
    /// The success screen's lines: the remote tweak's text, else the configuration's.
    std::array<QString, 3> successLines;
    qint64 initialCreditBalance = 3;
};

/// The Facebook log-in page the flow shows: its address, and the answer it hands back (the
/// address the page ended on, or none when the viewer closed it).
using FacebookLoginPagePrompt =
    std::function<void(const QUrl& page, std::function<void(std::optional<QUrl> redirect)> done)>;

/// What the profile screens use of the app.
struct ProfileServices {
    IdentityService* identity = nullptr;
    analytics::AnalyticsTracker* tracker = nullptr;
    /// Where alerts show, and the flows' pages.
    ModalStack* modals = nullptr;
    AuthenticationManager* manager = nullptr;
    Clock* clock = nullptr;
    UrlOpener* urlOpener = nullptr;
    std::function<ProfileSettings()> settings;
    /// The e-mail address of the last profile sign-in or registration.
    std::function<std::optional<QString>()> identityEmail;
    std::function<void(const QString&)> setIdentityEmail;
    /// A Facebook log-in for one screen, whose page the flow shows through the prompt.
    std::function<std::unique_ptr<FacebookFacility>(FacebookLoginPagePrompt)> facebook;
    /// The favourites invitation has been shown this session.
    std::function<void()> favoritesInvitationShown;
    int signInTimeoutMs = 20000;
    int activityIndicatorDelayMs = 500;
};

/// The screens of the profile family: makes each screen's controller and shows it in a flow.
/// The destinations open a flow with their first screen; the screens open the rest.
class ProfileScreens {
public:
    explicit ProfileScreens(ProfileServices services);
    ~ProfileScreens();

    const ProfileServices& services() const { return m_services; }
    ProfileSettings settings() const;

    /// The page that draws a flow.
    static QUrl flowPage();

    // Screens shown in a flow, over its top screen.
    ProfileScreen* presentSignIn(ProfileFlow& flow, ProfileFlowContext context, bool tokenExpiry = false,
                                 bool valueProp = false);
    ProfileScreen* presentRegistration(ProfileFlow& flow, ProfileFlowContext context);
    ProfileScreen* presentFacebookSignUp(ProfileFlow& flow, ProfileFlowContext context,
                                         std::optional<QString> linkedEmail,
                                         std::function<void(std::optional<IdentityError>)> promise);
    ProfileScreen* presentSuccess(ProfileFlow& flow, ProfileFlowContext context);
    ProfileScreen* presentLoginBridge(ProfileFlow& flow, ProfileFlowContext context, LoginBridgeOffer offer,
                                      bool registered);
    ProfileScreen* presentValueProp(ProfileFlow& flow, std::weak_ptr<ProfileFlowDelegate> delegate);
    ProfileScreen* presentFavoritesInvitation(ProfileFlow& flow,
                                              std::optional<analytics::ReferralProperties> referral);
    /// The timeout screen (no error, no delegate) or the two-button screen for an error.
    ProfileScreen* presentError(ProfileFlow& flow, ProfileScreen* delegate,
                                std::optional<IdentityError> error, bool twoButtons);
    ProfileScreen* presentFacebookLoginPage(ProfileFlow& flow, const QUrl& page,
                                            std::function<void(std::optional<QUrl>)> done);

private:
    ProfileScreen* present(ProfileFlow& flow, std::unique_ptr<ProfileScreen> screen, const char* page,
                           bool seeThrough);

    ProfileServices m_services;
};

} // namespace ostrel
