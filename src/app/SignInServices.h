#pragma once

#include "account/SignInCompletion.h"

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
class Nimbrel;
class NimbrelHttp;
class NimbrelProviderLibrary;
class ProfileUserStore;
class ProviderDirectory;
class ProviderRequestQueue;
class ScreenRegistry;
class SingleSignOnPermission;
class WexaService;

/// The video-platform library and the sign-in services built on it, for the life of the app:
/// the library loads its configuration at once, the provider checks wait for it, and the sign-in
/// destination is registered here.
class SignInServices {
public:
    struct Parts {
        AppContext& context;
        Clock& clock;
        Keychain& keychain;
        const ErrorReporter& errorReporter;
        bool tablet = false;
        QString servicesOrigin;
        QString dataFolder;
    };
    explicit SignInServices(Parts parts);
    ~SignInServices();

    AuthenticationManager& authentication() { return *m_manager; }
    IdentityService& identity() { return *m_identity; }
    /// The provider list and its wording of provider failures (see `ProviderDirectory::wordFailure`).
    ProviderDirectory& providerDirectory() { return *m_directory; }
    void registerScreens(ScreenRegistry& registry, GlobalNavigation& navigation);

    /// Whether a successful provider sign-in may offer a profile account: profiles are on, none
    /// is signed in, and the profile sign-in exists.
    bool offersProfileBridge(const GlobalNavigation& navigation) const;

private:
    /// What the opener of a provider sign-in asked for.
    struct SignInFlow {
        SignInCompletion completion;
        bool deepLink = false;
        bool showBanner = true;
        bool offerProfile = false;
        std::optional<QString> show;
        std::optional<QString> season;
    };
    /// Closes the sign-in: the linked banner and, for a deep link, a second look at the provider
    /// state; the profile offer where asked for; then the opener hears the outcome, once.
    void finishSignIn(GlobalNavigation& navigation, const SignInFlow& flow, bool signedIn);
    void offerProfileBridge(GlobalNavigation& navigation, const SignInFlow& flow,
                            SignInCompletion completion);
    void loadLibrary();
    QString dmaCode();

    AppContext& m_context;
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
