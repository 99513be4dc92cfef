#pragma once

#include "screens/favorites/FavoriteShowRow.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace ostrel {

/// The favourite shows' rows in display order. A new list is laid over the old one by show:
/// a show that stays keeps its row, with its episodes and its place in the view, rows come and go
/// by identity, and nothing is rebuilt that did not change.
class FavoriteShowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the favourites view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role { RowRole = Qt::UserRole + 1, TitleRole, ShowIdRole };
    using MakeRow = std::function<std::unique_ptr<FavoriteShowRow>(const FavoriteShow&)>;

    explicit FavoriteShowListModel(MakeRow makeRow, QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_rows.size()); }
    FavoriteShowRow* at(int row) const;
    const std::vector<std::unique_ptr<FavoriteShowRow>>& rows() const { return m_rows; }
    /// The row of the show, or -1.
    int indexOf(const std::string& showId) const;

    /// Brings the rows in line with `shows`, which are in display order.
    void apply(const std::vector<FavoriteShow>& shows);
    /// Takes the row out; it lives on a moment for a view still drawing it as it goes.
    void removeAt(int row);
    void clear() { apply({}); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void release(std::unique_ptr<FavoriteShowRow> row);

    MakeRow m_makeRow;
    std::vector<std::unique_ptr<FavoriteShowRow>> m_rows;
};

} // namespace ostrel
