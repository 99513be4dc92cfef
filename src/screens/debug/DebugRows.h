#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ostrel {

/// How a debug row draws and what a tap on it does.
enum class DebugRowKind {
    value,  ///< a title and its value; a tap does nothing
    link,   ///< opens another tool
    button, ///< runs a command
    field,  ///< a title over an editable text
    check,  ///< a choice, checked when current
    text    ///< a block of text, selectable
};

/// One row of a debug screen. Rows of one section follow each other; the first carries the
/// section's header.
struct DebugRow {
    QString title;
    QString value;
    DebugRowKind kind = DebugRowKind::value;
    QString section;
    bool checked = false;
    bool enabled = true;
    /// Under a field: what the app uses when it is not what the field shows.
    QString note;
    /// A secret: the field shows dots, and stays editable.
    bool masked = false;
};

/// The rows of one debug screen, for a recycling list.
class DebugRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a debug tool")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        ValueRole,
        KindRole,
        SectionRole,
        CheckedRole,
        EnabledRole,
        NoteRole,
        MaskedRole
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(std::vector<DebugRow> rows);
    /// Changes one row in place (a field keeps its editing state).
    void updateRow(int row, DebugRow value);
    const std::vector<DebugRow>& rows() const { return m_rows; }
    const DebugRow* row(int index) const;

private:
    std::vector<DebugRow> m_rows;
};

QString debugRowKindName(DebugRowKind kind);

} // namespace ostrel
