// The lists scrolled: every show, the favourites and the schedule, the GUI thread's work per frame
// and the memory later passes add.
#include "Scenarios.h"

#include "FavoritesScroll.h"
#include "Figures.h"
#include "FrameTiming.h"
#include "InProcessApp.h"
#include "Programs.h"
#include "ScheduleScroll.h"
#include "support/SandboxProcess.h"

#include "app/LinkIntake.h"
#include "screens/navigation/NavigationContainer.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <vector>

namespace bench {

namespace {

// The scroll's 99th percentile moves by a tenth from one run to the next: the figure is the median
// of runs, each a fresh process with a sandbox of its own.
constexpr int kScrollRuns = 5;

/// The lists the show list is scrolled at: a short one, the one held to the fixed floor, and a
/// long one held against the short. The list holds a tile for every active show, and the
/// sandbox's catalogue leaves one show in 23 inactive, so a catalogue of 23/22 of the tiles wanted
/// (and a few more) lists at least that many: 5,247 shows list 5,020, where 5,000 listed 4,783.
struct ScrollSize {
    int listed;
    int runs;
};
constexpr ScrollSize kShortList{500, 3};
constexpr ScrollSize kFloorList{5000, kScrollRuns};
constexpr ScrollSize kLongList{20'000, 3};
constexpr int catalogueFor(int listed) {
    return listed * 23 / 22 + 20;
}
/// A list four times as long scrolls four times as far.
constexpr int kScrollMsecPer5000 = 300'000;
/// The long list's p99 at most this many times the short one's: taking a page in costs the page,
/// not every show listed before it.
constexpr double kScaleRatio = 1.5;

constexpr char kScrollResult[] = "scroll-result ";
constexpr char kFavoritesResult[] = "favorites-result ";
constexpr char kScheduleResult[] = "schedule-result ";
constexpr int kScheduleRuns = 3;

/// The shows in the list: its rows' tiles where it lists rows of tiles.
int listedShows(QQuickItem* list) {
    auto* rows = qvariant_cast<QObject*>(list->property("model"));
    auto* tiles = rows ? qvariant_cast<QObject*>(rows->property("source")) : nullptr;
    return (tiles ? tiles : list)->property("count").toInt();
}

/// The list of all shows once it lists its first page; null when it does not come.
QQuickItem* showList(InProcessApp& app) {
    QQuickItem* grid = nullptr;
    const bool listed = app.ok() && app.waitFor([&] {
        grid = app.find(QStringLiteral("showsGrid"));
        return grid && listedShows(grid) > 40;
    });
    return listed ? grid : nullptr;
}

/// The 99th percentile of a child's frames, the median of runs that each went the whole way:
/// the favourites' scroll (`--favorites-child`). A child that also gives the memory once settled and after
/// four more passes (`memoryRow`) has those two figures before its reason.
void measureFrames(const char* row, const char* child, const char* result, const char* name,
                   const char* memoryRow = nullptr) {
    std::vector<double> p99s, medians, growths;
    QString why;
    const qsizetype figures = memoryRow ? 5 : 3;
    for (int run = 1; run <= kScrollRuns; ++run) {
        const QStringList answer = runChild({QLatin1String(child)}, result).split(QLatin1Char(' '));
        const double p99 = answer.size() >= figures ? figureOf(answer[0]) : kNotMeasured;
        const QString runWhy = answer.size() > figures    ? answer.mid(figures).join(QLatin1Char(' '))
                               : answer.size() >= figures ? QString()
                                                          : QStringLiteral("the run ended without a figure");
        if (memoryRow && answer.size() >= figures && !std::isnan(figureOf(answer[4]))) {
            growths.push_back(figureOf(answer[4]) - figureOf(answer[3]));
            std::printf("  (%s, run %d of %d: %.1f MB once settled, %+.1f MB after four more passes)\n", name,
                        run, kScrollRuns, figureOf(answer[3]), growths.back());
        }
        std::printf("  (%s, run %d of %d: p99 %.2f ms, median %.2f ms over %s frames%s)\n", name, run,
                    kScrollRuns, p99, answer.size() >= 3 ? figureOf(answer[1]) : kNotMeasured,
                    qPrintable(answer.value(2, QStringLiteral("no"))),
                    runWhy.isEmpty() ? "" : qPrintable(QStringLiteral("; ") + runWhy));
        std::fflush(stdout);
        if (std::isnan(p99)) {
            why = QStringLiteral("; ") + runWhy;
            continue;
        }
        p99s.push_back(p99);
        medians.push_back(figureOf(answer[1]));
    }
    report({row, medianOfRuns(p99s, kScrollRuns), 8, "ms",
            QStringLiteral("fixed; runs %1, the median frame %2 ms%3%4")
                .arg(spread(p99s, 2), QString::number(median(medians), 'f', 2), runsShort(p99s, kScrollRuns),
                     why)});
    if (memoryRow)
        report({memoryRow, medianOfRuns(growths, kScrollRuns), 2, "MB",
                QStringLiteral("fixed: flat; runs %1%2")
                    .arg(spread(growths, 2), runsShort(growths, kScrollRuns))});
}

/// The favourites' passes before memory is first read (two to eight, until one adds less than
/// `kSettledMB`), and those that count after it: four, or `OSTREL_BENCH_FAVORITES_PASSES` while
/// hunting what grows (the bench itself does not set it).
constexpr int kSettlingPasses = 2;
constexpr int kMostSettlingPasses = 8;
constexpr double kSettledMB = 1.0;
int favoritesPasses() {
    const int passes = qEnvironmentVariableIntValue("OSTREL_BENCH_FAVORITES_PASSES");
    return passes > 0 ? passes : 4;
}

/// The slowest frames of a run, with their place in it, for the line a run prints: which part of
/// the run costs the most shows at once.
QString slowestFrames(const std::vector<double>& perFrame, size_t count = 6) {
    std::vector<size_t> order(perFrame.size());
    std::iota(order.begin(), order.end(), size_t{0});
    count = std::min(count, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(),
                      [&](size_t a, size_t b) { return perFrame[a] > perFrame[b]; });
    QStringList frames;
    for (size_t i = 0; i < count; ++i)
        frames << QStringLiteral("%1 ms at frame %2").arg(perFrame[order[i]], 0, 'f', 1).arg(order[i]);
    return frames.join(QStringLiteral(", "));
}

} // namespace

/// One run of the scroll, in a child program: the list of all shows, at least `listed` of them,
/// scrolled at a steady fast flick from its top to its end with every show listed; the GUI
/// thread's processor time in each frame, taken where each frame's animations advance. The list
/// fills page by page as it scrolls; where the scroll reaches the end of what is listed so far it
/// waits there for the next page, as a finger would, and goes on once the list has grown; the
/// frames drawn meanwhile count, and the work of taking the page in counts in the frame after it.
/// Its last line gives the 99th percentile, the median, the frames counted, the process's
/// anonymous memory a second after the end and the shows listed, then why the run gave no figure,
/// if it did not.
int runScrollChild(int listed) {
    ostrel::testing::SandboxProcess sandbox(catalogueFor(listed));
    QTemporaryDir data;
    std::vector<double> perFrame;
    double anonymousMB = kNotMeasured;
    int shows = 0;
    QString why = sandbox.ok() ? QStringLiteral("the list of all shows did not show")
                               : QStringLiteral("the sandbox did not start");
    if (sandbox.ok()) {
        InProcessApp app(QString::fromStdString(sandbox.origin()), data.path(),
                         QStringLiteral("ostreltve://shows-all"));
        QQuickItem* grid = showList(app);
        if (grid) {
            idle(1000);
            // 90 points a frame: a quick flick at sixty frames a second.
            const int msec = static_cast<int>(std::max(1.0, listed / 5000.0) * kScrollMsecPer5000);
            const ScrollRun run = scrollThrough(
                app, grid, 90, [&] { return listedShows(grid) >= listed; }, perFrame, msec);
            shows = listedShows(grid);
            std::printf("  (scrolled %d frames to %.0f of %.0f points (origin %.0f, content %.0f), %zu "
                        "frames counted, %d shows listed, %d waits for a page at the end)\n",
                        run.frames, grid->property("contentY").toDouble(), listEnd(grid),
                        grid->property("originY").toDouble(), grid->property("contentHeight").toDouble(),
                        perFrame.size(), shows, run.waits);
            why = run.done ? QString()
                           : QStringLiteral("the scroll did not reach the end of %1 shows (%2 listed)")
                                 .arg(listed)
                                 .arg(shows);
            idle(1000);
            anonymousMB = static_cast<double>(ownAnonymousBytes()) / 1e6;
        }
    }
    const bool counted = why.isEmpty() && !perFrame.empty();
    std::printf("%s%.4f %.4f %zu %.2f %d %s\n", kScrollResult,
                counted ? percentile(perFrame, 0.99) : kNotMeasured, median(perFrame), perFrame.size(),
                anonymousMB, shows, qPrintable(why));
    std::fflush(stdout);
    return 0;
}

namespace {

/// The runs of one length of list: their 99th percentiles, medians, and the anonymous memory and
/// shows listed at their ends.
struct ScrollRuns {
    std::vector<double> p99s, medians, anonymousMB, listed;
    QString why;
};

void scrollOnce(int listed, int run, int runs, ScrollRuns& into) {
    const QStringList answer =
        runChild({QStringLiteral("--scroll-child"), QString::number(listed)}, kScrollResult)
            .split(QLatin1Char(' '));
    constexpr qsizetype kFigures = 5;
    const double p99 = answer.size() >= kFigures ? figureOf(answer[0]) : kNotMeasured;
    const QString runWhy = answer.size() > kFigures    ? answer.mid(kFigures).join(QLatin1Char(' '))
                           : answer.size() >= kFigures ? QString()
                                                       : QStringLiteral("the run ended without a figure");
    std::printf("  (scroll of %d shows, run %d of %d: p99 %.2f ms, median %.2f ms over %s frames; %s MB "
                "anonymous after it, %s shows listed%s)\n",
                listed, run, runs, p99, answer.size() >= 3 ? figureOf(answer[1]) : kNotMeasured,
                qPrintable(answer.value(2, QStringLiteral("no"))),
                qPrintable(answer.value(3, QStringLiteral("no"))),
                qPrintable(answer.value(4, QStringLiteral("no"))),
                runWhy.isEmpty() ? "" : qPrintable(QStringLiteral("; ") + runWhy));
    std::fflush(stdout);
    if (std::isnan(p99)) {
        into.why = QStringLiteral("; ") + runWhy;
        return;
    }
    into.p99s.push_back(p99);
    into.medians.push_back(figureOf(answer[1]));
    into.anonymousMB.push_back(figureOf(answer[3]));
    into.listed.push_back(figureOf(answer[4]));
}

} // namespace

/// The show list at three lengths, alternating so that the machine's load falls on each alike:
/// the 5,000 held to the fixed floor, the 20,000 to the 500's p99, and each one's anonymous
/// memory printed with what a listed show adds to it past the 5,000.
void measureShowsScroll() {
    ScrollRuns lists[3];
    const ScrollSize sizes[3] = {kShortList, kFloorList, kLongList};
    for (int run = 1; run <= kScrollRuns; ++run)
        for (int i = 0; i < 3; ++i)
            if (run <= sizes[i].runs)
                scrollOnce(sizes[i].listed, run, sizes[i].runs, lists[i]);
    QStringList lines;
    for (int i = 0; i < 3; ++i) {
        const double mb = median(lists[i].anonymousMB), shows = median(lists[i].listed);
        lines << QStringLiteral("%1 shows: p99 %2 ms (runs %3), the median frame %4 ms, %5 MB anonymous, "
                                "%6 KB a listed show")
                     .arg(sizes[i].listed)
                     .arg(medianOfRuns(lists[i].p99s, sizes[i].runs), 0, 'f', 2)
                     .arg(spread(lists[i].p99s, 2))
                     .arg(median(lists[i].medians), 0, 'f', 2)
                     .arg(mb, 0, 'f', 1)
                     .arg(mb * 1000 / shows, 0, 'f', 1);
    }
    // What each show listed past the 5,000 adds: the process's own part drops out, and so do the
    // decoded pictures, whose cache (96 MB) the first few thousand shows' tiles fill.
    const double added = (median(lists[2].anonymousMB) - median(lists[1].anonymousMB)) * 1e3 /
                         (median(lists[2].listed) - median(lists[1].listed));
    std::printf("  (the show list scrolled: %s; each show listed past the 5,000 adds %.2f KB of anonymous "
                "memory)\n",
                qPrintable(lines.join(QStringLiteral("; "))), added);
    report({kScrollRow, medianOfRuns(lists[1].p99s, kFloorList.runs), 8, "ms",
            QStringLiteral("fixed; runs %1, the median frame %2 ms%3%4")
                .arg(spread(lists[1].p99s, 2), QString::number(median(lists[1].medians), 'f', 2),
                     runsShort(lists[1].p99s, kFloorList.runs), lists[1].why)});
    const double shortP99 = medianOfRuns(lists[0].p99s, kShortList.runs);
    report({kScrollScaleRow, medianOfRuns(lists[2].p99s, kLongList.runs), kScaleRatio * shortP99, "ms",
            QStringLiteral("%1 x the p99 at %2 shows, %3 ms; runs %4%5%6%7")
                .arg(kScaleRatio, 0, 'f', 2)
                .arg(kShortList.listed)
                .arg(shortP99, 0, 'f', 2)
                .arg(spread(lists[2].p99s, 2))
                .arg(runsShort(lists[2].p99s, kLongList.runs) + runsShort(lists[0].p99s, kShortList.runs),
                     lists[2].why, lists[0].why)});
}

/// One run of the favourites, in a child program: a viewer with 200 favourite shows and 100
/// started videos (stored by the app itself first, every row's episodes with them) starts the app
/// again, so that nothing of the set-up is held in memory, comes to the screen from home and
/// scrolls it at a steady fast flick from its top to its end; the GUI thread's processor time in
/// each frame from the tap on, the screen's transition, its rows' slide-in and every row's
/// episodes read as it comes in included. Its last line is as the show list's scroll's, with the
/// memory once more passes have settled it and after four more passes before the reason.
int runFavoritesChild() {
    // One show in 23 is inactive and not listed: 240 list enough for 200 favourites.
    ostrel::testing::SandboxProcess sandbox(240);
    QTemporaryDir data;
    std::vector<double> perFrame;
    double settledMB = kNotMeasured, lastPassMB = kNotMeasured;
    QString why = sandbox.ok() ? QString() : QStringLiteral("the sandbox did not start");
    if (sandbox.ok()) {
        // The show list stores every show it lists; scrolled through, every show is stored.
        InProcessApp app(QString::fromStdString(sandbox.origin()), data.path(),
                         QStringLiteral("ostreltve://shows-all"));
        QQuickItem* grid = showList(app);
        std::vector<double> unused;
        why = !grid ? QStringLiteral("the list of all shows did not show")
              : !scrollThrough(
                     app, grid, 600, [&] { return listedShows(grid) >= kFavoriteShows + 20; }, unused)
                      .done
                  ? QStringLiteral("the list of all shows did not fill")
                  : seedFavorites(app);
    }
    if (why.isEmpty()) {
        InProcessApp app(QString::fromStdString(sandbox.origin()), data.path(),
                         QStringLiteral("ostreltve://home"));
        app.waitFor([&] { return app.ok() && app.find(QStringLiteral("homeShelves")); });
        // What the launch set going is over before the tap: the GUI thread has rested a whole
        // second.
        for (int second = 0; second < 60; ++second) {
            const double before = threadSeconds();
            idle(1000);
            if (threadSeconds() - before < 0.05)
                break;
        }
        // From the tap on: the link opens the screen as its menu button does.
        auto frames = std::make_unique<FrameTimes>(app.window(), perFrame);
        app.shell().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://favorites")));
        QQuickItem* list = nullptr;
        const bool shown = app.waitFor([&] {
            list = app.find(QStringLiteral("favoritesList"));
            return list && list->property("count").toInt() >= kFavoriteShows;
        });
        idle(500);
        const auto result = shown ? scrollThrough(
                                        app, list, 90, [] { return true; }, perFrame, 120'000, frames.get())
                                  : ScrollRun{};
        std::printf("  (favourites: %d rows, scrolled %d frames to %.0f of %.0f points, %zu frames counted; "
                    "slowest %s)\n",
                    list ? list->property("count").toInt() : 0, result.frames,
                    list ? list->property("contentY").toDouble() : 0, list ? listEnd(list) : 0,
                    perFrame.size(), qPrintable(slowestFrames(perFrame)));
        why = !shown         ? QStringLiteral("the favourites did not show")
              : !result.done ? QStringLiteral("the scroll did not reach the end of the favourites")
                             : QString();
        frames.reset();
        // More passes from the top to the end at 300 points a frame, with every row's tiles
        // recycled: memory stays flat. The first are not counted: a pass that quick has more rows
        // and pictures in the making at once than the first, and the allocator keeps what that
        // peak took, freed again, as it does after any peak. They go on until one adds less than
        // a megabyte (two at least; a run that never settles shows its growth in the counted).
        int settling = 0;
        double previousMB = static_cast<double>(ownResidentBytes()) / 1e6;
        // Each reading with the heap in use beside it: memory the allocator keeps beside a heap that grows.
        auto reading = [] {
            return QStringLiteral("%1 (%2)")
                .arg(static_cast<double>(ownResidentBytes()) / 1e6, 0, 'f', 1)
                .arg(ownHeapUse().inUseMB, 0, 'f', 1);
        };
        QStringList residents{reading()};
        std::vector<double> unused;
        for (int counted = 0; why.isEmpty() && counted < favoritesPasses();) {
            list->setProperty("contentY", listStart(list));
            if (!scrollThrough(
                     app, list, 300, [] { return true; }, unused, 120'000)
                     .done)
                why = QStringLiteral("a later pass did not reach the end of the favourites");
            const double resident = static_cast<double>(ownResidentBytes()) / 1e6;
            residents << reading();
            if (std::isnan(settledMB)) {
                ++settling;
                if (settling >= kSettlingPasses &&
                    (resident - previousMB < kSettledMB || settling == kMostSettlingPasses))
                    settledMB = resident;
                previousMB = resident;
            } else if (++counted == favoritesPasses() && why.isEmpty()) {
                lastPassMB = resident;
            }
        }
        std::printf(
            "  (favourites' resident memory after each pass, the heap in use beside it: %s MB; settled "
            "after %d passes; %d items in the scene)\n",
            qPrintable(residents.join(QStringLiteral(", "))), settling,
            itemsUnder(app.window()->contentItem()));
    }
    const bool counted = why.isEmpty() && !perFrame.empty();
    std::printf("%s%.4f %.4f %zu %.2f %.2f %s\n", kFavoritesResult,
                counted ? percentile(perFrame, 0.99) : kNotMeasured, median(perFrame), perFrame.size(),
                settledMB, lastPassMB, qPrintable(why));
    std::fflush(stdout);
    return 0;
}

void measureFavoritesScroll() {
    measureFrames(kFavoritesRow, "--favorites-child", kFavoritesResult, "favourites", kFavoritesMemoryRow);
}

/// One run of the schedule's scroll, in a child program; its last line gives the 99th percentile,
/// the median, the frames counted and the memory after the first pass and after the last.
int runScheduleChild() {
    ostrel::testing::SandboxProcess sandbox;
    QTemporaryDir data;
    const ScheduleScroll run =
        sandbox.ok() ? runScheduleScroll(sandbox.origin().c_str(), qPrintable(data.path()), threadSeconds)
                     : ScheduleScroll{};
    const bool counted = run.ok && !run.frameMsec.empty();
    std::printf("%s%.4f %.4f %zu %.2f %.2f\n", kScheduleResult,
                counted ? percentile(run.frameMsec, 0.99) : kNotMeasured,
                counted ? median(run.frameMsec) : kNotMeasured, run.frameMsec.size(), run.firstPassMB,
                counted ? run.lastPassMB : kNotMeasured);
    std::fflush(stdout);
    return 0;
}

/// The schedule's scroll: the median of the runs' 99th percentiles, and the memory the passes
/// after the first added.
void measureScheduleScroll() {
    std::vector<double> p99s, growths;
    for (int run = 1; run <= kScheduleRuns; ++run) {
        const QStringList answer =
            runChild({QStringLiteral("--schedule-child")}, kScheduleResult).split(QLatin1Char(' '));
        if (answer.size() < 5)
            continue;
        const double p99 = figureOf(answer[0]), growth = figureOf(answer[4]) - figureOf(answer[3]);
        std::printf(
            "  (schedule, run %d of %d: p99 %.2f ms, median %.2f ms over %s frames; %.1f MB after the "
            "first pass, %+.1f MB after four more)\n",
            run, kScheduleRuns, p99, figureOf(answer[1]), qPrintable(answer[2]), figureOf(answer[3]), growth);
        std::fflush(stdout);
        if (!std::isnan(p99))
            p99s.push_back(p99);
        if (!std::isnan(growth))
            growths.push_back(growth);
    }
    report({kScheduleScrollRow, medianOfRuns(p99s, kScheduleRuns), 8, "ms",
            QStringLiteral("fixed; runs %1%2").arg(spread(p99s, 2), runsShort(p99s, kScheduleRuns))});
    report({kScheduleMemoryRow, medianOfRuns(growths, kScheduleRuns), 2, "MB",
            QStringLiteral("fixed: flat; runs %1%2")
                .arg(spread(growths, 2), runsShort(growths, kScheduleRuns))});
}

} // namespace bench
