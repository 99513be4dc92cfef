/*
 * Opens the profile destinations for sign-in, registration, landing, success and the favorites
 * invitation. Each function gives flowScreen a callback that puts the first screen on a new
 * ProfileFlow; flowScreen checks that profiles are on, runs the callback and wraps the flow in a
 * Screen as its controller. An empty result means that profiles are off or that the callback added
 * no screen.
 */
#include "app/ProfileDestinations.h"
#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "account/AuthenticationManager.h"
#include "screens/profile/ProfileFlow.h"
#include "screens/profile/ProfileScreens.h"

namespace ostrel {
namespace {

/// A profile destination is one modal page holding a flow, which starts with one screen and
/// opens the rest itself. Nothing opens while profiles are off.
std::optional<Screen> flowScreen(Destination destination, ScreenServices& services,
                                 const std::function<void(ProfileScreens&, ProfileFlow&)>& first) {
    // Checked before the flow exists, so with profiles off neither a flow nor the profile screens
    // are touched.
    if (!services.authentication.isIDMEnabled())
        return std::nullopt;
    auto flow = std::make_unique<ProfileFlow>(nullptr, &services.modals);
    // Runs within this call, which is why the callers' lambdas may capture their request by
    // reference.
    first(profileDestinations(services).screens(), *flow);
    // A depth of 0 means the callback declined to show anything. Returning here destroys the flow
    // and spares the viewer an empty modal page.
    if (flow->depth() == 0)
        return std::nullopt;
    return Screen{destination, ProfileScreens::flowPage(), std::move(flow)};
}

} // namespace

std::optional<Screen> profileSignInScreen(const ProfileSignInRequest& request, ScreenServices& services) {
    return flowScreen(Destination::profileSignIn, services, [&](ProfileScreens& screens, ProfileFlow& flow) {
        screens.presentSignIn(flow, request.start, request.showingForTokenExpirationHandling,
                              request.showingForValuePropNavigation);
    });
}

std::optional<Screen> profileRegistrationScreen(const ProfileRegistrationRequest& request,
                                                ScreenServices& services) {
    return flowScreen(Destination::profileRegistration, services,
                      [&](ProfileScreens& screens, ProfileFlow& flow) {
                          screens.presentRegistration(flow, request.start);
                      });
}

std::optional<Screen> profileLandingScreen(const ProfileLandingRequest& request, ScreenServices& services) {
    return flowScreen(Destination::profileLanding, services, [&](ProfileScreens& screens, ProfileFlow& flow) {
        // The delegate travels from the request to the value proposition screen, so the answer
        // goes to whoever asked for the landing.
        screens.presentValueProp(flow, request.delegate);
    });
}

std::optional<Screen> profileSuccessScreen(const ProfileSuccessRequest& request, ScreenServices& services) {
    return flowScreen(Destination::profileSuccess, services, [&](ProfileScreens& screens, ProfileFlow& flow) {
        screens.presentSuccess(flow, request.start);
    });
}

std::optional<Screen> favoritesRegistrationScreen(const FavoritesRegistrationRequest& request,
                                                  ScreenServices& services) {
    // The show page decides whether to offer it (once a session, to a viewer without a profile).
    return flowScreen(Destination::favoritesRegistration, services,
                      [&](ProfileScreens& screens, ProfileFlow& flow) {
                          analytics::ReferralProperties referral;
                          // Show and season are filled in only when the request has them, so an
                          // absent value stays unset in the referral and is not reported as an
                          // empty name or season 0.
                          if (!request.show.isEmpty())
                              referral.show = request.show.toStdString();
                          if (request.season)
                              referral.season = static_cast<int>(*request.season);
                          // Fixed, since this invitation is offered from the show page.
                          referral.origin = analytics::Referrer::ShowHomePage;
                          screens.presentFavoritesInvitation(flow, referral);
                      });
}

} // namespace ostrel
