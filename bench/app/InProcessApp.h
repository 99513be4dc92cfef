#pragma once

#include "app/AppShell.h"

#include <QQuickItem>
#include <QString>

#include <functional>
#include <memory>

namespace bench {

/// The app's own window in this process, against a running sandbox, on the real clock: the
/// measurements that must watch the GUI thread or walk screens round after round.
class InProcessApp {
public:
    InProcessApp(const QString& origin, const QString& dataDir, const QString& link = {});
    ~InProcessApp();

    bool ok() const { return m_shell != nullptr; }
    ostrel::AppShell& shell() { return *m_shell; }
    QQuickWindow* window() const { return m_shell->window(); }
    /// The first visible item of that object name, or null.
    QQuickItem* find(const QString& objectName) const;
    /// Runs events until the condition holds; false when time ran out.
    bool waitFor(const std::function<bool()>& condition, int msec = 30'000);
    /// A left click at the item's centre, scrolled into view; false when it is missing or out of
    /// the window.
    bool tap(const QString& objectName);
    /// Taps the item until the condition holds, once a second: a press that lands while the item
    /// still moves into place is lost. False when time ran out; a stderr line when it took more
    /// than one tap.
    bool tapUntil(const QString& objectName, const std::function<bool()>& condition, int msec = 30'000);

private:
    std::unique_ptr<ostrel::AppShell> m_shell;
};

/// The item and every item beneath it: screens that never go show as items left in the scene.
int itemsUnder(const QQuickItem* item);

} // namespace bench
