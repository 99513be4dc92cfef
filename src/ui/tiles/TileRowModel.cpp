/*
 * Groups a flat source model into rows of `m_columns` tiles and translates the source's change
 * signals into row signals. `m_rows` is the row count last announced to views, so it changes only
 * between a begin and an end call, while `data` reads the tiles from the source on demand. Resets
 * and removals first call finishRowsBeingMade. Small changes go through `follow`; a new source or
 * column count goes through `reset`.
 */
#include "ui/tiles/TileRowModel.h"

#include "ui/tiles/RowsBeingMade.h"

#include <algorithm>

namespace ostrel {

TileRowModel::TileRowModel(QObject* parent)
    : QAbstractListModel(parent) {}

void TileRowModel::setSource(QAbstractItemModel* source) {
    if (source == m_source)
        return;
    // Only the connections to this object are cut, so the source's other listeners stay connected.
    if (m_source)
        m_source->disconnect(this);
    m_source = source;
    if (source) {
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    // Tile numbers become row numbers by whole division: with 4 columns, a change
                    // to tiles 3 to 9 refreshes rows 0 to 2. The upper bound keeps the signal
                    // within the rows already announced.
                    const int first = from.row() / m_columns;
                    const int last = std::min(to.row() / m_columns, m_rows - 1);
                    if (first <= last)
                        emit dataChanged(index(first), index(last));
                });
        // The last tile is ignored because every tile from the first one on has shifted. The
        // source has already changed when this signal arrives, so its count is the new one.
        connect(source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int) { follow(first); });
        connect(source, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int) { follow(first); });
        connect(source, &QAbstractItemModel::rowsMoved, this, [this] { follow(0); });
        connect(source, &QAbstractItemModel::layoutChanged, this, [this] { follow(0); });
        // The reset spans the source's two signals, so views do not read rows while the source is
        // between states. The rows are counted only after the source has its new content.
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            finishRowsBeingMade(*this);
            beginResetModel();
        });
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            m_rows = rowsFor(sourceCount());
            endResetModel();
        });
    }
    reset();
    emit sourceChanged();
}

void TileRowModel::setColumns(int columns) {
    // At least one column is kept because the row arithmetic divides by this number.
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    reset();
    emit columnsChanged();
}

int TileRowModel::sourceCount() const {
    return m_source ? m_source->rowCount() : 0;
}

void TileRowModel::reset() {
    finishRowsBeingMade(*this);
    beginResetModel();
    // rowsFor rounds up: 10 tiles in 4 columns give (10 + 3) / 4 = 3 rows. Without a source the
    // count is 0.
    m_rows = rowsFor(sourceCount());
    endResetModel();
}

void TileRowModel::follow(int firstTile) {
    // With 4 columns, going from 10 tiles to 7 by a removal at tile 2 drops row 2 and refreshes
    // rows 0 and 1. Going from 8 to 9 by an insertion at tile 5 refreshes row 1 and adds row 2.
    const int oldRows = m_rows;
    const int newRows = rowsFor(sourceCount());
    if (newRows < oldRows) {
        finishRowsBeingMade(*this);
        beginRemoveRows({}, newRows, oldRows - 1);
        m_rows = newRows;
        endRemoveRows();
    }
    const int first = firstTile / m_columns;
    // Only rows present both before and after are refreshed. Appending tile 8 to two full rows of
    // 4 gives first 2 and last 1, so nothing is refreshed and only the new row is announced.
    const int last = std::min(oldRows, newRows) - 1;
    if (first <= last)
        emit dataChanged(index(first), index(last));
    if (newRows > oldRows) {
        beginInsertRows({}, oldRows, newRows - 1);
        m_rows = newRows;
        endInsertRows();
    }
}

int TileRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

QVariant TileRowModel::data(const QModelIndex& index, int role) const {
    if (role != TilesRole || !index.isValid() || !m_source)
        return {};
    const QHash<int, QByteArray> roles = m_source->roleNames();
    const int first = index.row() * m_columns;
    // The last row stops at the end of the source: row 2 of 10 tiles in 4 columns holds tiles 8
    // and 9.
    const int end = std::min(first + m_columns, sourceCount());
    QVariantList tiles;
    for (int tile = first; tile < end; ++tile) {
        const QModelIndex at = m_source->index(tile, 0);
        QVariantMap values;
        for (auto role = roles.begin(); role != roles.end(); ++role)
            values.insert(QString::fromUtf8(role.value()), at.data(role.key()));
        // Written after the source's roles, so a source role also named `index` is replaced by the
        // tile's position.
        values.insert(QStringLiteral("index"), tile);
        tiles.push_back(values);
    }
    return tiles;
}

QHash<int, QByteArray> TileRowModel::roleNames() const {
    return {{TilesRole, "tiles"}};
}

} // namespace ostrel
