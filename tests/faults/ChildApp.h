#pragma once

#include "support/Journey.h"

#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace ostrel::testing {

/// The app in a process of its own on a journey's data folder and sandbox, driven as a viewer
/// drives it: taps and keys go through the X server's own input (xdotool) to its window, so that a
/// kill can come at a moment the viewer chose. Its output joins this process's.
class ChildApp {
public:
    /// Started, with those links to open, once this returns (see running()).
    ChildApp(Journey& journey, const QStringList& links);
    ~ChildApp();
    ChildApp(const ChildApp&) = delete;
    ChildApp& operator=(const ChildApp&) = delete;

    /// Whether xdotool is there to drive a window with.
    static bool canDrive();
    /// Empty once the app's window shows at that size (the journey's, whose items give the points
    /// to tap), else why it did not.
    std::string waitForWindow(QSize expected);
    /// A tap at a point of the window, in its own coordinates.
    bool tap(QPoint at);
    /// Keys typed into whatever has focus: text, or a key's name ("Return").
    bool type(const QString& text);
    bool key(const QString& name);
    bool running() const { return m_process.state() == QProcess::Running; }
    /// Ends it with SIGKILL, as the system ends an app; true once it has gone that way.
    bool kill();

private:
    bool xdotool(const QStringList& arguments, QString* output = nullptr);

    Journey& m_journey;
    QProcess m_process;
    QString m_window;
};

/// The centre of a visible item of the journey's window, in window coordinates; none when it is
/// not shown.
std::optional<QPoint> centreOf(Journey& journey, const QString& objectName);

/// True once no fault rule for that path is left in the sandbox: a rule laid on for one request
/// (`"times": 1`) goes when its request comes, so a delayed request is then in flight.
bool faultTaken(Journey& journey, const std::string& path, int msec);

} // namespace ostrel::testing
