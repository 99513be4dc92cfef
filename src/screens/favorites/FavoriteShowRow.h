#pragma once

#include "screens/favorites/FavoriteEpisodeTile.h"
#include "screens/favorites/FavoritesSource.h"
#include "ui/tiles/VideoCollectionModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace ostrel {

/// One favourite show's row: its title and the first episodes of the season it opens on, with a
/// tile for more at their end. The row owns its episode list, so whatever view draws it shows
/// this show's episodes only. The episodes are asked for when a view first shows the row.
class FavoriteShowRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the favourites view model")
    Q_PROPERTY(QString title READ displayTitle NOTIFY showChanged FINAL)
    Q_PROPERTY(QString showId READ showIdText CONSTANT FINAL)
    /// The first episodes, at most `kMaxEpisodeTiles`; the tile for more follows them.
    Q_PROPERTY(ostrel::VideoTileListModel* tiles READ tiles CONSTANT FINAL)
    /// How many of them there are; `episodeTile` gives each.
    Q_PROPERTY(int tileCount READ tileCount NOTIFY tilesChanged FINAL)
    /// How far the viewer scrolled the row sideways, for a recycled view to come back to.
    Q_PROPERTY(qreal horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY
                   horizontalOffsetChanged FINAL)

public:
    enum Limits { MaxEpisodeTiles = 5 };
    Q_ENUM(Limits)
    static constexpr int kMaxEpisodeTiles = MaxEpisodeTiles;

    FavoriteShowRow(FavoriteShow show, VideoPageSource& pages, std::shared_ptr<const TileEnvironment> tiles,
                    std::function<int()> cacheRefreshSeconds, QObject* parent = nullptr);

    const FavoriteShow& show() const { return m_show; }
    const std::string& showId() const { return m_show.id; }
    QString showIdText() const { return QString::fromStdString(m_show.id); }
    /// The show's short title; empty without one.
    QString displayTitle() const;
    /// Its sort title; empty without one.
    QString sortTitle() const;
    /// The season numbers, ascending for a classic show and descending otherwise; a season
    /// without a number counts as 1.
    std::vector<std::int64_t> seasonNumbers() const;
    /// The season the row opens on: the newest of a current show, the first of a classic one.
    /// Absent without seasons; a season without a number is present with no number.
    std::optional<std::optional<std::int64_t>> selectedSeason() const { return m_selectedSeason; }

    VideoTileListModel* tiles() { return &m_tiles; }
    const VideoCollectionModel& episodes() const { return m_episodes; }
    std::shared_ptr<VideoViewModel> video(int tile) const { return m_tiles.at(tile); }
    int tileCount() const { return m_tiles.count(); }
    /// What the tile at that place draws, kept up to date; an empty tile past the episodes, and
    /// null past the most a row shows. A view keeps its tiles and binds them to the row it is
    /// given, so a recycled row makes none anew.
    Q_INVOKABLE ostrel::FavoriteEpisodeTile* episodeTile(int tile);
    qreal horizontalOffset() const { return m_horizontalOffset; }
    void setHorizontalOffset(qreal offset) {
        if (offset != m_horizontalOffset) {
            m_horizontalOffset = offset;
            emit horizontalOffsetChanged();
        }
    }

    /// Takes newer values of the same show; a change of seasons loads the row again.
    void update(const FavoriteShow& show);
    /// Starts the season's episodes, once: what is stored shows at once, then the server's.
    Q_INVOKABLE void ensureLoaded();
    bool isLoaded() const { return m_loaded; }
    /// Fills the tiles again (a sign-in or a watch changed what they show).
    void refreshTiles() { m_tiles.refreshItems(); }

signals:
    void showChanged();
    /// Some tile changed, came or went.
    void tilesChanged();
    void horizontalOffsetChanged();

private:
    void selectInitialSeason();
    void showEpisodes();
    void noteTilesChanged();

    FavoriteShow m_show;
    std::function<int()> m_cacheRefreshSeconds;
    VideoCollectionModel m_episodes;
    VideoTileListModel m_tiles;
    /// Made when a view first asks for them.
    std::array<FavoriteEpisodeTile*, kMaxEpisodeTiles> m_episodeTiles{};
    std::optional<std::optional<std::int64_t>> m_selectedSeason;
    bool m_loaded = false;
    qreal m_horizontalOffset = 0;
};

} // namespace ostrel
