#pragma once

#include "screens/player/EndCard.h"

namespace ostrel {

class AppContext;
class AuthenticationManager;
class ContentEnvironment;
class VideoService;

/// What the end card reads to choose the next video or show: the viewer's watches and favourites,
/// the shows' seasons and the recommendation collections, from the store and the content API.
EndCardSources playerEndCardSources(AppContext& context, AuthenticationManager& authentication,
                                    VideoService& videos);

/// A show's season numbers: its stored record's, else the content API's, answered once.
decltype(EndCardSources::seasons) endCardSeasons(ContentEnvironment& env);

/// Seconds the end card counts down: the remote tweak when it is not 0, else the configuration's.
int endCardCountdownSeconds(AppContext& context);

} // namespace ostrel
