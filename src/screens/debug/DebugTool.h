#pragma once

#include "screens/debug/DebugRows.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ostrel {

/// One screen of the debug menu's stack: a title, its rows and a line of status. A tap on a row,
/// an edit of a field and the screen's coming back into view each reach the tool; a tool that
/// opens another hands it to the menu with `open`.
class DebugTool : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug menu")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(ostrel::DebugRowModel* rows READ rows CONSTANT FINAL)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QUrl page READ page CONSTANT FINAL)

public:
    explicit DebugTool(QString title, QObject* parent = nullptr);

    QString title() const { return m_title; }
    DebugRowModel* rows() { return &m_rows; }
    QString status() const { return m_status; }
    /// The page that draws the tool; the list page unless a tool draws itself.
    virtual QUrl page() const;

    /// A tap on a row.
    Q_INVOKABLE virtual void choose(int row);
    /// The text of a field row changed, keystroke by keystroke.
    Q_INVOKABLE virtual void edit(int row, const QString& text);
    /// The tool is on top again, or for the first time.
    virtual void appear() {}

signals:
    /// Push `tool` over this one; the menu takes it.
    void open(ostrel::DebugTool* tool);
    void statusChanged();

protected:
    void setStatus(const QString& status);
    DebugRowModel m_rows;

private:
    QString m_title;
    QString m_status;
};

} // namespace ostrel
