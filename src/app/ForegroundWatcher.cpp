/*
 * Reduces the window's visibility reports to two signals, sent only when the state flips; the
 * starting state is read without a signal.
 */
#include "app/ForegroundWatcher.h"

namespace ostrel {

ForegroundWatcher::ForegroundWatcher(QWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window) {
    if (!window)
        return;
    m_foreground = window->isVisible() && window->visibility() != QWindow::Minimized;
    connect(window, &QWindow::visibilityChanged, this, &ForegroundWatcher::visibilityChanged);
}

void ForegroundWatcher::visibilityChanged(QWindow::Visibility visibility) {
    const bool foreground = visibility != QWindow::Hidden && visibility != QWindow::Minimized;
    // Windowed to maximised, for example, is foreground both times and emits nothing.
    if (foreground == m_foreground)
        return;
    m_foreground = foreground;
    if (foreground)
        emit enteredForeground();
    else
        emit enteredBackground();
}

} // namespace ostrel
