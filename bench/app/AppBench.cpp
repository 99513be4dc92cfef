// The app's speed against its floors, measured in one run under a display (tools/bench.sh starts
// Xvfb): each figure is the median of several runs, and each baseline is measured beside it.
#include "Figures.h"
#include "PlayerRun.h"
#include "ProviderSignIn.h"
#include "Scenarios.h"
#include "ShowPageIdle.h"

#include "app/SceneGraphSettings.h"
#include "platform/FreedMemory.h"
#include "support/SandboxProcess.h"
#include "ui/kit/WebPages.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace bench;

int main(int argc, char* argv[]) {
    // The app in this process starts as the app does: its threads share the allocator's arenas,
    // its windows draw as the app's do, and the help pages' web engine starts as in the app.
    ostrel::shareAllocatorArenas();
    ostrel::prepareWebPages();
    ostrel::applySceneGraphSettings();
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--player-child"))
        return runPlayerChild(arguments[2], arguments[3], kShowLink, arguments[4].toDouble());
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--cast-child"))
        return runPlayerChild(arguments[2], arguments[3], kShowLink, -1, arguments[4]);
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--watched-child"))
        return runWatchedChild(arguments[2], arguments[3], arguments[4]);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--answered-child"))
        return runAnsweredChild(arguments[2], arguments[3]);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--idle-child"))
        return runIdleChild(arguments[2], arguments[3], kShowLink);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--sign-in-child"))
        return runSignInChild(arguments[2], arguments[3]);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--rounds-child"))
        return runRoundsChild({arguments[2], arguments[3], {}});
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--scroll-child"))
        return runScrollChild(arguments[2].toInt());
    if (arguments.size() == 2 && arguments[1] == QLatin1String("--favorites-child"))
        return runFavoritesChild();
    if (arguments.size() == 2 && arguments[1] == QLatin1String("--schedule-child"))
        return runScheduleChild();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--help-child"))
        return runHelpChild(arguments[2], arguments[3]);
    // "home" names the launch's runs too, which measure splash to home and memory on home.
    QStringList names{QStringLiteral("home")};
    for (const Row& row : kRows)
        if (!names.contains(QLatin1String(row.group)))
            names << QLatin1String(row.group);
    const QStringList only = arguments.mid(1);
    for (const QString& name : only) {
        if (!names.contains(name)) {
            // A misspelt name would otherwise measure nothing and pass.
            std::fprintf(stderr, "bench: no figures named \"%s\"; the names are %s\n", qPrintable(name),
                         qPrintable(names.join(QLatin1Char(' '))));
            return 2;
        }
    }
    auto wanted = [&](const char* group) {
        const QLatin1String name(group);
        return only.isEmpty() || only.contains(name) ||
               (name == QLatin1String("launch") && only.contains(QStringLiteral("home")));
    };

    std::printf("The app against its floors (median of runs; baselines measured in this run; load %s)\n",
                qPrintable(machineLoad()));
    // The scrolls bring a sandbox of their own to each run; every other row needs this one.
    ostrel::testing::SandboxProcess sandbox;
    if (!sandbox.ok()) {
        std::printf("  (the sandbox did not start)\n");
        for (const Row& row : kRows)
            if (wanted(row.group) && QLatin1String(row.group) != QLatin1String("scroll") &&
                QLatin1String(row.group) != QLatin1String("favorites") &&
                QLatin1String(row.group) != QLatin1String("schedule"))
                reportNotMeasured(row.what, row.unit, QStringLiteral("the sandbox did not start"));
    }
    QTemporaryDir scratch;
    const Paths paths{QString::fromStdString(sandbox.origin()), scratch.filePath(QStringLiteral("app")),
                      scratch.filePath(QStringLiteral("marks"))};
    if (sandbox.ok() && wanted("launch"))
        measureLaunch(paths);
    if (sandbox.ok() && wanted("idle"))
        measureIdleShowPage(paths);
    if (wanted("scroll"))
        measureShowsScroll();
    if (wanted("favorites"))
        measureFavoritesScroll();
    if (wanted("schedule"))
        measureScheduleScroll();
    if (sandbox.ok() && wanted("play"))
        measurePlayback(paths, sandbox);
    if (sandbox.ok() && wanted("cast"))
        measureCast(paths, sandbox);
    if (sandbox.ok() && wanted("rounds"))
        measureRounds(paths);
    if (sandbox.ok() && wanted("help"))
        measureHelpPage(paths);
    return allFiguresMet() ? 0 : 1;
}