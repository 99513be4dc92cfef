#pragma once

#include "screens/debug/DebugMenu.h"
#include "screens/debug/DebugTool.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel {

/// What the debug screen asks of the app.
struct DebugActions {
    /// Closes the debug screen.
    std::function<void()> dismiss = [] {};
    /// The tool a menu row's segue opens, whose late answers go with `receiver` (the controller);
    /// none for a segue this build has no tool for.
    std::function<std::unique_ptr<DebugTool>(const QString& segue, QObject* receiver)> makeTool =
        [](const QString&, QObject*) { return nullptr; };
};

/// The debug screen: a stack of tools, the menu at its foot. Back takes the top tool away;
/// Close dismisses the whole stack.
class DebugController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the debug screen's factory")
    Q_PROPERTY(ostrel::DebugTool* current READ current NOTIFY currentChanged FINAL)
    Q_PROPERTY(int depth READ depth NOTIFY currentChanged FINAL)

public:
    /// Starts on the menu over `menu`; the tools its rows open come from `actions.makeTool`.
    DebugController(DebugMenuSources menu, DebugActions actions, QObject* parent = nullptr);
    ~DebugController() override;

    DebugTool* current() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    int depth() const { return static_cast<int>(m_stack.size()); }

    Q_INVOKABLE void back();
    Q_INVOKABLE void close();

signals:
    void currentChanged();

private:
    void push(std::unique_ptr<DebugTool> tool);

    DebugActions m_actions;
    std::vector<std::unique_ptr<DebugTool>> m_stack;
};

} // namespace ostrel
