/*
 * Runs the app as a separate process and drives its window through the `xdotool` program, so a
 * test can end it abruptly without ending itself. The constructor starts it on the journey's data
 * directory and sandbox. `waitForWindow` must succeed before `tap`, since it finds the window id
 * that taps are aimed at. Points come from the journey's own window through `centreOf`, which
 * works only while both windows have the same size.
 */
#include "faults/ChildApp.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QQuickItem>
#include <QStandardPaths>

#include <httplib.h>

#include <csignal>

namespace ostrel::testing {

ChildApp::ChildApp(Journey& journey, const QStringList& links)
    : m_journey(journey) {
    m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/ostrel"));
    QStringList arguments{QStringLiteral("--data-dir"), journey.dataDir(),
                          QStringLiteral("--services"), QString::fromStdString(journey.sandbox().origin()),
                          QStringLiteral("--device"),   QStringLiteral("phone")};
    // The journey's cap on the app's waits for its services, as the app in this process has it.
    if (const std::optional<int> cap = journey.requestTimeoutMsec())
        arguments << QStringLiteral("--request-time-out") << QString::number(*cap);
    m_process.setArguments(arguments + links);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start();
    // The result is not kept: a failed start shows later, when `waitForWindow` finds nothing
    // running.
    m_process.waitForStarted(10'000);
}

ChildApp::~ChildApp() {
    // Asked first because `QProcess` gives process id 0 when nothing runs, and a signal to 0 would
    // hit the test's own process group.
    if (running())
        kill();
}

bool ChildApp::canDrive() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

bool ChildApp::xdotool(const QStringList& arguments, QString* output) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // True only if the tool ended in time, by itself and with code 0. On failure `output` is left
    // as it was.
    if (!tool.waitForFinished(20'000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    return true;
}

// Returns an empty string on success, otherwise the reason to show in the failed test.
std::string ChildApp::waitForWindow(QSize expected) {
    if (!running())
        return "the app did not start";
    QString windows;
    const bool found = m_journey.waitFor(
        [&] {
            return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--pid"), QString::number(m_process.processId())},
                           &windows) &&
                   !windows.isEmpty();
        },
        30'000);
    if (!found)
        return "the app's window never showed";
    // The search prints one id per line; with several windows the last one is used.
    m_window = windows.split(QLatin1Char('\n')).constLast();
    QString geometry;
    // If this call fails, `geometry` stays empty and the size check below reports it.
    xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), m_window}, &geometry);
    // The points to tap are read from the journey's own window: both must be laid out alike.
    if (!geometry.contains(QStringLiteral("WIDTH=%1\n").arg(expected.width())) ||
        !geometry.contains(QStringLiteral("HEIGHT=%1").arg(expected.height())))
        return "the app's window is not the journey's size: " + geometry.toStdString();
    return {};
}

bool ChildApp::tap(QPoint at) {
    return running() && xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                                 QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                                 QStringLiteral("1")});
}

bool ChildApp::type(const QString& text) {
    return running() &&
           xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

bool ChildApp::key(const QString& name) {
    return running() && xdotool({QStringLiteral("key"), name});
}

// SIGKILL gives the app no chance to save or clean up. `QProcess` reports death by a signal as a
// crash, so true means the app really was cut off.
bool ChildApp::kill() {
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    return m_process.waitForFinished(10'000) && m_process.exitStatus() == QProcess::CrashExit;
}

std::optional<QPoint> centreOf(Journey& journey, const QString& objectName) {
    QQuickItem* item = journey.find(objectName);
    if (!item || !item->isVisible())
        return std::nullopt;
    // Scene coordinates count from the window's top left corner, as the `--window` form of
    // `mousemove` expects.
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

bool faultTaken(Journey& journey, const std::string& path, int msec) {
    httplib::Client sandbox(journey.sandbox().origin());
    return journey.waitFor(
        [&] {
            const auto answer = sandbox.Get("/sandbox/faults");
            if (!answer || answer->status != 200)
                return false;
            // With exceptions off, bad JSON gives a discarded value that is no array, so the poll
            // simply tries again.
            const nlohmann::json rules = nlohmann::json::parse(answer->body, nullptr, false);
            if (!rules.is_array())
                return false;
            for (const nlohmann::json& rule : rules)
                if (rule.is_object() && rule.value("path", std::string()) == path)
                    return false;
            // No rule left for the path counts as taken. An empty list does too, so the fault must
            // be set before this is called.
            return true;
        },
        msec);
}

} // namespace ostrel::testing
