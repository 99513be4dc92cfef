/*
 * Serves receivers as rows for a view and always has at least one row, because an empty list is
 * shown as a single placeholder. A new list replaces the old one whole, under a model reset. One
 * rule on names decides both what a row is called and whether it can be chosen.
 */
#include "screens/cast/CastDeviceListModel.h"

#include "ui/text/Strings.h"

namespace ostrel {

CastDeviceListModel::CastDeviceListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void CastDeviceListModel::setDevices(std::vector<NimbrelChromecastDevice> devices) {
    beginResetModel();
    m_devices = std::move(devices);
    // The mark is a row number, and after the swap that row may hold another receiver.
    m_connecting = -1;
    endResetModel();
    emit countChanged();
}

std::optional<std::string> CastDeviceListModel::nameAt(int row) const {
    // Checks against the stored receivers, not rowCount(): with none stored, row 0 is the
    // placeholder and yields no name.
    if (row < 0 || row >= static_cast<int>(m_devices.size()))
        return std::nullopt;
    const auto& name = m_devices[static_cast<std::size_t>(row)].friendlyName;
    if (!name || name->empty())
        return std::nullopt;
    return name;
}

void CastDeviceListModel::setConnecting(int row) {
    if (row < 0 || row >= rowCount())
        return;
    m_connecting = row;
    emit dataChanged(index(row), index(row), {ConnectingRole});
}

int CastDeviceListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return m_devices.empty() ? 1 : static_cast<int>(m_devices.size());
}

QVariant CastDeviceListModel::data(const QModelIndex& index, int role) const {
    // With three receivers rows 0 to 2 pass, so the vector access below stays in range.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    if (m_devices.empty()) {
        switch (role) {
        case TitleRole:
            return Strings::text(QStringLiteral("No Devices Available")).toUpper();
        case DetailRole:
            return QString();
        default:
            // Covers SelectableRole and ConnectingRole, so the placeholder can be neither chosen
            // nor marked.
            return false;
        }
    }
    const NimbrelChromecastDevice& device = m_devices[static_cast<std::size_t>(row)];
    switch (role) {
    case TitleRole:
        // A receiver that announces no name still gets a row the viewer can read, over its model.
        return nameAt(row) ? QString::fromStdString(*device.friendlyName).toUpper()
                           : Strings::text(QStringLiteral("Googlecast-Unnamed-Device")).toUpper();
    case DetailRole:
        return device.modelName ? QString::fromStdString(*device.modelName) : QString();
    case SelectableRole:
        return nameAt(row).has_value();
    case ConnectingRole:
        return row == m_connecting;
    default:
        return {};
    }
}

QHash<int, QByteArray> CastDeviceListModel::roleNames() const {
    return {{TitleRole, "title"},
            {DetailRole, "detail"},
            {SelectableRole, "selectable"},
            {ConnectingRole, "connecting"}};
}

} // namespace ostrel
