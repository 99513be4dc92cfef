/*
 * Holds one favourite show with its chosen season, that season's episode list and the tiles drawn
 * from it. Construction only picks a season; ensureLoaded() starts the loading. Changes in the
 * episode list pass through showEpisodes() into m_tiles, whose signals refill the tile objects
 * already made. update() takes new show data and loads again only if a loaded row's chosen season
 * changed.
 */
#include "screens/favorites/FavoriteShowRow.h"

#include "foundation/Log.h"

#include <algorithm>

namespace ostrel {
namespace {

// A season without a number counts as 1, for sorting as well as for choosing.
std::int64_t numberOf(const std::optional<std::int64_t>& number) {
    return number.value_or(1);
}

} // namespace

FavoriteShowRow::FavoriteShowRow(FavoriteShow show, VideoPageSource& pages,
                                 std::shared_ptr<const TileEnvironment> tiles,
                                 std::function<int()> cacheRefreshSeconds, QObject* parent)
    : QObject(parent)
    , m_show(std::move(show))
    , m_cacheRefreshSeconds(std::move(cacheRefreshSeconds))
    , m_episodes(VideoSegmentType::episodes, VideoDisplayType::showLevel, std::nullopt, pages) {
    m_tiles.setEnvironment(std::move(tiles));
    // Only this row's own list reaches its tiles.
    connect(&m_episodes, &VideoCollectionModel::didUpdateVideoCollection, this,
            &FavoriteShowRow::showEpisodes);
    connect(&m_episodes, &VideoCollectionModel::didCompleteFirstPageLoad, this,
            &FavoriteShowRow::showEpisodes);
    // A view that keeps its tiles reads them again on each change.
    connect(&m_tiles, &QAbstractItemModel::rowsInserted, this, &FavoriteShowRow::noteTilesChanged);
    connect(&m_tiles, &QAbstractItemModel::rowsRemoved, this, &FavoriteShowRow::noteTilesChanged);
    connect(&m_tiles, &QAbstractItemModel::dataChanged, this, &FavoriteShowRow::noteTilesChanged);
    connect(&m_tiles, &QAbstractItemModel::modelReset, this, &FavoriteShowRow::noteTilesChanged);
    selectInitialSeason();
}

void FavoriteShowRow::noteTilesChanged() {
    // Tiles are filled before the signal, so its listeners find the new values. Slots nobody has
    // asked for stay empty.
    for (int i = 0; i < kMaxEpisodeTiles; ++i)
        if (m_episodeTiles[i])
            m_episodeTiles[i]->fill(m_tiles, i);
    emit tilesChanged();
}

// Makes the tile on first request and returns the same object from then on. The row owns it as its
// QObject parent.
FavoriteEpisodeTile* FavoriteShowRow::episodeTile(int tile) {
    if (tile < 0 || tile >= kMaxEpisodeTiles)
        return nullptr;
    auto& made = m_episodeTiles[tile];
    if (!made) {
        made = new FavoriteEpisodeTile(this);
        made->fill(m_tiles, tile);
    }
    return made;
}

QString FavoriteShowRow::displayTitle() const {
    return QString::fromStdString(m_show.shortTitle.value_or(""));
}

QString FavoriteShowRow::sortTitle() const {
    return QString::fromStdString(m_show.sortTitle.value_or(""));
}

std::vector<std::int64_t> FavoriteShowRow::seasonNumbers() const {
    std::vector<std::int64_t> numbers;
    if (!m_show.seasons)
        return numbers;
    for (const auto& number : *m_show.seasons)
        numbers.push_back(numberOf(number));
    // Seasons 3, none and 2 give 1, 2, 3 for a classic show and 3, 2, 1 otherwise.
    if (m_show.isClassic)
        std::sort(numbers.begin(), numbers.end());
    else
        std::sort(numbers.begin(), numbers.end(), std::greater<>());
    return numbers;
}

void FavoriteShowRow::selectInitialSeason() {
    m_selectedSeason.reset();
    if (!m_show.seasons || m_show.seasons->empty())
        return;
    // The last in the order by number: descending for a classic show, ascending otherwise.
    const auto& seasons = *m_show.seasons;
    auto chosen =
        m_show.isClassic
            ? std::min_element(seasons.begin(), seasons.end(),
                               [](const auto& a, const auto& b) { return numberOf(a) < numberOf(b); })
            : std::max_element(seasons.begin(), seasons.end(),
                               [](const auto& a, const auto& b) { return numberOf(a) < numberOf(b); });
    // Two levels of optional are kept apart: the outer one is empty when the show has no seasons,
    // the inner one when the chosen season has no number. From 3, none and 2, a classic show picks
    // the one without a number, any other show picks 3.
    m_selectedSeason = *chosen;
}

void FavoriteShowRow::ensureLoaded() {
    if (m_loaded)
        return;
    // Set before the work starts, so repeated calls return at once until update() clears it.
    m_loaded = true;
    if (!m_selectedSeason) {
        LOG_ERROR("season change called but newSeason is nil.  show: " + m_show.id + " " +
                  m_show.shortTitle.value_or(""));
        return;
    }
    if (*m_selectedSeason)
        LOG_VERBOSE("newSeason: " + std::to_string(**m_selectedSeason));
    m_episodes.reset(ShowRef{m_show.id, m_show.shortTitle, m_show.isClassic}, *m_selectedSeason);
    // Without a callback the refresh time passed is 0.
    m_episodes.preloadModelUsingCache(m_cacheRefreshSeconds ? m_cacheRefreshSeconds() : 0);
    // Puts what the cache gave on the tiles before the server is asked.
    showEpisodes();
    if (m_episodes.shouldStartPagedServerLoading())
        m_episodes.startPagedServerLoading(false);
    if (m_episodes.shouldLoadFirstPageFromServer())
        m_episodes.loadFirstPageFromServerOnly();
}

void FavoriteShowRow::update(const FavoriteShow& show) {
    if (show == m_show)
        return;
    // The classic flag counts too, because it decides which end of the seasons is chosen.
    const bool seasonsChanged = show.seasons != m_show.seasons || show.isClassic != m_show.isClassic;
    m_show = show;
    emit showChanged();
    if (!seasonsChanged)
        return;
    const auto previous = m_selectedSeason;
    selectInitialSeason();
    // A row not loaded yet just keeps the new choice for ensureLoaded(). For a loaded, non-classic
    // show with seasons 1 and 2, a new season 3 moves the choice from 2 to 3 and loads again.
    if (m_loaded && previous != m_selectedSeason) {
        // Without this, ensureLoaded() would return at once.
        m_loaded = false;
        m_episodes.reset();
        // Brings the tiles in line with the reset list even if ensureLoaded() then stops for want
        // of a season.
        showEpisodes();
        ensureLoaded();
    }
}

void FavoriteShowRow::showEpisodes() {
    const auto& all = m_episodes.videos();
    // Capping at the list's size keeps the end iterator below within the list.
    const auto shown = std::min<size_t>(all.size(), kMaxEpisodeTiles);
    m_tiles.setVideos({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown)});
}

} // namespace ostrel
