#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace ostrel {

class AppContext;
class Clock;
class GlobalNavigation;
class MobileAppConfiguration;
class ProfileScreens;
class ScreenRegistry;
class SignInServices;

/// The profile destinations (sign-in, registration, the landing page, the favourites
/// invitation) over the identity services, and the expired-session notice: a profile session
/// the service no longer knows signs the viewer out and offers the sign-in again.
class ProfileDestinations {
public:
    struct Parts {
        AppContext& context;
        MobileAppConfiguration& configuration;
        SignInServices& signIn;
        Clock& clock;
        /// The Facebook log-in's base address ends with "/".
        QString facebookBase;
    };
    explicit ProfileDestinations(Parts parts);
    ~ProfileDestinations();

    void registerScreens(ScreenRegistry& registry, GlobalNavigation& navigation);
    /// Asks the identity service whether the stored profile session still holds; one it has
    /// ended leads to `handleInvalidToken`.
    void checkSession(GlobalNavigation& navigation);
    /// The expired-session alert; its first button opens the sign-in for an expired session.
    void handleInvalidToken(GlobalNavigation& navigation);

private:
    Parts m_parts;
    std::unique_ptr<ProfileScreens> m_screens;
    QObject m_lifetime;
    bool m_invitationShown = false;
    bool m_checking = false;
};

} // namespace ostrel
