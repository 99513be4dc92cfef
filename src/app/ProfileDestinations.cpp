#include "app/ProfileDestinations.h"

#include "FacebookLoginPageController.h"
#include "ProfileFlow.h"
#include "ProfileScreens.h"
#include "account/AuthenticationManager.h"
#include "account/HttpFacebookFacility.h"
#include "account/IdentityService.h"
#include "app/SignInServices.h"
#include "config/MobileAppConfiguration.h"
#include "config/UserDefaultsManager.h"
#include "context/AppContext.h"
#include "foundation/Log.h"
#include "platform/Platform.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/Screen.h"
#include "ui/text/Strings.h"

#include <QPointer>

namespace ostrel {
namespace {

std::optional<QString> text(const QVariantMap& p, const char* key) {
    const QString value = p.value(QLatin1String(key)).toString();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

/// A caller's typed request, or one read from a link's text parameters.
ProfileFlowRequest requestFrom(const QVariantMap& p) {
    if (p.value(QStringLiteral("request")).canConvert<ProfileFlowRequest>())
        return p.value(QStringLiteral("request")).value<ProfileFlowRequest>();
    ProfileFlowRequest request;
    request.context.show = text(p, "show");
    if (p.contains(QStringLiteral("season")) && p.value(QStringLiteral("season")).toInt() > 0)
        request.context.season = p.value(QStringLiteral("season")).toInt();
    if (auto auth = text(p, "authType"))
        request.context.authType = authenticationTypeFromRaw(auth->toStdString());
    if (auto origin = text(p, "origin"))
        request.context.origin = analytics::fromRaw<analytics::Referrer>(origin->toStdString());
    return request;
}

ProfileSettings settingsFrom(MobileAppConfiguration& config) {
    ProfileSettings s;
    s.termsConditions = config.termsConditions();
    s.privacyPolicy = config.privacyPolicy();
    s.videoServices = config.videoServices();
    s.resetPassword = config.resetPassword();
    s.facebookDeclinedErrorTitle = config.facebookDeclinedErrorTitle();
    s.facebookDeclinedErrorDescription = config.facebookDeclinedErrorDescription();
    const TweakValues& tweaks = config.tweaks();
    s.successLines = {
        tweaks.openIDMRegistrationSuccessMessageLine1().value_or(config.openIDMSuccessMessageLine1()),
        tweaks.openIDMRegistrationSuccessMessageLine2().value_or(config.openIDMSuccessMessageLine2()),
        tweaks.openIDMRegistrationSuccessMessageLine3().value_or(config.openIDMSuccessMessageLine3())};
    s.initialCreditBalance = config.openIDMInitialCreditBalance();
    return s;
}

} // namespace

ProfileDestinations::ProfileDestinations(Parts parts)
    : m_parts(std::move(parts)) {
    ProfileServices services;
    services.identity = &m_parts.signIn.identity();
    services.manager = &m_parts.signIn.authentication();
    services.clock = &m_parts.clock;
    services.urlOpener = &m_parts.context.platform().urlOpener();
    MobileAppConfiguration* config = &m_parts.configuration;
    services.settings = [config] { return settingsFrom(*config); };
    UserDefaultsManager* defaults = &m_parts.context.userSettings();
    services.identityEmail = [defaults] { return defaults->identityEmail(); };
    services.setIdentityEmail = [defaults](const QString& email) { defaults->setIdentityEmail(email); };
    const std::string base = m_parts.facebookBase.toStdString();
    services.facebook = [base](FacebookLoginPagePrompt prompt) -> std::unique_ptr<FacebookFacility> {
        return HttpFacebookFacility::withLoginPage(
            base, FacebookLoginPageController::kRedirectUri,
            [prompt](const std::string& page, std::function<void(std::optional<std::string>)> done) {
                prompt(QUrl(QString::fromStdString(page)), [done](std::optional<QUrl> redirect) {
                    done(redirect ? std::optional<std::string>(redirect->toString().toStdString())
                                  : std::nullopt);
                });
            });
    };
    services.favoritesInvitationShown = [this] { m_invitationShown = true; };
    m_screens = std::make_unique<ProfileScreens>(std::move(services));
}

ProfileDestinations::~ProfileDestinations() = default;

void ProfileDestinations::registerScreens(ScreenRegistry& registry, GlobalNavigation& navigation) {
    Q_UNUSED(navigation);
    ProfileScreens* screens = m_screens.get();
    AuthenticationManager* manager = &m_parts.signIn.authentication();
    // Each destination opens a flow with its first screen; the flow opens the rest itself.
    auto flowOf = [screens, manager](Destination destination,
                                     std::function<void(ProfileFlow&, const ProfileFlowRequest&)> first) {
        return [screens, manager, destination, first](const ScreenRequest& r) -> std::optional<Screen> {
            if (!manager->isIDMEnabled())
                return std::nullopt;
            auto flow = std::make_unique<ProfileFlow>();
            first(*flow, requestFrom(r.parameters));
            if (flow->depth() == 0)
                return std::nullopt;
            return Screen{destination, ProfileScreens::flowPage(), std::move(flow)};
        };
    };
    registry.registerScreen(
        Destination::profileSignIn,
        flowOf(Destination::profileSignIn, [screens](ProfileFlow& f, const ProfileFlowRequest& r) {
            screens->presentSignIn(f, r.context, r.showingForTokenExpirationHandling,
                                   r.showingForValuePropNavigation);
        }));
    registry.registerScreen(
        Destination::profileRegistration,
        flowOf(Destination::profileRegistration, [screens](ProfileFlow& f, const ProfileFlowRequest& r) {
            screens->presentRegistration(f, r.context);
        }));
    registry.registerScreen(
        Destination::profileLanding,
        flowOf(Destination::profileLanding, [screens](ProfileFlow& f, const ProfileFlowRequest& r) {
            screens->presentValueProp(f, r.context.delegate);
        }));
    // The invitation shows once a session, and not to a viewer who has a profile.
    registry.registerScreen(Destination::favoritesRegistration,
                            flowOf(Destination::favoritesRegistration,
                                   [this, screens, manager](ProfileFlow& f, const ProfileFlowRequest& r) {
                                       if (m_invitationShown || manager->isProfileUserSignedIn())
                                           return;
                                       analytics::ReferralProperties referral;
                                       if (r.context.show)
                                           referral.show = r.context.show->toStdString();
                                       referral.season = r.context.season;
                                       referral.origin = analytics::Referrer::ShowHomePage;
                                       screens->presentFavoritesInvitation(f, r.referral.value_or(referral));
                                   }));
}

void ProfileDestinations::checkSession(GlobalNavigation& navigation) {
    AuthenticationManager& manager = m_parts.signIn.authentication();
    if (m_checking || !manager.isProfileUserSignedIn())
        return;
    m_checking = true;
    QPointer<QObject> lifetime(&m_lifetime);
    const ProfileUser user = *manager.idmUser();
    m_parts.signIn.identity().refresh(
        user, [this, lifetime, &navigation, &manager, user](IdentityResult<ProfileUser> result) {
            if (!lifetime)
                return;
            m_checking = false;
            // Only a session the service says has ended signs the viewer out; an outage changes nothing.
            if (result.ok() || result.error().reason() != IdentityErrorReason::invalidToken)
                return;
            if (!manager.idmUser() || manager.idmUser()->token != user.token)
                return;
            LOG_INFO("The profile session has expired");
            manager.logoutOfIDM(false);
            handleInvalidToken(navigation);
        });
}

void ProfileDestinations::handleInvalidToken(GlobalNavigation& navigation) {
    Alert alert;
    alert.title = Strings::text(QStringLiteral("Open-IDM-Token-Expire-Error-Title"));
    alert.message = Strings::text(QStringLiteral("Open-IDM-Token-Expire-Error-Message"));
    alert.actions.push_back({Strings::text(QStringLiteral("Open-IDM-Token-Expire-Error-Action-Title")),
                             AlertAction::Role::normal, [&navigation] {
                                 ProfileFlowRequest request;
                                 request.showingForTokenExpirationHandling = true;
                                 navigation.open(Destination::profileSignIn,
                                                 {{QStringLiteral("request"), QVariant::fromValue(request)}});
                             }});
    alert.actions.push_back(
        {Strings::text(QStringLiteral("Open-IDM-Token-Expire-Error-Action-Title-Secondary")),
         AlertAction::Role::cancel,
         {}});
    ModalStack::instance().showAlert(std::move(alert));
}

} // namespace ostrel
