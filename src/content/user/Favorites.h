#pragma once

#include "content/user/CollectionProvider.h"

namespace ostrel {

class Favorites;

/// The favourites half of the collection provider.
struct FavoriteKind {
    using Collection = FavoriteCollection;
    using Item = Favorite;
    static std::string name() { return "favorites"; }
    static std::string providerName() { return "CollectionProvider<FavoriteCollection, Favorite>"; }
    static const char* collectionColumn() { return "favoriteCollection"; }
    static std::optional<RowId> Favorite::*collectionMember() { return &Favorite::favoriteCollection; }
    static ModelQueueManager<FavoriteCollection>& queue(ContentEnvironment& env) {
        return env.favoriteCollectionQueue;
    }
    static Favorites* items(ContentEnvironment& env) { return env.favorites; }
    static void recordFetchResult(UserMigrator& migrator, const std::string& userID, bool hasItems) {
        migrator.recordRemoteFavoriteFetchResult(userID, hasItems);
    }
    /// The favourites page, which does not age.
    static bool hasEnabledItems(Context& c, const FavoriteCollection& collection, double now);
    static std::vector<Favorite> shownItems(Context& c, const FavoriteCollection& collection, double now);
    /// The favourite for the user id that takes the favourites over; the content API moves the
    /// old id's favourites to the new one itself.
    static Favorite copyForUser(Favorite favorite, const std::string& userID) {
        favorite.userID = userID;
        return favorite;
    }
};

/// A user's favourite shows: marked and unmarked locally at once, then uploaded. A favourite
/// reported stored reaches the content API in the end, whatever happens during its upload.
class Favorites {
public:
    using FailureHandler = std::function<void(const AppError&)>;

    explicit Favorites(ContentEnvironment& env);
    CollectionProvider<FavoriteKind>& provider() { return m_provider; }

    /// Marks the show a favourite of the user. `onSuccess` hears of it once it is stored and
    /// again once the content API has it; a failed upload follows the first with `onFailure`.
    void addFavorite(const std::optional<UserIdState>& user, const Show& show,
                     std::function<void(const Favorite&)> onSuccess, FailureHandler onFailure);
    /// Marks the favourite removed; the same two steps as adding.
    void deleteFavorite(const Favorite& favorite, std::function<void()> onSuccess, FailureHandler onFailure);
    /// Uploads the favourite's current state. Uploads of one user's show are sent one at a time.
    void syncWithBackend(const Favorite& favorite, std::function<void(const Favorite&)> onSuccess = {},
                         FailureHandler onFailure = {});
    /// The user's favourites from the content API, all pages, stored against the snapshot
    /// with that time stamp (not yet attached to it). Only shows on the TV front end are kept.
    void fetchRemote(const std::string& userID, double collectionTimestamp,
                     std::function<void(std::vector<Favorite>)> onSuccess, FailureHandler onFailure);

    /// The favourites a page shows: not marked removed, with a show.
    static std::vector<Favorite> favoritesForFavoritesPage(Context& c, const FavoriteCollection& collection);

private:
    struct Upload;
    void send(const std::shared_ptr<Upload>& upload);
    void confirm(const std::shared_ptr<Upload>& upload, std::optional<ShowFavoritesDTO> server);

    ContentEnvironment& m_env;
    CollectionProvider<FavoriteKind> m_provider;
};

} // namespace ostrel
