#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace ostrel {

/// The rows of a list of tiles laid out `columns` to a row, for a vertical list that recycles
/// its rows as they scroll by (a grid view makes every cell anew and deletes the old ones).
/// A row's `tiles` holds each of its tiles as the source's roles by name, with the tile's
/// `index` in the source; the last row may be short. Rows keep their place as the source
/// changes: a changed tile refreshes its row, and tiles inserted or removed refresh the rows
/// from theirs on while rows come or go only at the end.
class TileRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged FINAL)

public:
    enum Role { TilesRole = Qt::UserRole + 1 };
    explicit TileRowModel(QObject* parent = nullptr);

    QAbstractItemModel* source() const { return m_source; }
    void setSource(QAbstractItemModel* source);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceChanged();
    void columnsChanged();

private:
    int rowsFor(int tiles) const { return (tiles + m_columns - 1) / m_columns; }
    int sourceCount() const;
    /// Brings the rows in line with the source, whose tiles changed from `firstTile` on.
    void follow(int firstTile);
    void reset();

    QPointer<QAbstractItemModel> m_source;
    int m_columns = 1;
    int m_rows = 0;
};

} // namespace ostrel
