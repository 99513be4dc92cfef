#pragma once

#include "config/Environment.h"
#include "ui/navigation/DestinationRequests.h"
#include "ui/navigation/Screen.h"

#include <memory>
#include <optional>

namespace ostrel {

class CastMiniController;
struct ScreenServices;

// One factory per screen: it makes the screen's controller from its request and what the
// composition root hands it, and names the QML page. `ScreenRegistrations.cpp` registers each.

// Browse (screens/home, screens/shows, screens/show)
std::optional<Screen> homeScreen(const HomeRequest& request, ScreenServices& services);
std::optional<Screen> showsScreen(const ShowsRequest& request, ScreenServices& services);
std::optional<Screen> showDetailScreen(const ShowDetailRequest& request, ScreenServices& services);

// Player (screens/player)
std::optional<Screen> videoPlayerScreen(const VideoPlayerRequest& request, ScreenServices& services);
std::optional<Screen> livePlayerScreen(const LivePlayerRequest& request, ScreenServices& services);
std::optional<Screen> liveLocationCheckScreen(const LiveLocationCheckRequest& request,
                                              ScreenServices& services);

// Schedule (screens/schedule)
std::optional<Screen> scheduleScreen(const ScheduleRequest& request, ScreenServices& services);
std::optional<Screen> playerScheduleScreen(const PlayerScheduleRequest& request, ScreenServices& services);

// Sign-in (screens/sign_in)
std::optional<Screen> signInScreen(const SignInRequest& request, ScreenServices& services);
std::optional<Screen> signInHelpScreen(const SignInHelpRequest& request, ScreenServices& services);
std::optional<Screen> signInForkScreen(const SignInForkRequest& request, ScreenServices& services);
std::optional<Screen> profileBridgeScreen(const ProfileBridgeRequest& request, ScreenServices& services);

// Favourites (screens/favorites)
std::optional<Screen> favoritesScreen(const FavoritesRequest& request, ScreenServices& services);

// Settings and support (screens/settings)
std::optional<Screen> settingsScreen(const SettingsRequest& request, ScreenServices& services);
std::optional<Screen> webPageScreen(const WebPageRequest& request, ScreenServices& services);
std::optional<Screen> modalWebPageScreen(const ModalWebPageRequest& request, ScreenServices& services);
std::optional<Screen> contactUsScreen(const ContactUsRequest& request, ScreenServices& services);
std::optional<Screen> feedbackScreen(const FeedbackRequest& request, ScreenServices& services);
// Debug tools (screens/debug), in Development and Beta builds only
bool debugToolsAllowed(Environment environment);
std::optional<Screen> debugScreen(const DebugRequest& request, ScreenServices& services);
// Preview pass (screens/pass)
std::optional<Screen> trialSignupScreen(const TrialSignupRequest& request, ScreenServices& services);
std::optional<Screen> trialEpisodeUseScreen(const TrialEpisodeUseRequest& request, ScreenServices& services);
std::optional<Screen> trialLiveNotAvailableScreen(const TrialLiveNotAvailableRequest& request,
                                                  ScreenServices& services);

// Profile (screens/profile)
std::optional<Screen> profileSignInScreen(const ProfileSignInRequest& request, ScreenServices& services);
std::optional<Screen> profileRegistrationScreen(const ProfileRegistrationRequest& request,
                                                ScreenServices& services);
std::optional<Screen> profileLandingScreen(const ProfileLandingRequest& request, ScreenServices& services);
std::optional<Screen> profileSuccessScreen(const ProfileSuccessRequest& request, ScreenServices& services);
std::optional<Screen> favoritesRegistrationScreen(const FavoritesRegistrationRequest& request,
                                                  ScreenServices& services);

// Search (screens/search)
std::optional<Screen> searchScreen(const SearchRequest& request, ScreenServices& services);

// Casting (screens/cast)
std::optional<Screen> castScreen(const CastRequest& request, ScreenServices& services);
/// The cast mini-controls, which the navigation container shows in place of a player minimised
/// while it casts, drawn by `castControlsPage`; they live as long as the container.
std::unique_ptr<CastMiniController> castControls(ScreenServices& services);
inline constexpr const char* castControlsPage = "qrc:/Ostrel/Cast/CastMiniControls.qml";

} // namespace ostrel
