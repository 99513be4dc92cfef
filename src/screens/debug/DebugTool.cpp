#include "screens/debug/DebugTool.h"

namespace ostrel {

DebugTool::DebugTool(QString title, QObject* parent)
    : QObject(parent)
    , m_title(std::move(title)) {}

QUrl DebugTool::page() const {
    return QUrl(QStringLiteral("qrc:/Ostrel/Debug/DebugListPage.qml"));
}

void DebugTool::choose(int) {}

void DebugTool::edit(int, const QString&) {}

void DebugTool::setStatus(const QString& status) {
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

} // namespace ostrel
