/*
 * Binds each screen's factory function to the request type it answers, so that the registry can
 * turn a request into a screen. The helper template wraps a factory in a closure that adds the
 * shared services, and the public function runs through the list once. The debug screen is the one
 * entry that depends on the environment, which is read at registration and not again at each
 * request.
 */
#include "app/ScreenRegistrations.h"

#include "app/ScreenServices.h"
#include "app/screens/Screens.h"

#include "context/AppContext.h"

namespace ostrel {
namespace {

/// Registers one factory of `app/screens`, handing it the services on every call.
template <DestinationRequest Request>
void add(ScreenRegistry& registry, ScreenServices& services,
         std::optional<Screen> (*factory)(const Request&, ScreenServices&)) {
    // `Request` is deduced from the factory's first parameter, so that signature alone decides
    // which request a factory answers. The closure copies the function pointer but holds
    // `services` by reference. An empty answer from the factory is passed on unchanged.
    registry.registerScreen([&services, factory](const Request& request) -> std::optional<Screen> {
        return factory(request, services);
    });
}

} // namespace

void registerScreens(ScreenRegistry& registry, ScreenServices& services) {
    add(registry, services, homeScreen);
    add(registry, services, showsScreen);
    add(registry, services, showDetailScreen);
    add(registry, services, videoPlayerScreen);
    add(registry, services, livePlayerScreen);
    add(registry, services, liveLocationCheckScreen);
    add(registry, services, scheduleScreen);
    add(registry, services, playerScheduleScreen);
    add(registry, services, signInScreen);
    add(registry, services, signInHelpScreen);
    add(registry, services, signInForkScreen);
    add(registry, services, profileBridgeScreen);
    add(registry, services, favoritesScreen);
    add(registry, services, settingsScreen);
    add(registry, services, webPageScreen);
    add(registry, services, modalWebPageScreen);
    add(registry, services, contactUsScreen);
    add(registry, services, feedbackScreen);
    add(registry, services, searchScreen);
    add(registry, services, castScreen);
    add(registry, services, profileSignInScreen);
    add(registry, services, profileRegistrationScreen);
    add(registry, services, profileLandingScreen);
    add(registry, services, profileSuccessScreen);
    add(registry, services, favoritesRegistrationScreen);
    add(registry, services, trialSignupScreen);
    add(registry, services, trialEpisodeUseScreen);
    add(registry, services, trialLiveNotAvailableScreen);
    // Other builds have no debug destination, so no link or row can reach the tools.
    if (debugToolsAllowed(services.context.environment()))
        add(registry, services, debugScreen);
}

} // namespace ostrel
