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
};

} // namespace ostrel
