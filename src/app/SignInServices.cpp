#include "app/SignInServices.h"

#include "ProfileBridgeController.h"
#include "SignInController.h"
#include "SignInForkController.h"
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
#include "context/AppContext.h"
#include "context/NimbrelLoadQueue.h"
#include "foundation/Log.h"
#include "nimbrel/HttpTransport.h"
#include "nimbrel/Nimbrel.h"
#include "platform/Platform.h"
#include "station/LocalAffiliateManager.h"
#include "station/NimbrelAffiliateProvider.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/MessageBanner.h"
#include "ui/navigation/Screen.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

namespace ostrel {
namespace {

std::optional<QString> optionalText(const QVariantMap& parameters, const QString& key) {
    const QString text = parameters.value(key).toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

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
    : m_context(parts.context) {
    AppContext& context = parts.context;
    const QString& servicesOrigin = parts.servicesOrigin;
    const QString& dataFolder = parts.dataFolder;
    const QDir data(dataFolder);
    // The device keeps its provider account in one file; the library sees a copy only while the
    // viewer allows single sign-on.
    const QString libraryAccount = data.filePath(QStringLiteral("device/granted-provider-account.json"));
    m_nimbrel = &context.nimbrel();
    m_library = std::make_unique<NimbrelProviderLibrary>(*m_nimbrel);
    m_queue = std::make_unique<ProviderRequestQueue>(*m_library, parts.clock);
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
        // The library sets itself up and runs its own check first.
        QTimer::singleShot(3000, Qt::PreciseTimer, &m_lifetime, [this] {
            m_manager->refreshMvpdAuthenticationStatus();
            m_queue->release();
        });
    });
}

bool SignInServices::offersProfileBridge(const GlobalNavigation& navigation) const {
    return m_manager->isIDMEnabled() && !m_manager->isProfileUserSignedIn() &&
           navigation.isAvailable(Destination::profileBridge) &&
           navigation.isAvailable(Destination::profileSignIn);
}

void SignInServices::finishSignIn(GlobalNavigation& navigation, const SignInFlow& flow, bool signedIn) {
    if (signedIn) {
        if (flow.showBanner)
            MessageBanner::instance().present(BannerMessage::Linked);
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

void SignInServices::offerProfileBridge(GlobalNavigation& navigation, const SignInFlow& flow,
                                        SignInCompletion completion) {
    // After the viewer's answer the opener carries on; a yes first opens the profile sign-in.
    SignInCompletion answered = [&navigation, completion](bool signInToProfile) {
        navigation.dismissPresented(!signInToProfile, [&navigation, completion, signInToProfile] {
            if (signInToProfile)
                navigation.open(Destination::profileSignIn);
            if (completion)
                completion(true);
        });
    };
    QVariantMap parameters{{QStringLiteral("answered"), QVariant::fromValue(answered)}};
    if (flow.show)
        parameters.insert(QStringLiteral("show"), *flow.show);
    if (flow.season)
        parameters.insert(QStringLiteral("season"), *flow.season);
    if (!navigation.open(Destination::profileBridge, parameters) && completion)
        completion(true);
}

QString SignInServices::dmaCode() {
    const auto& station = m_context.localAffiliateManager().currentLocalAffiliate();
    return station && station->dmaCode ? QString::fromStdString(*station->dmaCode) : QString();
}

void SignInServices::registerScreens(ScreenRegistry& registry, GlobalNavigation& navigation) {
    // The help screen offers the network's own account only once its screens exist.
    auto helpOptions = [&navigation](bool startWithHelp) {
        SignInController::HelpOptions options;
        options.startWithHelp = startWithHelp;
        if (navigation.isAvailable(Destination::profileRegistration))
            options.signUp = [&navigation] { navigation.open(Destination::profileRegistration); };
        return options;
    };
    auto signIn = [this, &navigation, helpOptions](Destination destination, bool startWithHelp) {
        return [this, &navigation, helpOptions, destination,
                startWithHelp](const ScreenRequest& request) -> std::optional<Screen> {
            const QVariantMap& p = request.parameters;
            SignInFlow flow;
            flow.completion = p.value(QStringLiteral("completion")).value<SignInCompletion>();
            flow.deepLink = p.value(QStringLiteral("authType")).toString() ==
                            QString::fromStdString(rawValue(AuthenticationType::DeepLink));
            flow.showBanner = p.value(QStringLiteral("showBanner"), true).toBool();
            flow.offerProfile = p.value(QStringLiteral("offerProfile"), false).toBool();
            flow.show = optionalText(p, QStringLiteral("show"));
            flow.season = optionalText(p, QStringLiteral("season"));
            auto controller = std::make_unique<SignInController>(
                *m_manager, *m_directory, m_permission.get(),
                [this, &navigation, flow](SignInController::Outcome outcome) {
                    finishSignIn(navigation, flow, outcome == SignInController::Outcome::signedIn);
                });
            controller->setHelpOptions(helpOptions(startWithHelp));
            controller->setFlowContext(
                {flow.show, flow.season, optionalText(p, QStringLiteral("providerId"))});
            controller->setUrlOpener(&m_context.platform().urlOpener());
            controller->setDmaSource([this] { return dmaCode(); });
            controller->setAlertPresenter(
                [](Alert alert) { ModalStack::instance().showAlert(std::move(alert)); });
            return Screen{destination, QUrl(QStringLiteral("qrc:/Ostrel/SignIn/SignInPage.qml")),
                          std::move(controller)};
        };
    };
    registry.registerScreen(Destination::signIn, signIn(Destination::signIn, false));
    registry.registerScreen(Destination::signInHelp, signIn(Destination::signInHelp, true));
    registry.registerScreen(Destination::profileBridge,
                            [](const ScreenRequest& request) -> std::optional<Screen> {
                                const QVariantMap& p = request.parameters;
                                ProfileBridgeController::Referral referral;
                                referral.show = optionalText(p, QStringLiteral("show"));
                                if (p.contains(QStringLiteral("season")))
                                    referral.season = p.value(QStringLiteral("season")).toInt();
                                // The opener hears the first answer only; it dismisses the page.
                                auto answered = std::make_shared<SignInCompletion>(
                                    p.value(QStringLiteral("answered")).value<SignInCompletion>());
                                auto controller = std::make_unique<ProfileBridgeController>(
                                    referral, [answered](ProfileBridgeController::Answer answer) {
                                        if (auto once = std::exchange(*answered, nullptr))
                                            once(answer == ProfileBridgeController::Answer::signIn);
                                    });
                                return Screen{Destination::profileBridge,
                                              QUrl(QStringLiteral("qrc:/Ostrel/SignIn/ProfileBridge.qml")),
                                              std::move(controller)};
                            });
    registry.registerScreen(
        Destination::signInFork, [this, &navigation](const ScreenRequest& request) -> std::optional<Screen> {
            // The opener hears how the fork's flow ended, once: through the sign-in it leads to, or
            // here when the viewer closes it or single sign-on signs the viewer in on the way.
            const SignInCompletion completion =
                request.parameters.value(QStringLiteral("completion")).value<SignInCompletion>();
            auto finish = [&navigation, completion](bool signedIn) {
                navigation.dismissPresented(true, [completion, signedIn] {
                    if (completion)
                        completion(signedIn);
                });
            };
            SignInForkController::Callbacks callbacks;
            callbacks.mvpdAuthSelected = [&navigation, completion] {
                navigation.dismissPresented(true, [&navigation, completion] {
                    navigation.open(Destination::signIn,
                                    {{QStringLiteral("completion"), QVariant::fromValue(completion)}});
                });
            };
            callbacks.episodeTrialAuthSelected = [&navigation] { navigation.open(Destination::trialSignup); };
            callbacks.userCancelledAuth = [this, finish] {
                m_nimbrel->assignContainerView(nullptr);
                finish(false);
            };
            callbacks.ssoAuthCompleted = [finish] { finish(true); };
            const QVariantMap& p = request.parameters;
            std::unique_ptr<SignInForkController> controller;
            if (p.value(QStringLiteral("video")).canConvert<VideoItem>()) {
                // The fork's tile is drawn as for a viewer who is not signed in.
                auto tiles = std::make_shared<TileEnvironment>();
                tiles->mainBrand = m_context.brand() == Brand::Ostrel;
                tiles->requiresSignIn = [](const VideoItem& video) {
                    return video.entitlement.value_or("free") != "free";
                };
                controller = std::make_unique<SignInForkController>(
                    *m_manager, p.value(QStringLiteral("video")).value<VideoItem>(), std::move(tiles),
                    std::move(callbacks));
            } else
                controller = std::make_unique<SignInForkController>(
                    *m_manager, m_context.configuration().genericAuthForkImageURL(), std::move(callbacks));
            controller->setDmaSource([this] { return dmaCode(); });
            return Screen{Destination::signInFork, QUrl(QStringLiteral("qrc:/Ostrel/SignIn/SignInFork.qml")),
                          std::move(controller)};
        });
}

} // namespace ostrel
