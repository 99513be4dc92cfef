#pragma once

#include "foundation/Result.h"
#include "screens/home/HomeSlides.h"
#include "ui/tiles/ShowTileModel.h"
#include "ui/tiles/VideoItem.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// One shelf of a loaded home page, as its tiles draw it.
struct HomeShelf {
    std::string key;
    QString title;
    bool showsShows = false;
    std::vector<VideoItem> videos;
    std::vector<ShowTile> shows;
};

/// A home page as loaded: its shelves in page order and the carousel's slides.
struct HomePage {
    std::vector<HomeShelf> shelves;
    std::vector<HomeSlide> slides;
};

/// Where the home page comes from.
class HomePageSource {
public:
    virtual ~HomePageSource() = default;
    /// The collection of collections of that name; a stored copy answers at once.
    virtual void loadPage(const std::string& name, Completion<HomePage> done) = 0;
    /// The viewer's own shelves, continue watching then favourites, each left out when it
    /// holds nothing or could not be read. Nothing without a user id or for one no longer current.
    virtual void loadViewerShelves(const std::optional<std::string>& userId,
                                   std::function<void(std::vector<HomeShelf>)> done) = 0;
};

/// The keys of the viewer's two shelves.
inline constexpr const char* kContinueWatchingShelf = "continue-watching";
inline constexpr const char* kFavoritesShelf = "favorites";

} // namespace ostrel
