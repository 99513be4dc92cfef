#pragma once

#include "account/SignInCompletion.h"
#include "ui/navigation/DestinationRequests.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace ostrel {

class AppContext;
class Clock;
class ErrorReporter;
class Keychain;
class AuthenticationManager;
class GlobalNavigation;
class IdentityService;
class MessageBanner;
class Nimbrel;
class NimbrelHttp;
class NimbrelProviderLibrary;
class ProfileUserStore;
class ProviderDirectory;
class ProviderRequestQueue;
class SingleSignOnPermission;
class WexaService;

/// The video-platform library and the sign-in services built on it, for the life of the app:
/// the library loads its configuration at once and the provider checks wait for it. The sign-in
/// screens' factories (`app/screens/SignInScreens.cpp`) draw on it.
class SignInServices {
public:
    struct Parts {
        AppContext& context;
        Clock& clock;
        Keychain& keychain;
        const ErrorReporter& errorReporter;
        /// Where the "Linked" banner shows.
        MessageBanner& banners;
        bool tablet = false;
        QString servicesOrigin;
        QString dataFolder;
    };
    explicit SignInServices(Parts parts);
    ~SignInServices();

    AuthenticationManager& authentication() { return *m_manager; }
    IdentityService& identity() { return *m_identity; }
    /// The origin the packaged configuration finds its services under.
    const QString& servicesOrigin() const { return m_servicesOrigin; }
    /// The provider list and its wording of provider failures (see `ProviderDirectory::wordFailure`).
    ProviderDirectory& providerDirectory() { return *m_directory; }
    /// The device's provider account, shared with the library while the viewer allows it.
    SingleSignOnPermission* permission() { return m_permission.get(); }
    Nimbrel& nimbrel() { return *m_nimbrel; }
    /// The designated market area of the local station, empty while none is known.
    QString dmaCode();

    /// Whether a successful provider sign-in may offer a profile account: profiles are on, none
    /// is signed in, and the profile sign-in exists.
    bool offersProfileBridge(const GlobalNavigation& navigation) const;

    /// Closes the sign-in its opener asked for with `flow`: the linked banner and, for a deep
    /// link, a second look at the provider state; the profile offer where asked for; then the
    /// opener hears the outcome, once.
    void finishSignIn(GlobalNavigation& navigation, const SignInRequest& flow, bool signedIn);

private:
    void offerProfileBridge(GlobalNavigation& navigation, const SignInRequest& flow,
                            SignInCompletion completion);
    void loadLibrary();

    AppContext& m_context;
    MessageBanner& m_banners;
    QString m_servicesOrigin;
    QObject m_lifetime;
    Nimbrel* m_nimbrel = nullptr;
    std::unique_ptr<NimbrelProviderLibrary> m_library;
    std::unique_ptr<ProviderRequestQueue> m_queue;
    std::unique_ptr<ProfileUserStore> m_profiles;
    std::unique_ptr<IdentityService> m_identity;
    std::unique_ptr<SingleSignOnPermission> m_permission;
    std::unique_ptr<ProviderDirectory> m_directory;
    std::unique_ptr<WexaService> m_wexa;
    std::unique_ptr<AuthenticationManager> m_manager;
};

} // namespace ostrel
