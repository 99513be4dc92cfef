/*
 * Keeps one row object per favourite show and turns each new list into removals, moves and
 * insertions, so that surviving rows keep their state. apply() first drops the shows that have
 * gone, then settles the positions from front to back. Rows taken out pass from removeAt() to
 * release(), which keeps them alive for a while because views may still hold their pointers.
 */
#include "screens/favorites/FavoriteShowListModel.h"

#include "ui/tiles/RowsBeingMade.h"

#include <QTimer>

#include <set>

namespace ostrel {
namespace {

/// Long enough for a view's removal animation to end with the row it draws still there.
constexpr int kDepartureMsec = 2000;

} // namespace

FavoriteShowListModel::FavoriteShowListModel(MakeRow makeRow, QObject* parent)
    : QAbstractListModel(parent)
    , m_makeRow(std::move(makeRow)) {}

FavoriteShowRow* FavoriteShowListModel::at(int row) const {
    return row >= 0 && row < count() ? m_rows[static_cast<size_t>(row)].get() : nullptr;
}

int FavoriteShowListModel::indexOf(const std::string& showId) const {
    for (int i = 0; i < count(); ++i)
        if (m_rows[static_cast<size_t>(i)]->showId() == showId)
            return i;
    return -1;
}

void FavoriteShowListModel::apply(const std::vector<FavoriteShow>& shows) {
    const int before = count();
    std::set<std::string> kept;
    for (const auto& show : shows)
        kept.insert(show.id);
    // Runs backwards so that a removal does not shift the rows still to be checked.
    for (int i = count() - 1; i >= 0; --i)
        if (!kept.count(m_rows[static_cast<size_t>(i)]->showId()))
            removeAt(i);
    // After step i, rows 0 to i match the list. With rows A, B, C and the new list C, A, D, B has
    // already gone; C then moves from 1 to 0, A is found in place at 1, and D is inserted at 2.
    for (int i = 0; i < static_cast<int>(shows.size()); ++i) {
        const FavoriteShow& show = shows[static_cast<size_t>(i)];
        const int found = indexOf(show.id);
        if (found == i) {
            const QString title = m_rows[static_cast<size_t>(i)]->displayTitle();
            m_rows[static_cast<size_t>(i)]->update(show);
            if (title != m_rows[static_cast<size_t>(i)]->displayTitle())
                emit dataChanged(index(i), index(i), {TitleRole});
        } else if (found > i) {
            // A show whose title moved it: its row moves, keeping what it holds.
            beginMoveRows({}, found, found, {}, i);
            // `found` lies behind i, so erasing it leaves position i valid for the insertion.
            auto row = std::move(m_rows[static_cast<size_t>(found)]);
            m_rows.erase(m_rows.begin() + found);
            m_rows.insert(m_rows.begin() + i, std::move(row));
            endMoveRows();
            m_rows[static_cast<size_t>(i)]->update(show);
            emit dataChanged(index(i), index(i), {TitleRole});
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(m_rows.begin() + i, m_makeRow(show));
            endInsertRows();
        }
    }
    if (count() != before)
        emit countChanged();
}

void FavoriteShowListModel::removeAt(int row) {
    if (row < 0 || row >= count())
        return;
    finishRowsBeingMade(*this);
    beginRemoveRows({}, row, row);
    // Moved out first, since erasing the owning pointer would destroy the row at once.
    auto gone = std::move(m_rows[static_cast<size_t>(row)]);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    release(std::move(gone));
    emit countChanged();
}

// Ownership passes to the QObject parent: if the model goes before the delay ends, it deletes the
// row, and the timer, bound to the row, no longer fires.
void FavoriteShowListModel::release(std::unique_ptr<FavoriteShowRow> row) {
    FavoriteShowRow* raw = row.release();
    raw->setParent(this);
    QTimer::singleShot(kDepartureMsec, raw, &QObject::deleteLater);
}

int FavoriteShowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant FavoriteShowListModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, for which at() gives null.
    auto* row = at(index.row());
    if (!index.isValid() || !row)
        return {};
    switch (role) {
    case RowRole:
        return QVariant::fromValue(row);
    case TitleRole:
        return row->displayTitle();
    case ShowIdRole:
        return row->showIdText();
    default:
        return {};
    }
}

QHash<int, QByteArray> FavoriteShowListModel::roleNames() const {
    return {{RowRole, "row"}, {TitleRole, "title"}, {ShowIdRole, "showId"}};
}

} // namespace ostrel
