#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace ostrel {

/// The app is in the foreground while its window is shown and not minimised; focus moving to
/// another window changes nothing.
class ForegroundWatcher : public QObject {
    Q_OBJECT
public:
    explicit ForegroundWatcher(QWindow* window, QObject* parent = nullptr);
    bool inForeground() const { return m_foreground; }
    /// For tests: the visibility the window reported.
    void visibilityChanged(QWindow::Visibility visibility);

signals:
    void enteredForeground();
    void enteredBackground();

private:
    QPointer<QWindow> m_window;
    bool m_foreground = false;
};

} // namespace ostrel
