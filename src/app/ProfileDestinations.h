#pragma once

#include <QDateTime>
#include <QObject>

#include <memory>

namespace ostrel {

class GlobalNavigation;
class ProfileScreens;
struct ScreenServices;

/// What the profile destinations share for the whole run: the family's screens over the
/// identity services, the session the favourites invitation keeps to (when it began, and whether
/// the invitation has shown since), and the expired-session notice (a session the service has
/// ended signs the viewer out and offers the sign-in again).
class ProfileDestinations {
public:
    explicit ProfileDestinations(ScreenServices& services);
    ~ProfileDestinations();

    ProfileScreens& screens() { return *m_screens; }
    bool invitationShown() const { return m_invitationShown; }
    /// The run is one session; it began when these destinations were first asked for.
    const QDateTime& sessionStart() const { return m_sessionStart; }
    /// Asks the identity service whether the stored profile session still holds; one it has
    /// ended leads to `handleInvalidToken`.
    void checkSession(GlobalNavigation& navigation);
    /// The expired-session alert; its first button opens the sign-in for an expired session.
    void handleInvalidToken(GlobalNavigation& navigation);

private:
    ScreenServices& m_services;
    std::unique_ptr<ProfileScreens> m_screens;
    QObject m_lifetime;
    QDateTime m_sessionStart;
    bool m_invitationShown = false;
    bool m_checking = false;
};

/// The profile family's shared part, made the first time a factory or the shell asks.
ProfileDestinations& profileDestinations(ScreenServices& services);

} // namespace ostrel
