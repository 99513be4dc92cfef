#pragma once

#include "content/user/UserIdManager.h"
#include "foundation/AppError.h"
#include "foundation/Result.h"
#include "ui/tiles/VideoItem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// One favourite show as its row needs it.
struct FavoriteShow {
    std::string id;
    std::optional<std::string> shortTitle, sortTitle, genre;
    /// The show's URL name, which its page is opened by.
    std::optional<std::string> urlAlias;
    bool isClassic = false;
    /// The numbers of its seasons, none for a season without one; none when the show has no
    /// season set at all.
    std::optional<std::vector<std::optional<std::int64_t>>> seasons;
    bool operator==(const FavoriteShow&) const = default;
};

/// Where the favourites screen reads and changes the viewer's lists. Answers come on the GUI
/// thread and never inside the call; a list may be answered again, each time whole.
class FavoritesSource {
public:
    using Failed = std::function<void(const AppError&)>;
    virtual ~FavoritesSource() = default;

    /// The started videos still on the list and viewable now, most recently watched first.
    virtual void continueWatching(const UserIdState& user,
                                  std::function<void(Result<std::vector<VideoItem>>)> done) = 0;
    /// The favourites not marked removed whose show is stored, in the collection's order.
    virtual void favoriteShows(const UserIdState& user,
                               std::function<void(Result<std::vector<FavoriteShow>>)> done) = 0;
    /// Records the viewer's watch of the video again, off the list. False when the viewer has no
    /// watch of it on the list; otherwise `stored` hears once that is stored, `failed` of a
    /// failure: with no `stored` before it when the store refused the change, after it when
    /// only the upload failed.
    virtual bool takeOffContinueWatching(const UserIdState& user, const VideoItem& video,
                                         std::function<void()> stored, Failed failed) = 0;
    /// Marks the viewer's favourite of the show removed, to be deleted at the server. False when
    /// the viewer has no favourite of it; otherwise as above.
    virtual bool deleteFavorite(const UserIdState& user, const std::string& showId,
                                std::function<void()> stored, Failed failed) = 0;
};

} // namespace ostrel
