#include "app/SignInServices.h"

#include "account/AuthenticationManager.h"
#include "account/IdentityService.h"
#include "account/ProfileUser.h"
#include "account/ProviderLibrary.h"
#include "account/ProviderRecords.h"
#include "account/ProviderRequestQueue.h"
#include "account/SignInCompletion.h"
#include "account/SingleSignOnPermission.h"
#include "account/WexaService.h"
#include "config/AppConfiguration.h"
#include "config/MobileAppConfiguration.h"
#include "context/AppContext.h"
#include "context/NimbrelLoadQueue.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "platform/Platform.h"
#include "station/LocalAffiliateManager.h"
#include "station/NimbrelAffiliateProvider.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/MessageBanner.h"

#include <QDir>
#include <QPointer>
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

WexaSettings wexaSettings(AppConfiguration& config, bool tablet) {
    WexaSettings s;
    s.url = config.wexaServiceURL();
    s.apiKey = config.wexaAPIKey();
    s.secret = config.wexaSecret();
    s.referrer = tablet ? config.wexaReffererIPad() : config.wexaReffererIPhone();
    s.timeToleranceSeconds = config.wexaTimeToleranceSeconds();
    return s;
}

} // namespace

SignInServices::SignInServices(Parts parts)
    : m_context(parts.context)
    , m_banners(parts.banners)
    , m_servicesOrigin(parts.servicesOrigin) {
    AppContext& context = parts.context;
    const QString& servicesOrigin = parts.servicesOrigin;
    const QString& dataFolder = parts.dataFolder;
    const QDir data(dataFolder);
    // The device keeps its provider account in one file; the library sees a copy only while the
    // viewer allows single sign-on.
    const QString libraryAccount = data.filePath(QStringLiteral("device/granted-provider-account.json"));
    m_nimbrel = &context.nimbrel();
    m_library = std::make_unique<NimbrelProviderLibrary>(*m_nimbrel);
    m_queue = std::make_unique<ProviderRequestQueue>(
        *m_library, parts.clock, context.requestLimits().of(ProviderRequestQueue::kTimeoutMsecs));
    // The station checks wait in the same queue as the provider checks.
    context.affiliateProvider().routeChecksThrough(
        [queue = QPointer<ProviderRequestQueue>(m_queue.get())](const std::string& channelId,
                                                                NimbrelStationCompletion done) {
            // Without the queue (the app is closing) the check's own time-out answers.
            if (queue)
                queue->queuedCheckEstimatedStation(channelId, std::move(done));
        });
    m_profiles = std::make_unique<ProfileUserStore>(parts.keychain);
    AppConfiguration* config = &context.configuration();
    m_identity = std::make_unique<IdentityService>([config] { return identitySettings(*config); },
                                                   &parts.errorReporter);
    m_permission = std::make_unique<SingleSignOnPermission>(
        data.filePath(QStringLiteral("device/provider-account.json")),
        data.filePath(QStringLiteral("device/provider-permission.json")), libraryAccount);
    m_directory = std::make_unique<ProviderDirectory>(
        servicesOrigin.toStdString() + "/providers/whitelist",
        ProviderDirectory::Storage{data.filePath(QStringLiteral("providers.json")), &parts.clock,
                                   [config] { return config->cacheRefreshTimeSeconds(); }});
    m_manager = std::make_unique<AuthenticationManager>(*m_library, *m_queue, *m_profiles, m_identity.get());
    // The profile features follow the configuration and its remote tweak.
    if (const auto* mobile = dynamic_cast<const MobileAppConfiguration*>(config))
        m_manager->setIdmSwitch([mobile] { return mobile->idmEnabled(); });
    const bool tablet = parts.tablet;
    m_wexa = std::make_unique<WexaAdapter>([config, tablet] { return wexaSettings(*config, tablet); },
                                           parts.clock);
    m_manager->setWexaService(m_wexa.get());
    m_manager->refreshProfile();
    loadLibrary();
}

SignInServices::~SignInServices() = default;

void SignInServices::loadLibrary() {
    // The context loads the library; the provider checks wait for it.
    NimbrelLoadQueue& queue = m_context.nimbrelLoadQueue();
    queue.onLoadFailed([this] { m_queue->failLoad(); });
    queue.performWhenLoaded([this] {
        // After a failed load the queue waits again, rather than failing every check, until the
        // library has set itself up and run its own check first.
        m_queue->loadSucceeded();
        QTimer::singleShot(3000, Qt::PreciseTimer, &m_lifetime, [this] {
            m_queue->release([this] { m_manager->refreshMvpdAuthenticationStatus(); });
        });
    });
}

bool SignInServices::offersProfileBridge(const GlobalNavigation& navigation) const {
    return m_manager->isIDMEnabled() && !m_manager->isProfileUserSignedIn() &&
           navigation.isAvailable(Destination::profileBridge) &&
           navigation.isAvailable(Destination::profileSignIn);
}

void SignInServices::finishSignIn(GlobalNavigation& navigation, const SignInRequest& flow, bool signedIn) {
    if (signedIn) {
        if (flow.showBanner)
            m_banners.present(BannerMessage::Linked);
        // The flow normally ends with the sign-in verified; only an unverified one waits as pending.
        if (!m_manager->isAuthenticated())
            m_manager->markMvpdAuthenticationPending();
        if (flow.deepLink)
            QTimer::singleShot(1000, Qt::PreciseTimer, &m_lifetime,
                               [this] { m_manager->refreshMvpdAuthenticationStatus(); });
    }
    const SignInCompletion completion = flow.completion;
    const bool bridge = signedIn && flow.offerProfile && offersProfileBridge(navigation);
    navigation.dismissPresented(true, [this, &navigation, flow, completion, signedIn, bridge] {
        if (!bridge) {
            if (completion)
                completion(signedIn);
            return;
        }
        offerProfileBridge(navigation, flow, completion);
    });
}

void SignInServices::offerProfileBridge(GlobalNavigation& navigation, const SignInRequest& flow,
                                        SignInCompletion completion) {
    // A yes opens the profile sign-in, carrying the flow's show and season, or, for settings, the
    // registration on its own.
    ScreenRequest profileRequest = ProfileSignInRequest{};
    if (flow.profileOfferRegisters) {
        ProfileRegistrationRequest registration;
        registration.start.authType = AuthenticationType::MVPD;
        registration.start.origin = analytics::Referrer::Settings;
        profileRequest = registration;
    } else {
        ProfileSignInRequest profile;
        profile.start.show = flow.show;
        if (flow.season)
            profile.start.season = flow.season->toInt();
        profile.start.origin = analytics::Referrer::SignIn;
        profileRequest = profile;
    }
    // The opener carries on after the viewer's answer: at once after a skip, and after a yes only
    // once the profile page has gone, signed in, cancelled or closed (which tells its starter
    // nothing), so that a player plays then and not behind the form.
    SignInCompletion answered = [this, &navigation, completion, profileRequest](bool signInToProfile) {
        navigation.dismissPresented(!signInToProfile,
                                    [this, &navigation, completion, signInToProfile, profileRequest] {
                                        auto carryOn = firstAnswer([completion] {
                                            if (completion)
                                                completion(true);
                                        });
                                        std::optional<Screen> profile;
                                        if (signInToProfile)
                                            profile = navigation.makeScreen(profileRequest);
                                        if (!profile) {
                                            carryOn();
                                            return;
                                        }
                                        QObject::connect(profile->controller.get(), &QObject::destroyed,
                                                         &m_lifetime, [carryOn] { carryOn(); });
                                        navigation.present(std::move(*profile));
                                    });
    };
    ProfileBridgeRequest bridge;
    bridge.answered = std::move(answered);
    bridge.show = flow.show;
    if (flow.season)
        bridge.season = flow.season->toInt();
    if (!navigation.open(std::move(bridge)) && completion)
        completion(true);
}

QString SignInServices::dmaCode() {
    const auto& station = m_context.localAffiliateManager().currentLocalAffiliate();
    return station && station->dmaCode ? QString::fromStdString(*station->dmaCode) : QString();
}

} // namespace ostrel
