#pragma once

#include "ui/tiles/ReplacingListModel.h"
#include "ui/tiles/ShowTileList.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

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
    void setTiles(const std::vector<ShowTile>& tiles, bool liveTile = false);
    /// Follows a list, sharing its tiles: only the rows that differ are copied, and of a list
    /// followed before only the rows it may have changed since are compared, so a long list that
    /// grew at its end costs its new rows.
    void setTiles(const ShowTileList& list, bool liveTile = false);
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
    /// Takes the tiles, of which the first `unchanged` are known to be the rows already shown.
    void replaceTiles(const std::vector<SharedShowTile>& tiles, std::size_t unchanged, bool liveTile);

    std::vector<SharedShowTile> m_tiles;
    bool m_live = false;
    /// The list last followed, and its revision then; none after plain tiles.
    std::uint64_t m_list = 0;
    std::uint64_t m_listRevision = 0;
};

} // namespace ostrel
