#pragma once

#include "ui/tiles/ReplacingListModel.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

/// One show as a show tile draws it. Tiles are equal when they stand for the same show; they
/// order by sort title.
struct ShowTile {
    std::string id;
    std::string appTuneIn;
    std::string sortTitle;
    std::string name;
    std::string urlAlias;
    std::optional<QUrl> thumbnailUrl;
    std::optional<std::string> category;
    bool applyHighlight = false;

    /// The show a tile stands for: its address alias, by which the show page loads it (its
    /// name only where it has none). Two shows may share a title, never an alias.
    const std::string& key() const { return urlAlias.empty() ? name : urlAlias; }

    bool operator==(const ShowTile& other) const { return key() == other.key(); }
    bool operator<(const ShowTile& other) const { return sortTitle < other.sortTitle; }
};

/// The values a show record offers a tile, before they are checked.
struct ShowFields {
    std::optional<std::string> id, name, sortTitle, appTuneIn, category, urlAlias;
    std::optional<std::int64_t> applyHighlight;
    bool hasImage = false;
    std::optional<std::string> wideImageText;
};

/// No tile without an id and a name (silently) or without a sort title (logged). A show
/// without a usable picture is logged and still gets a tile.
std::optional<ShowTile> makeShowTile(const ShowFields& show);

/// A grid or row of show tiles, updated by row. An optional live tile stands first.
class ShowTileListModel : public ostrel::ReplacingListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a screen's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    /// Every show's tune-in line, of which the widest as drawn wraps first; a shelf of fixed
    /// height takes its room from it.
    Q_PROPERTY(QStringList tuneIns READ tuneIns NOTIFY tilesChanged FINAL)

public:
    enum Role { NameRole = Qt::UserRole + 1, TuneInRole, ImageRole, HighlightRole, IsLiveRole, AliasRole };
    explicit ShowTileListModel(QObject* parent = nullptr);

    /// Replaces the tiles; rows that stay keep their delegates.
    /// Copies only the rows that differ, so a long list that grew at its end costs its new rows.
    void setTiles(const std::vector<ShowTile>& tiles, bool liveTile = false);
    /// Adds tiles at the end.
    void appendTiles(std::vector<ShowTile> tiles);
    const std::vector<ShowTile>& tiles() const { return m_tiles; }
    bool hasLiveTile() const { return m_live; }
    /// The tile at a grid row; none for the live tile.
    const ShowTile* tileAt(int row) const;
    int count() const { return rowCount(); }
    QStringList tuneIns() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void tilesChanged();

private:
    std::vector<ShowTile> m_tiles;
    bool m_live = false;
};

} // namespace ostrel
