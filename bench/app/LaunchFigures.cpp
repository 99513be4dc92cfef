// The app's launch and its rest on a show page, against the empty window and a fixed floor.
#include "Scenarios.h"

#include "Figures.h"
#include "Programs.h"

#include <QStringLiteral>

#include <vector>

namespace bench {

namespace {

constexpr int kLaunchRuns = 7;
constexpr int kIdleRuns = 3;

} // namespace

/// Launch, splash to home, and memory on home, each against the empty window.
void measureLaunch(const Paths& paths) {
    // Two launches fill the caches: the store, the response cache and the pictures on disk.
    for (int i = 0; i < 2; ++i) {
        Program app(binary("ostrel"), appArguments(paths), paths.marks);
        app.waitForMark(QStringLiteral("home-drawn"), 60'000);
        idle(3000);
    }
    std::vector<double> emptyLaunch, appLaunch, home, emptyMemory, appMemory;
    int notDrawn = 0;
    for (int i = 0; i < kLaunchRuns; ++i) {
        {
            Program empty(binary("bench_empty_window"), {}, paths.marks);
            if (auto at = empty.waitForMark(QStringLiteral("first-frame"))) {
                emptyLaunch.push_back(msBetween(empty.startedAt(), *at));
                idle(1500);
                if (auto mb = residentMB(empty))
                    emptyMemory.push_back(*mb);
            }
        }
        Program app(binary("ostrel"), appArguments(paths), paths.marks);
        if (auto at = app.waitForMark(QStringLiteral("first-frame")))
            appLaunch.push_back(msBetween(app.startedAt(), *at));
        const auto splash = app.waitForMark(QStringLiteral("splash-ended"));
        const auto drawn = app.waitForMark(QStringLiteral("home-drawn"));
        if (splash && drawn)
            home.push_back(msBetween(*splash, *drawn));
        else
            ++notDrawn;
        // Memory on home is read only where home was drawn with its pictures.
        if (drawn) {
            idle(1500);
            if (auto mb = residentMB(app))
                appMemory.push_back(*mb);
        }
    }
    const double empty = medianOfRuns(emptyLaunch, kLaunchRuns);
    report({kLaunchRow, medianOfRuns(appLaunch, kLaunchRuns), 1.3 * empty, "ms",
            QStringLiteral("1.3 x empty window, %1 ms%2")
                .arg(empty, 0, 'f', 1)
                .arg(runsShort(appLaunch, kLaunchRuns) + runsShort(emptyLaunch, kLaunchRuns))});
    // A picture that failed holds the mark back: such a run has no figure, not a quick one.
    const QString notHome =
        notDrawn ? QStringLiteral("; home not drawn with its pictures in %1").arg(notDrawn) : QString();
    report({kHomeRow, medianOfRuns(home, kLaunchRuns), 100, "ms",
            QStringLiteral("fixed%1%2").arg(runsShort(home, kLaunchRuns), notHome)});
    const double emptyMb = medianOfRuns(emptyMemory, kLaunchRuns);
    const double appMb = medianOfRuns(appMemory, kLaunchRuns);
    report({kMemoryRow, appMb - emptyMb, 70, "MB",
            QStringLiteral("empty window %1 MB, app %2 MB%3")
                .arg(emptyMb, 0, 'f', 1)
                .arg(appMb, 0, 'f', 1)
                .arg(runsShort(appMemory, kLaunchRuns) + runsShort(emptyMemory, kLaunchRuns) + notHome)});
}

/// The app left on a show page: its processor use over ten seconds, once the page has settled.
/// The app runs in a child of the bench's that marks when the page shows the show, its episodes
/// listed: a page that failed or still loads would read as idle too.
void measureIdleShowPage(const Paths& paths) {
    std::vector<double> shares;
    QString why;
    for (int i = 0; i < kIdleRuns; ++i) {
        Program app(binary("bench_app"), {QStringLiteral("--idle-child"), paths.origin, paths.warmData},
                    paths.marks);
        if (!app.waitForMark(QStringLiteral("show-page-ready"), 60'000)) {
            why = QStringLiteral("; the show page did not show its show");
            continue;
        }
        idle(6000);
        const double before = app.processorSeconds();
        idle(10'000);
        const double after = app.processorSeconds();
        if (!app.running()) {
            why = QStringLiteral("; the app ended while idle");
            continue;
        }
        shares.push_back((after - before) / 10.0 * 100.0);
    }
    report({kIdleRow, medianOfRuns(shares, kIdleRuns), 1, "%",
            QStringLiteral("of one core, fixed%1%2").arg(runsShort(shares, kIdleRuns), why)});
}

} // namespace bench
