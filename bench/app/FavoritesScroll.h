#pragma once

#include "InProcessApp.h"

#include <QString>

#include <vector>

namespace bench {

/// 200 favourite shows and 100 started videos, the screen's figure.
constexpr int kFavoriteShows = 200;
constexpr int kStartedVideos = 100;

/// Makes the app's viewer the owner of `kFavoriteShows` favourites, each with its details and
/// its row's episodes stored, and of `kStartedVideos` started videos, through the app's own
/// collections and the sandbox; empty when done, else why not.
QString seedFavorites(InProcessApp& app);

} // namespace bench
