/*
 * Builds the controller for each profile screen, pairs it with its QML page and gives it to a flow
 * through the private present. Each controller receives a reference to this object and uses it to
 * read the services and open further screens, so this object must outlive them all. Sign-in,
 * registration, the two invitations and the Facebook log-in page are shown as opaque screens, the
 * others as see-through ones.
 */
#include "ProfileScreens.h"

#include "FacebookLoginPageController.h"
#include "FacebookSignUpController.h"
#include "ProfileErrorController.h"
#include "ProfileFlow.h"
#include "ProfileInvitationControllers.h"
#include "ProfileRegistrationController.h"
#include "ProfileSignInController.h"
#include "ProfileSuccessController.h"
#include "account/IdentityError.h"

namespace ostrel {

ProfileScreens::ProfileScreens(ProfileServices services)
    : m_services(std::move(services)) {}

ProfileScreens::~ProfileScreens() = default;

// Asks the provider on each call and returns a copy, so two calls can differ if the configuration
// changes between them. With no provider set, the defaults apply: empty links, no reset-password
// page and a credit balance of 3.
ProfileSettings ProfileScreens::settings() const {
    return m_services.settings ? m_services.settings() : ProfileSettings{};
}

QUrl ProfileScreens::flowPage() {
    return QUrl(QStringLiteral("qrc:/Ostrel/Profile/ProfileFlowPage.qml"));
}

// Ownership passes to the flow, and the caller gets a plain pointer that is valid only as long as
// the flow keeps the screen. The page is a bare file name, completed with the profile resource
// path.
ProfileScreen* ProfileScreens::present(ProfileFlow& flow, std::unique_ptr<ProfileScreen> screen,
                                       const char* page, bool seeThrough) {
    // Taken before the move, which leaves the unique_ptr empty.
    ProfileScreen* shown = screen.get();
    flow.present(std::move(screen), QUrl(QStringLiteral("qrc:/Ostrel/Profile/") + QLatin1String(page)),
                 seeThrough);
    // Null tells the caller that the flow does not hold the screen after the call. Nothing is read
    // through the pointer before this check, since the screen may already be destroyed.
    return flow.contains(shown) ? shown : nullptr;
}

// With both flags left at false, as when registration opens it, the screen's sign-up link may go
// back to a registration screen beneath it.
ProfileScreen* ProfileScreens::presentSignIn(ProfileFlow& flow, ProfileFlowContext context, bool tokenExpiry,
                                             bool valueProp) {
    return present(
        flow, std::make_unique<ProfileSignInController>(*this, std::move(context), tokenExpiry, valueProp),
        "ProfileSignInPage.qml", false);
}

ProfileScreen* ProfileScreens::presentRegistration(ProfileFlow& flow, ProfileFlowContext context) {
    return present(flow, std::make_unique<ProfileRegistrationController>(*this, std::move(context)),
                   "ProfileRegistrationPage.qml", false);
}

ProfileScreen*
ProfileScreens::presentFacebookSignUp(ProfileFlow& flow, ProfileFlowContext context,
                                      std::optional<QString> linkedEmail,
                                      std::function<void(std::optional<IdentityError>)> promise) {
    return present(flow,
                   std::make_unique<FacebookSignUpController>(*this, std::move(context),
                                                              std::move(linkedEmail), std::move(promise)),
                   "FacebookSignUpPage.qml", true);
}

ProfileScreen* ProfileScreens::presentSuccess(ProfileFlow& flow, ProfileFlowContext context) {
    return present(flow, std::make_unique<ProfileSuccessController>(*this, std::move(context)),
                   "ProfileSuccessPage.qml", true);
}

// The registered flag goes along with the offer, so the bridge knows whether it follows a
// registration or a sign-in.
ProfileScreen* ProfileScreens::presentLoginBridge(ProfileFlow& flow, ProfileFlowContext context,
                                                  LoginBridgeOffer offer, bool registered) {
    return present(
        flow,
        std::make_unique<LoginBridgeController>(*this, std::move(context), std::move(offer), registered),
        "LoginBridgePage.qml", true);
}

// The weak reference is locked here, so the controller is given a null pointer if the starter has
// already gone.
ProfileScreen* ProfileScreens::presentValueProp(ProfileFlow& flow,
                                                std::weak_ptr<ProfileFlowDelegate> delegate) {
    return present(flow, std::make_unique<ProfileValuePropController>(*this, delegate.lock()),
                   "ProfileValuePropPage.qml", false);
}

ProfileScreen*
ProfileScreens::presentFavoritesInvitation(ProfileFlow& flow,
                                           std::optional<analytics::ReferralProperties> referral) {
    return present(flow, std::make_unique<FavoritesInvitationController>(*this, std::move(referral)),
                   "FavoritesInvitationPage.qml", false);
}

// Used in two ways: a sign-in timeout passes no delegate, no error and false, while
// showTwoButtonError passes the failing screen, its error and true.
ProfileScreen* ProfileScreens::presentError(ProfileFlow& flow, ProfileScreen* delegate,
                                            std::optional<IdentityError> error, bool twoButtons) {
    // The context is taken from the screen that failed, through its own accessors; without one,
    // the error screen starts with an empty context.
    ProfileFlowContext context = delegate ? delegate->flowContext() : ProfileFlowContext{};
    return present(flow,
                   std::make_unique<ProfileErrorController>(*this, std::move(context), delegate,
                                                            std::move(error), twoButtons),
                   "ProfileErrorPage.qml", true);
}

ProfileScreen* ProfileScreens::presentFacebookLoginPage(ProfileFlow& flow, const QUrl& page,
                                                        std::function<void(std::optional<QUrl>)> done) {
    return present(flow, std::make_unique<FacebookLoginPageController>(*this, page, std::move(done)),
                   "FacebookLoginPage.qml", false);
}

} // namespace ostrel
