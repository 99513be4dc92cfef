#pragma once

#include "SettingsRows.h"

#include <QAbstractListModel>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace ostrel {

/// The settings list: both sections as one list, each row carrying its section. It is rebuilt
/// from its sources when the sign-in state or the video-services opt-in changes (`rebuild`,
/// which tells `updated`), and when the cellular switch changes (which does not).
class SettingsViewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings screen")
    Q_PROPERTY(QString providerName READ providerName NOTIFY updated FINAL)
    Q_PROPERTY(QUrl providerLogo READ providerLogo NOTIFY updated FINAL)

public:
    enum Role {
        SettingRole = Qt::UserRole + 1,
        TitleRole,
        KindRole,
        SwitchOnRole,
        ShowsLogoRole,
        SectionRole
    };
    Q_ENUM(Role)

    struct Sources {
        std::function<SettingsRowInputs()> inputs;
        /// The signed-in provider's name and logo, for the sign-out row.
        std::function<QString()> providerName = [] { return QString(); };
        std::function<QUrl()> providerLogo = [] { return QUrl(); };
        /// Stores the viewer's choice of playback over cellular data.
        std::function<void(bool)> storeCellular = [](bool) {};
    };

    explicit SettingsViewModel(Sources sources, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int sectionCount() const { return 2; }
    /// Rows of the section with that number; 0 for any other number.
    int settingsCount(int section) const;
    std::optional<SettingsCellModel> cellModel(int section, int row) const;
    /// Section and row of the first row showing the setting.
    std::optional<std::pair<int, int>> indexPath(Setting setting) const;

    QString providerName() const { return m_sources.providerName(); }
    QUrl providerLogo() const { return m_sources.providerLogo(); }

    /// Rebuilds the rows and tells `updated`.
    void rebuild();
    /// Stores the choice and rebuilds the rows, without telling.
    void videoOverCellularSettingChanged(bool allowed);

signals:
    void updated();

private:
    void reload();
    const SettingsCellModel* at(int flatRow, int* section = nullptr) const;

    Sources m_sources;
    SettingsRows m_rows;
};

} // namespace ostrel
