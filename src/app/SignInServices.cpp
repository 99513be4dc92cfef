#include "app/SignInServices.h"

#include "SignInController.h"
#include "account/AuthenticationManager.h"
#include "account/IdentityService.h"
#include "account/ProfileUser.h"
#include "account/ProviderLibrary.h"
#include "account/ProviderRecords.h"
#include "account/ProviderRequestQueue.h"
#include "account/SignInCompletion.h"
#include "account/SingleSignOnPermission.h"
#include "config/AppConfiguration.h"
#include "context/AppContext.h"
#include "foundation/Log.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/Screen.h"

#include <QDir>
#include <QTimer>

namespace ostrel {
namespace {

IdentitySettings identitySettings(AppConfiguration& config) {
    IdentitySettings s;
    s.amUrl = config.openAMURL().toStdString();
    s.amRealm = config.openAMRealm().toStdString();
    s.idmUrl = config.openIDMURL().toStdString();
    s.igUrl = config.openIGURL().toStdString();
    s.clientId = config.openAMClientId().toStdString();
    s.clientSecret = config.openAMClientSecret().toStdString();
    s.nonce = config.openAMNonce().toStdString();
    if (auto credential = config.openIDMRegistrationCredential())
        s.registrationCredential = credential->toStdString();
    if (auto version = config.openIDMVersion())
        s.version = static_cast<int>(*version);
    return s;
}

} // namespace

SignInServices::SignInServices(Parts parts)
    : m_context(parts.context) {
    AppContext& context = parts.context;
    const QString& servicesOrigin = parts.servicesOrigin;
    const QString& dataFolder = parts.dataFolder;
    const QDir data(dataFolder);
    // The device keeps its provider account in one file; the library sees a copy only while the
    // viewer allows single sign-on.
    const QString libraryAccount = data.filePath(QStringLiteral("device/granted-provider-account.json"));
    NimbrelDependencies deps;
    m_http = std::make_unique<QtNimbrelHttp>(&context.network());
    deps.http = m_http.get();
    deps.clock = &parts.clock;
    deps.settings =
        NimbrelEnvironmentSettings::forServicesOrigin(servicesOrigin.toStdString(), dataFolder.toStdString());
    deps.settings.deviceAccountFile = libraryAccount.toStdString();
    deps.settings.deviceModel = parts.tablet ? "ipad" : "iphone";
    m_nimbrel = std::make_unique<Nimbrel>(deps);
    Nimbrel::setShared(m_nimbrel.get());

    m_library = std::make_unique<NimbrelProviderLibrary>(*m_nimbrel);
    m_queue = std::make_unique<ProviderRequestQueue>(*m_library, parts.clock);
    m_profiles = std::make_unique<ProfileUserStore>(parts.keychain);
    AppConfiguration* config = &context.configuration();
    m_identity = std::make_unique<IdentityService>([config] { return identitySettings(*config); },
                                                   &parts.errorReporter);
    m_permission = std::make_unique<SingleSignOnPermission>(
        data.filePath(QStringLiteral("device/provider-account.json")),
        data.filePath(QStringLiteral("device/provider-permission.json")), libraryAccount);
    m_directory = std::make_unique<ProviderDirectory>(servicesOrigin.toStdString() + "/providers/whitelist");
    m_manager = std::make_unique<AuthenticationManager>(*m_library, *m_queue, *m_profiles, m_identity.get());
    m_manager->refreshProfile();
    loadLibrary();
}

SignInServices::~SignInServices() {
    if (Nimbrel::hasShared() && &Nimbrel::manager() == m_nimbrel.get())
        Nimbrel::setShared(nullptr);
}

void SignInServices::loadLibrary() {
    AppConfiguration& config = m_context.configuration();
    const auto key = config.nimbrelAppKey();
    const auto secret = config.nimbrelAppSecret();
    if (!key || !secret) {
        LOG_ERROR("The video platform has no app key configured");
        m_queue->failLoad();
        return;
    }
    m_nimbrel->loadConfiguration(key->toStdString(), secret->toStdString(), 0, std::nullopt, 5,
                                 [this](std::optional<NimbrelAnyError> error) {
                                     if (error) {
                                         LOG_ERROR("The video platform's configuration did not load");
                                         m_queue->failLoad();
                                         return;
                                     }
                                     // The library sets itself up and runs its own check first.
                                     QTimer::singleShot(3000, &m_lifetime, [this] {
                                         m_manager->refreshMvpdAuthenticationStatus();
                                         m_queue->release();
                                     });
                                 });
}

void SignInServices::registerScreens(ScreenRegistry& registry, GlobalNavigation& navigation) {
    registry.registerScreen(
        Destination::signIn, [this, &navigation](const ScreenRequest& request) -> std::optional<Screen> {
            SignInCompletion completion =
                request.parameters.value(QStringLiteral("completion")).value<SignInCompletion>();
            auto controller = std::make_unique<SignInController>(
                *m_manager, *m_directory, m_permission.get(),
                [&navigation, completion](SignInController::Outcome outcome) {
                    navigation.dismissPresented(true, [completion, outcome] {
                        if (completion)
                            completion(outcome == SignInController::Outcome::signedIn);
                    });
                });
            return Screen{Destination::signIn, QUrl(QStringLiteral("qrc:/Ostrel/SignIn/SignInPage.qml")),
                          std::move(controller)};
        });
}

} // namespace ostrel
