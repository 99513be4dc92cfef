#pragma once

#include <QObject>

#include <memory>

namespace ostrel {

class GlobalNavigation;
class ProfileScreens;
struct ScreenServices;

/// What the profile destinations share for the whole run: the family's screens over the
/// identity services, whether the favourites invitation has shown this session, and the
/// expired-session notice (a session the service has ended signs the viewer out and offers the
/// sign-in again).
class ProfileDestinations {
public:
    explicit ProfileDestinations(ScreenServices& services);
    ~ProfileDestinations();

    ProfileScreens& screens() { return *m_screens; }
    bool invitationShown() const { return m_invitationShown; }
    /// Asks the identity service whether the stored profile session still holds; one it has
    /// ended leads to `handleInvalidToken`.
    void checkSession(GlobalNavigation& navigation);
    /// The expired-session alert; its first button opens the sign-in for an expired session.
    void handleInvalidToken(GlobalNavigation& navigation);

private:
    ScreenServices& m_services;
    std::unique_ptr<ProfileScreens> m_screens;
    QObject m_lifetime;
    bool m_invitationShown = false;
    bool m_checking = false;
};

/// The profile family's shared part, made the first time a factory or the shell asks.
ProfileDestinations& profileDestinations(ScreenServices& services);

} // namespace ostrel
