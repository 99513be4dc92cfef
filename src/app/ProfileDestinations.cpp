/*
 * Joins the profile screens to the identity service, the Facebook log-in, the stored settings and
 * the alerts, and watches over the profile session. The constructor gathers these into one bundle
 * of services and builds the screens from it. A session check then runs on its own path: it asks
 * the service about the current user and, only if the token is refused as invalid, signs the
 * viewer out and shows an alert that leads back to the sign-in. The navigation passed to a check
 * must outlive both the request and the alert.
 */
#include "app/ProfileDestinations.h"

#include "account/AuthenticationManager.h"
#include "account/HttpFacebookFacility.h"
#include "account/IdentityService.h"
#include "app/PlayerEnvironment.h"
#include "app/ScreenServices.h"
#include "app/SignInServices.h"
#include "config/MobileAppConfiguration.h"
#include "config/UserDefaultsManager.h"
#include "context/AppContext.h"
#include "foundation/Log.h"
#include "platform/Platform.h"
#include "screens/profile/ProfileScreens.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/text/Strings.h"

#include <QPointer>

namespace ostrel {
namespace {

ProfileSettings settingsFrom(const MobileAppConfiguration& config) {
    ProfileSettings s;
    s.termsConditions = config.termsConditions();
    s.privacyPolicy = config.privacyPolicy();
    s.videoServices = config.videoServices();
    s.resetPassword = config.resetPassword();
    s.facebookDeclinedErrorTitle = config.facebookDeclinedErrorTitle();
    s.facebookDeclinedErrorDescription = config.facebookDeclinedErrorDescription();
    const TweakValues& tweaks = config.tweaks();
    // Each line falls back on its own. If only the second tweak is set, the message is the
    // configured first line, the tweaked second and the configured third. A tweak set to an empty
    // text still wins over the configured line.
    s.successLines = {
        tweaks.openIDMRegistrationSuccessMessageLine1().value_or(config.openIDMSuccessMessageLine1()),
        tweaks.openIDMRegistrationSuccessMessageLine2().value_or(config.openIDMSuccessMessageLine2()),
        tweaks.openIDMRegistrationSuccessMessageLine3().value_or(config.openIDMSuccessMessageLine3())};
    s.initialCreditBalance = config.openIDMInitialCreditBalance();
    return s;
}

} // namespace

ProfileDestinations::ProfileDestinations(ScreenServices& services)
    : m_services(services)
    , m_sessionStart(services.players.clock().now()) {
    // `m_screens` stays null until the last statement of this constructor, so nothing called
    // before that may use `screens()`.
    AppContext& context = services.context;
    ProfileServices s;
    s.identity = &services.signIn.identity();
    s.tracker = &services.tracker;
    s.modals = &services.modals;
    s.manager = &services.authentication;
    s.clock = &services.players.clock();
    s.urlOpener = &context.platform().urlOpener();
    // The phone and tablet app's configuration carries the profile texts and pages.
    if (const auto* config = dynamic_cast<const MobileAppConfiguration*>(&context.configuration()))
        s.settings = [config] { return settingsFrom(*config); };
    UserDefaultsManager* defaults = &context.userSettings();
    s.identityEmail = [defaults] { return defaults->identityEmail(); };
    s.setIdentityEmail = [defaults](const QString& email) { defaults->setIdentityEmail(email); };
    // The Facebook log-in runs on the identity service's own page, beside the other services.
    const std::string base = services.signIn.servicesOrigin().toStdString() + "/identity/facebook/";
    // `base` is copied into the callback because the log-in starts long after the constructor has
    // returned. The inner callbacks only translate between Qt and standard types; a prompt that
    // ends without a redirect is passed on as no value.
    s.facebook = [base](FacebookLoginPagePrompt prompt) -> std::unique_ptr<FacebookFacility> {
        return HttpFacebookFacility::withLoginPage(
            base, base + "done",
            [prompt](const std::string& page, std::function<void(std::optional<std::string>)> done) {
                prompt(QUrl(QString::fromStdString(page)), [done](std::optional<QUrl> redirect) {
                    done(redirect ? std::optional<std::string>(redirect->toString().toStdString())
                                  : std::nullopt);
                });
            });
    };
    s.favoritesInvitationShown = [this] { m_invitationShown = true; };
    m_screens = std::make_unique<ProfileScreens>(std::move(s));
}

// Defined here, where `ProfileScreens` is a complete type; the header only declares it, and the
// `unique_ptr` member cannot delete an incomplete type.
ProfileDestinations::~ProfileDestinations() = default;

ProfileDestinations& profileDestinations(ScreenServices& services) {
    return services.models.get<ProfileDestinations>(
        [&services] { return std::make_unique<ProfileDestinations>(services); });
}

void ProfileDestinations::checkSession(GlobalNavigation& navigation) {
    AuthenticationManager& manager = m_services.authentication;
    // One check at a time: while an answer is outstanding, or with nobody signed in, a further
    // call does nothing. The second test also guards the dereference of `idmUser()` below.
    if (m_checking || !manager.isProfileUserSignedIn())
        return;
    m_checking = true;
    // This class is not a `QObject`, so a weak pointer to its `m_lifetime` member stands in for
    // one. It turns null when the object is destroyed, and the callback then leaves before
    // touching `this`.
    QPointer<QObject> lifetime(&m_lifetime);
    const ProfileUser user = *manager.idmUser();
    m_services.signIn.identity().refresh(
        user, [this, lifetime, &navigation, &manager, user](IdentityResult<ProfileUser> result) {
            if (!lifetime)
                return;
            // Cleared before the early returns, so a failed or outdated answer does not block
            // later checks.
            m_checking = false;
            // Only a session the service says has ended signs the viewer out; an outage changes nothing.
            if (result.ok() || result.error().reason() != IdentityErrorReason::invalidToken)
                return;
            // The viewer may have signed out or in again while the request ran. If token A was
            // sent and the user now holds token B, the answer concerns a session that is no longer
            // in use and must not end the new one.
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
                                 // The flag tells the sign-in that it was opened for an expired
                                 // session and not by the viewer's own choice.
                                 ProfileSignInRequest request;
                                 request.showingForTokenExpirationHandling = true;
                                 navigation.open(request);
                             }});
    alert.actions.push_back(
        {Strings::text(QStringLiteral("Open-IDM-Token-Expire-Error-Action-Title-Secondary")),
         AlertAction::Role::cancel,
         {}});
    m_services.modals.showAlert(std::move(alert));
}

} // namespace ostrel
