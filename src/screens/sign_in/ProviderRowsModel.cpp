/*
 * Exposes a flat list of providers to QML by role; setRows() replaces the whole content in one
 * model reset, so views drop their delegates and read again.
 */
#include "ProviderRowsModel.h"

#include "net/UrlEncoding.h"

#include <QUrl>

namespace ostrel {

ProviderRowsModel::ProviderRowsModel(QObject* parent)
    : QAbstractListModel(parent) {}

void ProviderRowsModel::setRows(std::vector<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ProviderRowsModel::rowCount(const QModelIndex& parent) const {
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ProviderRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size()))
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case ProviderIdRole:
        return QString::fromStdString(row.provider.id.value_or(""));
    case Qt::DisplayRole:
    case NameRole:
        // A provider without a name shows its id, and one with neither shows an empty text.
        return QString::fromStdString(row.provider.name.value_or(row.provider.id.value_or("")));
    case LogoRole:
        return parseUrlOr(row.provider.pickerImage);
    case SectionRole:
        return row.section;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProviderRowsModel::roleNames() const {
    // Replaces the base class's names, so QML sees these four; Qt::DisplayRole still answers
    // callers that use the role number.
    return {{ProviderIdRole, "providerId"}, {NameRole, "name"}, {LogoRole, "logo"}, {SectionRole, "section"}};
}

} // namespace ostrel
