#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/favorites/FavoriteShowListModel.h"
#include "screens/favorites/FavoritesSource.h"
#include "ui/kit/ContentState.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <set>

namespace ostrel {

class FavoritesViewModel;

/// The hold on show removals while one is being shown: the next may start once it is let go,
/// by `release` or by going, whichever comes first.
class ShowRemovalHold {
public:
    explicit ShowRemovalHold(QPointer<FavoritesViewModel> model)
        : m_model(std::move(model)) {}
    ~ShowRemovalHold() { release(); }
    ShowRemovalHold(const ShowRemovalHold&) = delete;
    ShowRemovalHold& operator=(const ShowRemovalHold&) = delete;
    void release();

private:
    QPointer<FavoritesViewModel> m_model;
};

/// What asking to remove a show did.
struct ShowRemoval {
    enum class Outcome {
        refused,     ///< nothing changed: no viewer, no such row, or another removal is shown
        alreadyGone, ///< the viewer's favourite had been removed already; its row went
        removed,     ///< the favourite is being removed and its row went
    };
    Outcome outcome = Outcome::refused;
    /// The row the show had.
    int index = -1;
    /// Held while the removal is shown (removed only).
    std::shared_ptr<ShowRemovalHold> hold;
};

/// What the favourites screen shows for the current content API user: the started videos and
/// the favourite shows in order of their sort titles. One for the whole run. Each list is read
/// whole from the store again on every load; answers for another user or an older load are
/// dropped, and a new user's screen starts empty. A failed load keeps what the lists held, so
/// the state is never failed. What the viewer removes leaves its list at once, and stays out
/// of it while the removal is being stored; a removal the store refused comes back with the
/// next read.
class FavoritesViewModel : public QObject {
    Q_OBJECT

public:
    static constexpr int kContinueWatchingTiles = 10;

    struct Sources {
        FavoritesSource& lists;
        VideoPageSource& pages;
        std::shared_ptr<const TileEnvironment> tiles;
        std::function<std::optional<UserIdState>()> currentUser = [] { return std::nullopt; };
        /// How old stored episode pages may be before they are asked for again.
        std::function<int()> cacheRefreshSeconds = [] { return 0; };
    };

    explicit FavoritesViewModel(Sources sources, QObject* parent = nullptr);

    void loadContinueWatchingVideos(const std::optional<UserIdState>& user);
    void loadFavoriteShows(const std::optional<UserIdState>& user);
    /// Both lists for that user, continue watching first.
    void didChangeUserID(const std::optional<UserIdState>& user);

    /// Takes the video off continue watching; its former place in the list, or none when
    /// nothing was removed. Failures are logged. One at the server is not undone, since the
    /// store holds the removal and sends it again; when the store refused it, the list is read
    /// again, and the video comes back.
    std::optional<int> removeEpisodeFromContinueWatchingList(const std::string& videoId);
    /// Removes the show from the favourites; failures as for a video.
    ShowRemoval removeShow(const std::string& showId);

    const std::vector<std::shared_ptr<VideoViewModel>>& continueWatchingEpisodes() const {
        return m_episodes;
    }
    /// The first `kContinueWatchingTiles` of them.
    VideoTileListModel* continueWatchingTiles() { return &m_episodeTiles; }
    FavoriteShowListModel* shows() { return &m_shows; }
    bool hasContinueWatchingEpisodes() const { return !m_episodes.empty(); }
    bool hasFavoriteShows() const { return m_shows.count() > 0; }
    bool hasContent() const { return hasFavoriteShows() || hasContinueWatchingEpisodes(); }
    bool canRemoveShow() const { return m_canRemoveShow; }
    /// Ready while either list holds something; else loading while a list is on its way, and
    /// empty once none is.
    ContentState::Value state() const;
    /// Fills every tile again, after a sign-in or a watch.
    void refreshTiles();
    /// Where the screen's list stood when it last went, from its top.
    qreal listOffset() const { return m_listOffset; }
    void setListOffset(qreal offset) { m_listOffset = offset; }

signals:
    /// A list was rebuilt, emptied or changed by a removal.
    void didUpdateViewModel();
    /// Loading the favourites failed; the lists keep what they held.
    void didFailToUpdateViewModel(const ostrel::AppError& error);
    void stateChanged();

private:
    friend class ShowRemovalHold;
    /// Empties both lists when `user` is not the one they hold; answers whether the lists are
    /// now that user's.
    void followUser(const std::optional<UserIdState>& user);
    void applyEpisodes(std::vector<VideoItem> videos);
    void applyShows(std::vector<FavoriteShow> shows);
    void showEpisodeTiles();
    /// Tells of a state that differs from the one last told.
    void noteState();

    Sources m_sources;
    std::optional<std::string> m_user;
    bool m_episodesLoading = false;
    bool m_showsLoading = false;
    ContentState::Value m_reported = ContentState::Empty;
    bool m_canRemoveShow = true;
    qreal m_listOffset = 0;
    std::vector<std::shared_ptr<VideoViewModel>> m_episodes;
    VideoTileListModel m_episodeTiles;
    FavoriteShowListModel m_shows;
    /// Removals not yet stored, kept out of lists read meanwhile.
    std::set<std::string> m_removingVideos, m_removingShows;
    /// Superseded by each load of their list, and by a new user.
    LifetimeGuard m_episodeLoads, m_showLoads;
    /// Removals' answers, which no load supersedes.
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
