/*
 * Publishes a list of shelf objects as a Qt list model and brings it in line with a newly wanted
 * list through row removals, moves and inserts instead of a reset, so a shelf that stays keeps its
 * row. The model holds plain pointers and deletes none of them.
 */
#include "screens/home/HomeRows.h"

namespace ostrel {

HomeRow::HomeRow(std::string key, bool showsShows, QObject* parent)
    : QObject(parent)
    , m_key(std::move(key))
    , m_showsShows(showsShows) {}

void HomeRow::setTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

// With A, B, C shown and C, A, D wanted, B is removed, C moves from 1 to 0, A already fits and D
// is inserted at 2.
void HomeRowListModel::setRows(std::vector<HomeRow*> rows) {
    if (rows == m_rows)
        return;
    // Rows are few; remove those gone and insert the new ones where they belong.
    for (int i = count() - 1; i >= 0; --i) {
        if (std::find(rows.begin(), rows.end(), m_rows[i]) == rows.end()) {
            beginRemoveRows({}, i, i);
            m_rows.erase(m_rows.begin() + i);
            endRemoveRows();
        }
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (i < count() && m_rows[i] == rows[i])
            continue;
        // Places before i are already final, so the search starts at i, and a row found there lies
        // below i, which makes i a valid destination for beginMoveRows.
        auto it = i < count() ? std::find(m_rows.begin() + i, m_rows.end(), rows[i]) : m_rows.end();
        if (it != m_rows.end()) {
            const int from = static_cast<int>(it - m_rows.begin());
            beginMoveRows({}, from, from, {}, i);
            HomeRow* row = *it;
            m_rows.erase(it);
            m_rows.insert(m_rows.begin() + i, row);
            endMoveRows();
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(m_rows.begin() + i, rows[i]);
            endInsertRows();
        }
    }
    emit countChanged();
}

int HomeRowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant HomeRowListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    HomeRow* row = m_rows[index.row()];
    switch (role) {
    case RowRole:
        return QVariant::fromValue(row);
    case TitleRole:
        return row->title();
    case ShowsShowsRole:
        return row->showsShows();
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeRowListModel::roleNames() const {
    return {{RowRole, "row"}, {TitleRole, "title"}, {ShowsShowsRole, "showsShows"}};
}

} // namespace ostrel
