#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/favorites/FavoritesSource.h"

#include <QObject>

namespace ostrel {

class ContentEnvironment;

/// The viewer's favourites and continue watching from the store, through the collections'
/// providers, which keep them in step with the content API.
class StoredFavoriteLists : public QObject, public FavoritesSource {
public:
    explicit StoredFavoriteLists(ContentEnvironment& env, QObject* parent = nullptr);

    void continueWatching(const UserIdState& user,
                          std::function<void(Result<std::vector<VideoItem>>)> done) override;
    void favoriteShows(const UserIdState& user,
                       std::function<void(Result<std::vector<FavoriteShow>>)> done) override;
    bool takeOffContinueWatching(const UserIdState& user, const VideoItem& video,
                                 std::function<void()> stored, Failed failed) override;
    bool deleteFavorite(const UserIdState& user, const std::string& showId, std::function<void()> stored,
                        Failed failed) override;

private:
    ContentEnvironment& m_env;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
