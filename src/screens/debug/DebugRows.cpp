#include "screens/debug/DebugRows.h"

namespace ostrel {

QString debugRowKindName(DebugRowKind kind) {
    switch (kind) {
    case DebugRowKind::value:
        return QStringLiteral("value");
    case DebugRowKind::link:
        return QStringLiteral("link");
    case DebugRowKind::button:
        return QStringLiteral("button");
    case DebugRowKind::field:
        return QStringLiteral("field");
    case DebugRowKind::check:
        return QStringLiteral("check");
    case DebugRowKind::text:
        return QStringLiteral("text");
    }
    return QStringLiteral("value");
}

int DebugRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant DebugRowModel::data(const QModelIndex& index, int role) const {
    const DebugRow* r = row(index.row());
    if (!r)
        return {};
    switch (role) {
    case TitleRole:
        return r->title;
    case ValueRole:
        return r->value;
    case KindRole:
        return debugRowKindName(r->kind);
    case SectionRole:
        return r->section;
    case CheckedRole:
        return r->checked;
    case EnabledRole:
        return r->enabled;
    case NoteRole:
        return r->note;
    case MaskedRole:
        return r->masked;
    default:
        return {};
    }
}

QHash<int, QByteArray> DebugRowModel::roleNames() const {
    return {{TitleRole, "title"},     {ValueRole, "value"},     {KindRole, "kind"}, {SectionRole, "section"},
            {CheckedRole, "checked"}, {EnabledRole, "enabled"}, {NoteRole, "note"}, {MaskedRole, "masked"}};
}

void DebugRowModel::setRows(std::vector<DebugRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void DebugRowModel::updateRow(int index, DebugRow value) {
    if (index < 0 || index >= rowCount())
        return;
    m_rows[static_cast<size_t>(index)] = std::move(value);
    emit dataChanged(this->index(index), this->index(index));
}

const DebugRow* DebugRowModel::row(int index) const {
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<size_t>(index)];
}

} // namespace ostrel
