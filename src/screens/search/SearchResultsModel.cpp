/*
 * Presents the search tiles to QML as a flat list of titles, descriptions and pictures.
 * setResults() takes the whole list each time and works out the difference from the old rows, so
 * that paging adds tiles without a model reset.
 */
#include "screens/search/SearchResultsModel.h"

namespace ostrel {

SearchResultsModel::SearchResultsModel(QObject* parent)
    : ReplacingListModel(parent) {}

void SearchResultsModel::setResults(const std::vector<ShowListingCellModel>& results) {
    std::vector<Row> rows;
    rows.reserve(results.size());
    for (const auto& model : results)
        rows.push_back({QString::fromStdString(model.show.seriesName),
                        QString::fromStdString(model.show.shortTitle.value_or("")),
                        QString::fromStdString(model.show.longDescription.value_or("")),
                        model.thumbnailURL.value_or(QUrl())});
    // The old count must be taken before the rows change: the append callback starts from it, and
    // so does the test for countChanged. Going from 20 to 40 results, rows 0 to 19 are compared
    // and rows 20 to 39 appended. The append is valid only when the list has grown.
    const int before = count();
    replaceRows({0, before, static_cast<int>(rows.size()),
                 [this](int n) { m_rows.resize(static_cast<std::size_t>(n)); },
                 [this, &rows](int i) {
                     auto& row = m_rows[static_cast<std::size_t>(i)];
                     // The comparison includes the key, which no role exposes, so a different show
                     // with the same texts and picture still counts as changed.
                     if (row == rows[static_cast<std::size_t>(i)])
                         return false;
                     row = rows[static_cast<std::size_t>(i)];
                     return true;
                 },
                 [this, &rows, before] { m_rows.insert(m_rows.end(), rows.begin() + before, rows.end()); }});
    if (count() != before)
        emit countChanged();
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TitleRole:
        return row.title;
    case DescriptionRole:
        return row.description;
    case ImageRole:
        return row.image;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const {
    return {{TitleRole, "title"}, {DescriptionRole, "longDescription"}, {ImageRole, "imageUrl"}};
}

} // namespace ostrel
