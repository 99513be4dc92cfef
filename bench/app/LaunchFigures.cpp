// The app's launch and its rest on a show page, against the empty window and a fixed floor.
#include "Scenarios.h"

#include "Children.h"
#include "Figures.h"
#include "Programs.h"

#include <QStringLiteral>

#include <cstdio>
#include <vector>

namespace bench {

namespace {

constexpr int kLaunchRuns = 7;
constexpr int kIdleRuns = 3;

} // namespace

/// Launch, splash to home, and memory on home, each against the empty window.
void measureLaunch(const Paths& paths) {
    // Home as a returning viewer sees it, without the notification question over it.
    if (!answerNotificationQuestion(paths))
        std::fprintf(stderr, "bench: the notification answer was not stored\n");
    // Two launches fill the caches: the store, the response cache and the pictures on disk.
    for (int i = 0; i < 2; ++i) {
        Program app(binary("ostrel"), appArguments(paths), paths.marks);
        app.waitForMark(QStringLiteral("home-drawn"), 60'000);
        idle(3000);
    }
    std::vector<double> emptyLaunch, appLaunch, home;
    std::vector<Memory> emptyMemory, appMemory;
    int notDrawn = 0;
    for (int i = 0; i < kLaunchRuns; ++i) {
        {
            Program empty(binary("bench_empty_window"), {}, paths.marks);
            if (auto at = empty.waitForMark(QStringLiteral("first-frame"))) {
                emptyLaunch.push_back(msBetween(empty.startedAt(), *at));
                idle(1500);
                if (auto memory = empty.memory())
                    emptyMemory.push_back(*memory);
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
            if (auto memory = app.memory())
                appMemory.push_back(*memory);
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
    // Anonymous memory is what the app holds of its own. Resident memory also counts the pages of
    // the libraries it maps, which stay cached and shared whatever the app does, and moved
    // between two levels from one whole run to the next: it is printed, not held.
    auto of = [](const std::vector<Memory>& readings, double Memory::*part) {
        std::vector<double> values;
        values.reserve(readings.size());
        for (const Memory& reading : readings)
            values.push_back(reading.*part);
        return medianOfRuns(values, kLaunchRuns);
    };
    const double emptyAnonymous = of(emptyMemory, &Memory::anonymousMB);
    const double appAnonymous = of(appMemory, &Memory::anonymousMB);
    report({kMemoryRow, appAnonymous - emptyAnonymous, 25, "MB",
            QStringLiteral(
                "fixed; anonymous: empty window %1 MB, app %2 MB; resident %3 and %4 MB, private %5 "
                "and %6 MB (printed, not held: they count library pages shared with other processes)%7")
                .arg(emptyAnonymous, 0, 'f', 1)
                .arg(appAnonymous, 0, 'f', 1)
                .arg(of(emptyMemory, &Memory::residentMB), 0, 'f', 1)
                .arg(of(appMemory, &Memory::residentMB), 0, 'f', 1)
                .arg(of(emptyMemory, &Memory::privateMB), 0, 'f', 1)
                .arg(of(appMemory, &Memory::privateMB), 0, 'f', 1)
                .arg(runsShort(std::vector<double>(appMemory.size()), kLaunchRuns) +
                     runsShort(std::vector<double>(emptyMemory.size()), kLaunchRuns) + notHome)});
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
