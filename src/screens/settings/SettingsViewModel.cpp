/*
 * Presents the two sections of rows as one flat Qt list, and also answers by section and row. The
 * rows are a snapshot read from the sources at construction and replaced whole on each reload, so
 * views see a model reset and not single-row changes. Flat access goes through one bounds-checked
 * lookup, and section access checks the section number before the row.
 */
#include "SettingsViewModel.h"

namespace ostrel {

namespace {

QString kindName(SettingRowKind kind) {
    switch (kind) {
    case SettingRowKind::toggle:
        return QStringLiteral("toggle");
    case SettingRowKind::provider:
        return QStringLiteral("provider");
    case SettingRowKind::plain:
        break;
    }
    return QStringLiteral("plain");
}

} // namespace

// `inputs` runs during construction and has no default, so it must be set and ready to call.
// m_rows reads m_sources, which therefore has to stay declared before it.
SettingsViewModel::SettingsViewModel(Sources sources, QObject* parent)
    : QAbstractListModel(parent)
    , m_sources(std::move(sources))
    , m_rows(buildSettingsRows(m_sources.inputs())) {}

int SettingsViewModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(m_rows.modifiable.size() + m_rows.information.size());
}

// With 4 modifiable rows, flat row 5 is row 1 of the information section. The pointer leads into
// m_rows and holds only until the next reload.
const SettingsCellModel* SettingsViewModel::at(int flatRow, int* section) const {
    const int first = static_cast<int>(m_rows.modifiable.size());
    if (flatRow < 0 || flatRow >= rowCount())
        return nullptr;
    if (section)
        *section = flatRow < first ? 0 : 1;
    return flatRow < first ? &m_rows.modifiable[static_cast<std::size_t>(flatRow)]
                           : &m_rows.information[static_cast<std::size_t>(flatRow - first)];
}

QVariant SettingsViewModel::data(const QModelIndex& index, int role) const {
    int section = 0;
    const SettingsCellModel* model = at(index.row(), &section);
    if (!model)
        return {};
    switch (role) {
    case SettingRole:
        // data() drops the view's length; this works because the table's names are string
        // literals, which end in a null.
        return QString::fromLatin1(settingName(model->setting).data());
    case TitleRole:
        return settingTitle(model->setting);
    case KindRole:
        return kindName(model->kind());
    case SwitchOnRole:
        return model->isSwitchOn;
    case ShowsLogoRole:
        return !model->shouldHideMVPDButton;
    case SectionRole:
        return section;
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingsViewModel::roleNames() const {
    return {{SettingRole, "setting"},   {TitleRole, "title"},         {KindRole, "kind"},
            {SwitchOnRole, "switchOn"}, {ShowsLogoRole, "showsLogo"}, {SectionRole, "section"}};
}

int SettingsViewModel::settingsCount(int section) const {
    const auto which = settingsSectionFromNumber(section);
    return which ? static_cast<int>(m_rows.section(*which).size()) : 0;
}

std::optional<SettingsCellModel> SettingsViewModel::cellModel(int section, int row) const {
    const auto which = settingsSectionFromNumber(section);
    if (!which || row < 0 || row >= settingsCount(section))
        return std::nullopt;
    return m_rows.section(*which)[static_cast<std::size_t>(row)];
}

std::optional<std::pair<int, int>> SettingsViewModel::indexPath(Setting setting) const {
    for (int section = 0; section < sectionCount(); ++section)
        for (int row = 0; row < settingsCount(section); ++row)
            if (cellModel(section, row)->setting == setting)
                return std::pair{section, row};
    return std::nullopt;
}

void SettingsViewModel::reload() {
    beginResetModel();
    m_rows = buildSettingsRows(m_sources.inputs());
    endResetModel();
}

void SettingsViewModel::rebuild() {
    reload();
    emit updated();
}

// The store comes first because the reload asks the sources again: the switch shows what they
// answer, not `allowed` itself.
void SettingsViewModel::videoOverCellularSettingChanged(bool allowed) {
    m_sources.storeCellular(allowed);
    reload();
}

} // namespace ostrel
