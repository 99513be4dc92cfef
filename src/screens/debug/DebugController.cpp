#include "screens/debug/DebugController.h"

#include <QQmlEngine>

namespace ostrel {

DebugController::DebugController(DebugMenuSources menu, DebugActions actions, QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions)) {
    menu.makeTool = [this](const QString& segue) { return m_actions.makeTool(segue, this); };
    push(std::make_unique<DebugMenuTool>(std::move(menu)));
}

DebugController::~DebugController() = default;

void DebugController::push(std::unique_ptr<DebugTool> tool) {
    tool->setParent(nullptr);
    // The page reads the tool; it stays the controller's.
    QQmlEngine::setObjectOwnership(tool.get(), QQmlEngine::CppOwnership);
    connect(tool.get(), &DebugTool::open, this,
            [this](DebugTool* next) { push(std::unique_ptr<DebugTool>(next)); });
    tool->appear();
    m_stack.push_back(std::move(tool));
    emit currentChanged();
}

void DebugController::back() {
    if (m_stack.size() < 2)
        return;
    // The page shows the tool beneath before the top one goes.
    std::unique_ptr<DebugTool> top = std::move(m_stack.back());
    m_stack.pop_back();
    m_stack.back()->appear();
    emit currentChanged();
    top.release()->deleteLater();
}

void DebugController::close() {
    m_actions.dismiss();
}

} // namespace ostrel
