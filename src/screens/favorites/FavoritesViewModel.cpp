/*
 * Holds the continue-watching videos and the favourite shows of one user, and tells the screen
 * when they change. Both loads first check whether the user changed, then replace any earlier load
 * of the same list, and their answers are filtered and turned into tile models and rows. A removal
 * takes its entry off the screen at once and remembers the id until the source settles it, so a
 * reload in between does not bring the entry back. If the store refuses the change, the list is
 * loaded again.
 */
#include "screens/favorites/FavoritesViewModel.h"

#include "foundation/Log.h"
#include "screens/favorites/FavoriteShowOrder.h"

#include <algorithm>

namespace ostrel {

// Clearing the pointer makes a second release do nothing, so an old hold cannot unlock a later
// removal. The pointer is null if the model has gone.
void ShowRemovalHold::release() {
    if (auto* model = m_model.data())
        model->m_canRemoveShow = true;
    m_model.clear();
}

FavoritesViewModel::FavoritesViewModel(Sources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_shows([this](const FavoriteShow& show) {
        return std::make_unique<FavoriteShowRow>(show, m_sources.pages, m_sources.tiles,
                                                 m_sources.cacheRefreshSeconds);
    }) {
    m_episodeTiles.setEnvironment(m_sources.tiles);
}

// Callers must report the state afterwards, as this clears the lists without doing so. The same
// user returns early and keeps everything.
void FavoritesViewModel::followUser(const std::optional<UserIdState>& user) {
    const auto id = user ? std::optional<std::string>(user->currentID) : std::nullopt;
    if (id == m_user)
        return;
    // Nothing of the previous user's may show while the new user's lists are on their way.
    m_user = id;
    m_episodeLoads.supersede();
    m_showLoads.supersede();
    // Reset by hand, because the answers that would have cleared these flags belong to the
    // superseded loads.
    m_episodesLoading = false;
    m_showsLoading = false;
    m_removingVideos.clear();
    m_removingShows.clear();
    // Read before the lists are cleared; afterwards it would be false every time and no update
    // would be sent.
    const bool had = hasContent();
    m_episodes.clear();
    showEpisodeTiles();
    m_shows.clear();
    if (had)
        emit didUpdateViewModel();
}

// The first call does the clearing for a new user; the second finds the id already set and only
// starts its load.
void FavoritesViewModel::didChangeUserID(const std::optional<UserIdState>& user) {
    loadContinueWatchingVideos(user);
    loadFavoriteShows(user);
}

void FavoritesViewModel::loadContinueWatchingVideos(const std::optional<UserIdState>& user) {
    followUser(user);
    m_episodeLoads.supersede();
    // Without a user nothing is under way, so the state becomes empty rather than loading.
    m_episodesLoading = user.has_value();
    noteState();
    if (!user)
        return;
    m_sources.lists.continueWatching(
        *user, m_episodeLoads.bind([this](Result<std::vector<VideoItem>> videos) {
            m_episodesLoading = false;
            if (!videos.ok()) {
                LOG_ERROR("FavoritesViewModel: error getting continue watching list: " +
                          videos.error().description());
                // The videos already shown stay; only the end of loading may change the state.
                noteState();
                return;
            }
            applyEpisodes(std::move(videos).value());
        }));
}

void FavoritesViewModel::loadFavoriteShows(const std::optional<UserIdState>& user) {
    followUser(user);
    m_showLoads.supersede();
    m_showsLoading = user.has_value();
    noteState();
    if (!user)
        return;
    m_sources.lists.favoriteShows(*user, m_showLoads.bind([this](Result<std::vector<FavoriteShow>> shows) {
        m_showsLoading = false;
        if (!shows.ok()) {
            // Unlike the video list, a failure here is also signalled, and the rows already shown
            // stay.
            emit didFailToUpdateViewModel(shows.error());
            LOG_ERROR("FavoritesViewModel: error getting favorites for favorites page: " +
                      shows.error().description());
            noteState();
            return;
        }
        applyShows(std::move(shows).value());
    }));
}

// Content outranks loading, so a reload over existing rows stays ready and the screen does not
// fall back to a loading state.
ContentState::Value FavoritesViewModel::state() const {
    if (hasContent())
        return ContentState::Ready;
    return m_episodesLoading || m_showsLoading ? ContentState::Loading : ContentState::Empty;
}

// Compares with the last state reported, so callers may use it freely without sending repeated
// signals.
void FavoritesViewModel::noteState() {
    if (state() == m_reported)
        return;
    m_reported = state();
    emit stateChanged();
}

void FavoritesViewModel::applyEpisodes(std::vector<VideoItem> videos) {
    std::vector<std::shared_ptr<VideoViewModel>> episodes;
    episodes.reserve(videos.size());
    for (auto& video : videos) {
        // Its removal has not settled, so the list just read may still contain it.
        if (m_removingVideos.count(video.id))
            continue;
        // A video that did not change keeps its model, and with it the lines already worked out.
        auto same = std::find_if(m_episodes.begin(), m_episodes.end(),
                                 [&](const auto& kept) { return kept->video() == video; });
        episodes.push_back(same != m_episodes.end() ? *same
                                                    : std::make_shared<VideoViewModel>(
                                                          std::move(video), VideoDisplayType::global, true));
    }
    m_episodes = std::move(episodes);
    showEpisodeTiles();
    emit didUpdateViewModel();
    noteState();
}

void FavoritesViewModel::applyShows(std::vector<FavoriteShow> shows) {
    std::vector<FavoriteShow> unique;
    std::set<std::string> seen;
    // The insertion into `seen` comes last, so only shows that pass the other tests are recorded;
    // of two with the same id, the first is kept.
    for (auto& show : shows)
        if (!show.id.empty() && !m_removingShows.count(show.id) && seen.insert(show.id).second)
            unique.push_back(std::move(show));
    // Built in the same order as `unique`, because the sorted indices below refer to both. A show
    // without a sort title sorts as an empty string.
    std::vector<QString> titles;
    titles.reserve(unique.size());
    for (const auto& show : unique)
        titles.push_back(QString::fromStdString(show.sortTitle.value_or("")));
    std::vector<FavoriteShow> ordered;
    ordered.reserve(unique.size());
    // Each show is moved out, so this relies on the order naming every index once.
    for (int i : orderedBySortTitle(titles))
        ordered.push_back(std::move(unique[static_cast<size_t>(i)]));
    m_shows.apply(ordered);
    emit didUpdateViewModel();
    noteState();
}

void FavoritesViewModel::showEpisodeTiles() {
    // The row shows just the front of the list; the rest wait in `m_episodes` to move up after a
    // removal.
    const auto shown = std::min<size_t>(m_episodes.size(), kContinueWatchingTiles);
    m_episodeTiles.setVideos({m_episodes.begin(), m_episodes.begin() + static_cast<std::ptrdiff_t>(shown)});
}

// Returns the place the video had, or nothing when there is no user, the video is not listed, or
// the source has no watch of it to take off.
std::optional<int> FavoritesViewModel::removeEpisodeFromContinueWatchingList(const std::string& videoId) {
    auto user = m_sources.currentUser();
    if (!user)
        return std::nullopt;
    auto found = std::find_if(m_episodes.begin(), m_episodes.end(),
                              [&](const auto& episode) { return episode->videoId() == videoId; });
    if (found == m_episodes.end())
        return std::nullopt;
    const int index = static_cast<int>(found - m_episodes.begin());
    // Shared by both callbacks, so that the failure one can tell a refused change from a failed
    // upload.
    auto stored = std::make_shared<bool>(false);
    // The source may answer after this model is destroyed, so the token is checked before any
    // member is touched.
    auto settled = [this, alive = m_lifetime.token(), videoId] {
        if (alive.alive())
            m_removingVideos.erase(videoId);
    };
    const std::string title = (*found)->video().title.value_or("");
    if (!m_sources.lists.takeOffContinueWatching(
            *user, (*found)->video(),
            [settled, stored] {
                *stored = true;
                settled();
            },
            [this, alive = m_lifetime.token(), settled, stored, title](const AppError& error) {
                LOG_ERROR("ShowFavoritesViewModel: Failed to remove '" + title +
                          "' from Continue Watching List: " + error.description());
                // Settles before the reload, so the returning video is no longer filtered out.
                settled();
                // Refused by the store, the video is still on the list; failed only at the server, it
                // stays off here and is sent again later.
                if (alive.alive() && !*stored)
                    loadContinueWatchingVideos(m_sources.currentUser());
            }))
        return std::nullopt;
    // Inserting after the call works because answers do not come inside it; an earlier answer
    // would erase nothing and leave the id hidden.
    m_removingVideos.insert(videoId);
    // This invalidates `found`, which is why the index and title were taken beforehand.
    m_episodes.erase(found);
    // The tile goes from its own place; a video waiting behind the tenth takes the last one.
    if (index < kContinueWatchingTiles)
        m_episodeTiles.removeVideo(index);
    showEpisodeTiles();
    emit didUpdateViewModel();
    noteState();
    return index;
}

// Refused without a user, without a row for the show, or while an earlier removal's hold is
// unreleased; nothing changes then.
ShowRemoval FavoritesViewModel::removeShow(const std::string& showId) {
    auto user = m_sources.currentUser();
    const int index = m_shows.indexOf(showId);
    if (!user || index < 0 || !m_canRemoveShow)
        return {};
    auto stored = std::make_shared<bool>(false);
    auto settled = [this, alive = m_lifetime.token(), showId] {
        if (alive.alive())
            m_removingShows.erase(showId);
    };
    const std::string title = m_shows.at(index)->displayTitle().toStdString();
    const bool deleting = m_sources.lists.deleteFavorite(
        *user, showId,
        [settled, stored] {
            *stored = true;
            settled();
        },
        [this, alive = m_lifetime.token(), settled, stored, title](const AppError& error) {
            LOG_ERROR("ShowFavoritesViewModel: Failed to remove '" + title +
                      "' as favorite: " + error.description());
            settled();
            // As for a video: a favourite the store kept gets its row back.
            if (alive.alive() && !*stored)
                loadFavoriteShows(m_sources.currentUser());
        });
    // No hold is made on this path, so the next removal may start straight away.
    if (!deleting) {
        // Removed already (from a peek, or another screen, before this asked): the row goes too.
        m_shows.removeAt(index);
        emit didUpdateViewModel();
        noteState();
        return {ShowRemoval::Outcome::alreadyGone, index, nullptr};
    }
    // Stays false until the returned hold is released, so whoever receives it decides when the
    // next removal may start.
    m_canRemoveShow = false;
    m_removingShows.insert(showId);
    auto hold = std::make_shared<ShowRemovalHold>(QPointer<FavoritesViewModel>(this));
    m_shows.removeAt(index);
    emit didUpdateViewModel();
    noteState();
    return {ShowRemoval::Outcome::removed, index, std::move(hold)};
}

void FavoritesViewModel::refreshTiles() {
    m_episodeTiles.refreshItems();
    for (const auto& row : m_shows.rows())
        row->refreshTiles();
}

} // namespace ostrel
