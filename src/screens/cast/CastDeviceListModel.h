#pragma once

#include "nimbrel/NimbrelCastState.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace ostrel {

/// The cast menu's rows: one per receiver in the library's discovery order, its name in capitals
/// over its model; one "No Devices Available" row when there are none. A receiver that announces
/// no name is listed as unnamed, over its model, and cannot be chosen: the library connects by name.
class CastDeviceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the cast menu")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
    Q_PROPERTY(bool empty READ empty NOTIFY countChanged FINAL)

public:
    enum Role { TitleRole = Qt::UserRole + 1, DetailRole, SelectableRole, ConnectingRole };

    explicit CastDeviceListModel(QObject* parent = nullptr);

    void setDevices(std::vector<NimbrelChromecastDevice> devices);
    const std::vector<NimbrelChromecastDevice>& devices() const { return m_devices; }
    bool empty() const { return m_devices.empty(); }
    /// The name to connect by, when the row is a named receiver.
    std::optional<std::string> nameAt(int row) const;
    void setConnecting(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<NimbrelChromecastDevice> m_devices;
    int m_connecting = -1;
};

} // namespace ostrel
