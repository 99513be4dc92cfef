#pragma once

#include "account/ProviderRecords.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ostrel {

/// Providers as rows for a recycling list or grid: id, name, logo and the letter section.
class ProviderRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the sign-in controller")
public:
    enum Role { ProviderIdRole = Qt::UserRole + 1, NameRole, LogoRole, SectionRole };
    struct Row {
        ProviderRecord provider;
        QString section;
    };
    explicit ProviderRowsModel(QObject* parent = nullptr);
    void setRows(std::vector<Row> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<Row> m_rows;
};

} // namespace ostrel
