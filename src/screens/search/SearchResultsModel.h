#pragma once

#include "screens/search/SearchViewModel.h"

#include "ui/tiles/ReplacingListModel.h"

#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ostrel {

/// The tiles the search screen shows: the results, or the featured shows under "no results".
/// Rows are replaced in place, so the view keeps its delegates and its place while it pages.
class SearchResultsModel : public ostrel::ReplacingListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the search screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role { TitleRole = Qt::UserRole + 1, DescriptionRole, ImageRole };
    explicit SearchResultsModel(QObject* parent = nullptr);

    void setResults(const std::vector<ShowListingCellModel>& results);
    int count() const { return static_cast<int>(m_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row {
        QString key, title, description;
        QUrl image;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> m_rows;
};

} // namespace ostrel
