// The app's speed against its floors, measured in one run under a display (tools/bench.sh starts
// Xvfb): each figure is the median of several runs, and each baseline is measured beside it.
#include "BaselineMarks.h"
#include "FavoritesScroll.h"
#include "HelpPage.h"
#include "InProcessApp.h"
#include "Peers.h"
#include "PlayerRun.h"
#include "Programs.h"
#include "ProviderSignIn.h"
#include "ScheduleScroll.h"
#include "ShowPageIdle.h"

#include "app/LinkIntake.h"
#include "context/AppContext.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "nimbrel/playback/PlaybackService.h"
#include "platform/FreedMemory.h"

#include "screens/navigation/NavigationContainer.h"
#include "support/SandboxProcess.h"
#include "ui/kit/WebPages.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <numeric>
#include <vector>

using namespace bench;

namespace {

constexpr int kLaunchRuns = 7;
constexpr int kIdleRuns = 3;
constexpr int kPlayRuns = 5;
// Processor time while playing varies by a tenth from one run to the next, with the machine's
// other work, and seven runs of each still left the median moving by about its margin; the median
// of more runs, app and bare player alternating, holds steadier.
constexpr int kPlayingRuns = 9;
constexpr int kRounds = 100;
// A reading at rest moves by several megabytes from one round to the next (what the screens made
// again hold at that moment), so a single run's growth varies by a point or two: the figure is
// the median of runs, each a fresh process.
constexpr int kRoundRuns = 3;
// The scroll's 99th percentile moves by a tenth from one run to the next: the figure is the median
// of runs, each a fresh process with a sandbox of its own.
constexpr int kScrollRuns = 5;
// A stream position (ads included) both players seek to: past the episode's pre-roll and before its
// first mid-roll, so the same point of the same stream for both.
constexpr double kSeekToStream = 20;
const QString kShowLink = QStringLiteral("ostreltve://shows/harbour-lights");

/// What a figure is when it could not be measured: a shrinking memory is a figure too.
constexpr double kNotMeasured = std::numeric_limits<double>::quiet_NaN();

double median(std::vector<double> values) {
    if (values.empty())
        return kNotMeasured;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return kNotMeasured;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<size_t>(share * static_cast<double>(values.size())))];
}

/// The lowest and highest of the runs, "28.1-31.4".
QString spread(const std::vector<double>& values, int decimals = 1) {
    if (values.empty())
        return QStringLiteral("none");
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1-%2").arg(*low, 0, 'f', decimals).arg(*high, 0, 'f', decimals);
}

double msBetween(qint64 from, qint64 to) {
    return static_cast<double>(to - from) / 1e6;
}

QString binary(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

/// One line of the table: what was measured, its value, and the floor it is held to. A figure
/// whose value or floor (a baseline) could not be measured is neither met nor missed.
struct Figure {
    const char* what;
    double value;
    double limit;
    const char* unit;
    QString floor;

    bool measured() const { return !std::isnan(value) && !std::isnan(limit); }
    bool met() const { return measured() && value <= limit; }
};

std::vector<Figure> g_figures;

/// The machine's load averages over one, five and fifteen minutes, "12.3 10.1 8.4": the figures
/// depend on what else runs.
QString machineLoad() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

void report(Figure figure) {
    std::printf("  %-58s %9.2f %-4s at most %9.2f  (%s; load %s)  %s\n", figure.what, figure.value,
                figure.unit, figure.limit, qPrintable(figure.floor), qPrintable(machineLoad()),
                !figure.measured() ? "NOT MEASURED"
                : figure.met()     ? "ok"
                                   : "MISSES");
    std::fflush(stdout);
    g_figures.push_back(std::move(figure));
}

/// A row that could not be measured at all, with the reason.
void reportNotMeasured(const char* what, const char* unit, const QString& why) {
    report({what, kNotMeasured, kNotMeasured, unit, why});
}

/// The median of the runs that gave a figure; not measured when fewer than half of those asked
/// did, for a median of a few is one run's chance.
double medianOfRuns(const std::vector<double>& values, int asked) {
    return static_cast<int>(values.size()) * 2 < asked ? kNotMeasured : median(values);
}

/// "; 5 of 7 runs" when some runs gave no figure, so that a short median is seen for one.
QString runsShort(const std::vector<double>& values, int asked) {
    return static_cast<int>(values.size()) == asked
               ? QString()
               : QStringLiteral("; %1 of %2 runs").arg(values.size()).arg(asked);
}

// Every row of the table, by the names that choose them.
#define BENCH_ROW(constant, group, unit, what) constexpr const char* constant = what;
#include "Rows.def"
#undef BENCH_ROW

struct Row {
    const char* group;
    const char* unit;
    const char* what;
};
const std::vector<Row> kRows{
#define BENCH_ROW(constant, group, unit, what) {group, unit, what},
#include "Rows.def"
#undef BENCH_ROW
};

/// A figure a child printed; not a number where it printed none ("nan", "-nan" or nothing).
double figureOf(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : kNotMeasured;
}

/// Runs this program again as a child with `arguments`: passes its notes ("  (" lines) on, and
/// answers what follows `result` on the line that starts with it, empty when none came.
QString runChild(const QStringList& arguments, const char* result) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(binary("bench_app"), arguments);
    child.waitForFinished(-1);
    QString answer;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith(result))
            answer = QString::fromUtf8(line.mid(static_cast<int>(std::strlen(result))));
        else if (line.startsWith("  ("))
            std::printf("%s\n", line.constData());
    }
    std::fflush(stdout);
    return answer;
}

struct Paths {
    QString origin;
    QString warmData;
    QString marks;
};

QStringList appArguments(const Paths& paths, const QString& link = {}) {
    QStringList args{QStringLiteral("--data-dir"), paths.warmData, QStringLiteral("--services"),
                     paths.origin};
    if (!link.isEmpty())
        args << link;
    return args;
}

/// Resident memory of a program still running, in MB: a program that has ended has none to read.
std::optional<double> residentMB(const Program& program) {
    const qint64 bytes = program.residentBytes();
    if (!program.running() || bytes <= 0)
        return std::nullopt;
    return static_cast<double>(bytes) / 1e6;
}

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

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

/// The shows in the list: its rows' tiles where it lists rows of tiles.
int listedShows(QQuickItem* list) {
    auto* rows = qvariant_cast<QObject*>(list->property("model"));
    auto* tiles = rows ? qvariant_cast<QObject*>(rows->property("source")) : nullptr;
    return (tiles ? tiles : list)->property("count").toInt();
}

/// The list holds a tile for every active show, and the sandbox's catalogue leaves one show in 23
/// inactive: 5,600 shows make 5,357 tiles, 5,000 only 4,783.
constexpr int kCatalogue = 5600;
constexpr int kListed = 5000;

constexpr char kScrollResult[] = "scroll-result ";

/// Records the GUI thread's processor time of every frame while it lives, taken where each frame's
/// animations advance, and runs `onFrame` after each.
class FrameTimes {
public:
    FrameTimes(QQuickWindow* window, std::vector<double>& perFrame)
        : m_perFrame(perFrame)
        , m_last(threadSeconds()) {
        m_connection = QObject::connect(window, &QQuickWindow::afterAnimating, window, [this] {
            const double now = threadSeconds();
            m_perFrame.push_back((now - m_last) * 1000.0);
            m_last = now;
            if (onFrame)
                onFrame();
        });
    }
    ~FrameTimes() { QObject::disconnect(m_connection); }
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    std::function<void()> onFrame;

private:
    std::vector<double>& m_perFrame;
    double m_last;
    QMetaObject::Connection m_connection;
};

struct ScrollRun {
    bool done = false;
    int frames = 0; ///< frames that took a step
    int waits = 0;  ///< times the scroll waited at the end for the list to grow
};

/// Moves `list` `step` points a frame from where it stands to its end, each frame's time into
/// `perFrame` (through `frames`, when the caller records already), until `complete` holds at the
/// end. Where the end comes first it waits there, as a finger would, and goes on once the list has
/// grown; the frames drawn meanwhile count as well.
ScrollRun scrollThrough(InProcessApp& app, QQuickItem* list, double step,
                        const std::function<bool()>& complete, std::vector<double>& perFrame,
                        int msec = 300'000, FrameTimes* frames = nullptr) {
    std::unique_ptr<FrameTimes> own;
    if (!frames) {
        own = std::make_unique<FrameTimes>(app.window(), perFrame);
        frames = own.get();
    }
    ScrollRun run;
    auto end = [&] { return list->property("contentHeight").toDouble() - list->height(); };
    auto atEnd = [&] { return list->property("contentY").toDouble() >= end(); };
    bool moving = false; // the frame being prepared follows a step of the scroll
    auto stepOn = [&] {
        list->setProperty("contentY", std::min(end(), list->property("contentY").toDouble() + step));
        moving = true;
    };
    frames->onFrame = [&] {
        moving = false;
        if (!atEnd()) {
            ++run.frames;
            stepOn();
        }
    };
    stepOn();
    app.window()->update();
    run.done = app.waitFor(
        [&] {
            if (moving || !atEnd())
                return false;
            if (complete())
                return true;
            if (end() > list->property("contentY").toDouble()) {
                ++run.waits;
                stepOn();
                app.window()->update();
            }
            return false;
        },
        msec);
    frames->onFrame = nullptr;
    return run;
}

/// One run of the scroll, in a child program: the list of all shows, 5,000 or more of them,
/// scrolled at a steady fast flick from its top to its end with every show listed; the GUI
/// thread's processor time in each frame, taken where each frame's animations advance. The list
/// fills page by page as it scrolls; where the scroll reaches the end of what is listed so far it
/// waits there for the next page, as a finger would, and goes on once the list has grown; the
/// frames drawn meanwhile count, and the work of taking the page in counts in the frame after it. Its last
/// line gives the 99th percentile, the median and the frames counted, then why the run gave no figure, if it
/// did not.
int runScrollChild() {
    ostrel::testing::SandboxProcess sandbox(kCatalogue);
    QTemporaryDir data;
    std::vector<double> perFrame;
    QString why = sandbox.ok() ? QStringLiteral("the list of all shows did not show")
                               : QStringLiteral("the sandbox did not start");
    if (sandbox.ok()) {
        InProcessApp app(QString::fromStdString(sandbox.origin()), data.path(),
                         QStringLiteral("ostreltve://shows-all"));
        QQuickItem* grid = nullptr;
        const bool ready = app.ok() && app.waitFor([&] {
            grid = app.find(QStringLiteral("showsGrid"));
            return grid && listedShows(grid) > 40;
        });
        if (ready) {
            idle(1000);
            // 90 points a frame: a quick flick at sixty frames a second.
            const ScrollRun run = scrollThrough(
                app, grid, 90, [&] { return listedShows(grid) >= kListed; }, perFrame);
            std::printf("  (scrolled %d frames to %.0f of %.0f points, %zu frames counted, %d shows "
                        "listed, %d waits for a page at the end)\n",
                        run.frames, grid->property("contentY").toDouble(),
                        grid->property("contentHeight").toDouble(), perFrame.size(), listedShows(grid),
                        run.waits);
            why = run.done ? QString()
                           : QStringLiteral("the scroll did not reach the end of %1 shows (%2 listed)")
                                 .arg(kListed)
                                 .arg(listedShows(grid));
        }
    }
    const bool counted = why.isEmpty() && !perFrame.empty();
    std::printf("%s%.4f %.4f %zu %s\n", kScrollResult, counted ? percentile(perFrame, 0.99) : kNotMeasured,
                median(perFrame), perFrame.size(), qPrintable(why));
    std::fflush(stdout);
    return 0;
}

/// The 99th percentile of a child's frames, the median of runs that each went the whole way:
/// the show list's scroll (`--scroll-child`) or the favourites' (`--favorites-child`).
/// A child that also gives the memory after its first pass and after four more (`memoryRow`) has
/// those two figures before its reason.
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
            std::printf("  (%s, run %d of %d: %.1f MB after the first pass, %+.1f MB after four more)\n",
                        name, run, kScrollRuns, figureOf(answer[3]), growths.back());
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

constexpr char kFavoritesResult[] = "favorites-result ";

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

/// One run of the favourites, in a child program: a viewer with 200 favourite shows and 100
/// started videos (stored by the app itself first, every row's episodes with them) starts the app
/// again, so that nothing of the set-up is held in memory, comes to the screen from home and
/// scrolls it at a steady fast flick from its top to its end; the GUI thread's processor time in
/// each frame from the tap on, the screen's transition, its rows' slide-in and every row's
/// episodes read as it comes in included. Its last line is as the show list's scroll's, with the
/// memory after that pass and after four more before the reason.
int runFavoritesChild() {
    // One show in 23 is inactive and not listed: 240 list enough for 200 favourites.
    ostrel::testing::SandboxProcess sandbox(240);
    QTemporaryDir data;
    std::vector<double> perFrame;
    double firstPassMB = kNotMeasured, lastPassMB = kNotMeasured;
    QString why = sandbox.ok() ? QString() : QStringLiteral("the sandbox did not start");
    if (sandbox.ok()) {
        // The show list stores every show it lists; scrolled through, every show is stored.
        InProcessApp app(QString::fromStdString(sandbox.origin()), data.path(),
                         QStringLiteral("ostreltve://shows-all"));
        QQuickItem* grid = nullptr;
        const bool listed = app.ok() && app.waitFor([&] {
            grid = app.find(QStringLiteral("showsGrid"));
            return grid && listedShows(grid) > 40;
        });
        std::vector<double> unused;
        why = !listed ? QStringLiteral("the list of all shows did not show")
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
                    list ? list->property("contentY").toDouble() : 0,
                    list ? list->property("contentHeight").toDouble() : 0, perFrame.size(),
                    qPrintable(slowestFrames(perFrame)));
        why = !shown         ? QStringLiteral("the favourites did not show")
              : !result.done ? QStringLiteral("the scroll did not reach the end of the favourites")
                             : QString();
        frames.reset();
        // Four more passes, up and down again, with every row's tiles recycled: memory stays flat.
        firstPassMB = static_cast<double>(ownResidentBytes()) / 1e6;
        std::vector<double> unused;
        for (int pass = 0; why.isEmpty() && pass < 4; ++pass) {
            list->setProperty("contentY", list->property("originY"));
            if (!scrollThrough(
                     app, list, 300, [] { return true; }, unused, 120'000)
                     .done)
                why = QStringLiteral("a later pass did not reach the end of the favourites");
        }
        if (why.isEmpty())
            lastPassMB = static_cast<double>(ownResidentBytes()) / 1e6;
    }
    const bool counted = why.isEmpty() && !perFrame.empty();
    std::printf("%s%.4f %.4f %zu %.2f %.2f %s\n", kFavoritesResult,
                counted ? percentile(perFrame, 0.99) : kNotMeasured, median(perFrame), perFrame.size(),
                firstPassMB, lastPassMB, qPrintable(why));
    std::fflush(stdout);
    return 0;
}

constexpr char kHelpResult[] = "help-result ";

/// The FAQ's warm openings in a child program, which starts the web engine as the app does; its
/// last line gives each opening's milliseconds, then why any did not count.
int runHelpChild(const QString& origin, const QString& dataDir) {
    QString why;
    const std::vector<double> openings = runHelpPageOpenings(origin, dataDir, why);
    QStringList figures;
    for (const double ms : openings)
        figures << QString::number(ms, 'f', 2);
    std::printf("%s%s;%s\n", kHelpResult, qPrintable(figures.join(QLatin1Char(' '))), qPrintable(why));
    std::fflush(stdout);
    return 0;
}

/// A help page's tap to its first frame loaded and restyled, warm: the median of the openings.
void measureHelpPage(const Paths& paths) {
    const QString answer =
        runChild({QStringLiteral("--help-child"), paths.origin, paths.warmData}, kHelpResult);
    std::vector<double> openings;
    for (const QString& figure :
         answer.section(QLatin1Char(';'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (const double ms = figureOf(figure); !std::isnan(ms))
            openings.push_back(ms);
    const QString why = answer.section(QLatin1Char(';'), 1);
    report({kHelpPageRow, medianOfRuns(openings, kHelpPageOpenings), 300, "ms",
            QStringLiteral("fixed; openings %1%2%3")
                .arg(spread(openings, 0), runsShort(openings, kHelpPageOpenings),
                     why.isEmpty() ? QString() : QStringLiteral("; ") + why)});
}

constexpr char kScheduleResult[] = "schedule-result ";
constexpr int kScheduleRuns = 3;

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

QStringList playerChild(const Paths& paths, bool seek) {
    return {QStringLiteral("--player-child"), paths.origin, paths.warmData,
            QString::number(seek ? kSeekToStream : -1)};
}

/// The entitled streams asked for in those entries of the sandbox's journal and given, in order:
/// each address with the media token it carried. The bare player plays the app's last one,
/// authorised before it starts.
std::vector<QString> entitledStreams(const ostrel::testing::SandboxProcess& sandbox,
                                     const std::vector<ostrel::testing::JournalEntry>& journal) {
    std::vector<QString> streams;
    for (const ostrel::testing::JournalEntry& entry : journal) {
        const QString path = QString::fromStdString(entry.path);
        const QString token = QString::fromStdString(entry.queryItem("token").value_or(""));
        if (!path.startsWith(QLatin1String("/media/vod/")) || !path.endsWith(QLatin1String("/master.m3u8")) ||
            token.isEmpty() || entry.status != 200)
            continue;
        streams.push_back(QString::fromStdString(sandbox.origin()) + path + QStringLiteral("?token=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(token)));
    }
    return streams;
}

QString lastEntitledStream(const ostrel::testing::SandboxProcess& sandbox) {
    const std::vector<QString> streams = entitledStreams(sandbox, sandbox.journal());
    return streams.empty() ? QString() : streams.back();
}

/// Signs the bench's data folder in with a TV provider, in a process of its own, before playback is
/// measured.
bool signIn(const Paths& paths) {
    QProcess child;
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(binary("bench_app"), {QStringLiteral("--sign-in-child"), paths.origin, paths.warmData});
    const bool done =
        child.waitForFinished(120'000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    // The app's log goes to the error output too; only the bench's own words are passed on.
    for (const QByteArray& line : child.readAllStandardError().split('\n'))
        if (line.startsWith("bench:"))
            std::printf("  (%s)\n", line.constData());
    return done;
}

struct PlayTimes {
    std::vector<double> start, seek;
};

/// Tap to first frame and, where the run seeks, the seek: a seek counts once the program has found
/// its picture at the point sought (`seek-landed`), not merely a picture after it.
void timePlayback(Program& program, PlayTimes& times) {
    const auto tap = program.waitForMark(QStringLiteral("tap"), 60'000);
    const auto first = program.waitForMark(QStringLiteral("first-video-frame"), 60'000);
    if (tap && first)
        times.start.push_back(msBetween(*tap, *first));
    const auto seek = program.waitForMark(QStringLiteral("seek"), 20'000);
    const auto drawn = program.waitForMark(QStringLiteral("seek-drawn"), 20'000);
    if (seek && drawn && program.waitForMark(QStringLiteral("seek-landed"), 10'000))
        times.seek.push_back(msBetween(*seek, *drawn));
}

/// Ten seconds of playing: the processor share of one core, and the frames drawn a second, for
/// the app apart while its controls show (or fade) and while they are hidden.
struct Playing {
    double share = 0;
    double frames = 0;
    std::optional<double> residentMB; ///< ten seconds after the first picture
    std::optional<double> framesShown, framesHidden;
};

/// The frames a second drawn from `from` to `to`, and apart in the stretches where the app's
/// controls showed and where they were hidden (from its `controls-shown` and `controls-hidden`
/// marks).
void countFrames(const Program& program, qint64 from, qint64 to, Playing& playing) {
    const std::vector<qint64> frames = program.marks(QStringLiteral("frame"));
    auto framesIn = [&](qint64 a, qint64 b) {
        return static_cast<double>(
            std::count_if(frames.begin(), frames.end(), [&](qint64 at) { return at >= a && at < b; }));
    };
    playing.frames = framesIn(from, to) / (static_cast<double>(to - from) / 1e9);
    std::vector<std::pair<qint64, bool>> changes; // when, and whether the controls show from then
    for (const qint64 at : program.marks(QStringLiteral("controls-shown")))
        changes.emplace_back(at, true);
    for (const qint64 at : program.marks(QStringLiteral("controls-hidden")))
        changes.emplace_back(at, false);
    if (changes.empty())
        return;
    std::sort(changes.begin(), changes.end());
    double counted[2] = {0, 0}, seconds[2] = {0, 0};
    for (size_t i = 0; i < changes.size(); ++i) {
        const qint64 a = std::max(from, changes[i].first);
        const qint64 b = std::min(to, i + 1 < changes.size() ? changes[i + 1].first : to);
        if (b <= a)
            continue;
        counted[changes[i].second] += framesIn(a, b);
        seconds[changes[i].second] += static_cast<double>(b - a) / 1e9;
    }
    // A stretch under a second says little of a rate.
    if (seconds[1] >= 1)
        playing.framesShown = counted[1] / seconds[1];
    if (seconds[0] >= 1)
        playing.framesHidden = counted[0] / seconds[0];
}

/// Ten seconds of playing, two seconds after the first frame. They count only when the program
/// kept playing through them (`kept-playing`: four in five of twelve seconds' pictures drawn within
/// about that time) and is still running: a stalled or failed stream would read as cheap.
std::optional<Playing> measurePlaying(Program& program) {
    const auto first = program.waitForMark(QStringLiteral("first-video-frame"), 60'000);
    if (!first)
        return std::nullopt;
    idle(2000);
    const qint64 from = nowNanoseconds();
    const double before = program.processorSeconds();
    idle(8000);
    const std::optional<double> resident = residentMB(program);
    idle(2000);
    const double after = program.processorSeconds();
    const qint64 to = nowNanoseconds();
    const auto kept = program.waitForMark(QStringLiteral("kept-playing"), 2000);
    if (!kept || msBetween(*first, *kept) > 13'000 || !program.running())
        return std::nullopt;
    Playing playing;
    playing.share = (after - before) / 10.0 * 100.0;
    playing.residentMB = resident;
    countFrames(program, from, to, playing);
    return playing;
}

/// The median of those runs' frames a second, "-" when none had such a stretch.
template <typename Which> QString medianFrames(const std::vector<Playing>& runs, Which which) {
    std::vector<double> values;
    for (const Playing& run : runs)
        if (const std::optional<double> value = which(run))
            values.push_back(*value);
    return values.empty() ? QStringLiteral("-") : QString::number(median(values), 'f', 1);
}

/// The name of the receiver the cast runs start beside the sandbox's services.
constexpr const char* kCastReceiver = "Bench Screen";
constexpr int kCastRuns = 5;

/// What a receiver of the sandbox says of itself; null when it does not answer.
nlohmann::json receiverState(const ostrel::testing::SandboxProcess& sandbox, const std::string& id) {
    static QNetworkAccessManager network;
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(QString::fromStdString(sandbox.url("/cast/receivers/" + id)))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    nlohmann::json state = reply->isFinished()
                               ? nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false)
                               : nlohmann::json();
    reply->deleteLater();
    return state.is_discarded() ? nlohmann::json() : state;
}

/// An episode cast to a receiver of the sandbox, from the tap to the receiver's first picture,
/// against the app's own tap to picture of the same episode in the same run, alternating. Each
/// cast run connects afresh; the receiver's owner then stops it, so that no session outlives it.
void measureCast(const Paths& paths, const ostrel::testing::SandboxProcess& sandbox) {
    auto notMeasured = [](const QString& why) {
        std::printf("  (%s)\n", qPrintable(why));
        reportNotMeasured(kCastRow, "ms", why);
    };
    if (!signIn(paths))
        return notMeasured(QStringLiteral("the provider sign-in did not finish"));
    {
        // Makes the sandbox's media and warms the app's caches; not timed.
        Program warm(binary("bench_app"), playerChild(paths, false), paths.marks);
        warm.waitForMark(QStringLiteral("first-video-frame"), 180'000);
    }
    if (!sandbox.control("POST", "/cast/receivers",
                         std::string(R"({"name": ")") + kCastReceiver + R"(", "model": "Ostrel Screen 55"})"))
        return notMeasured(QStringLiteral("the sandbox started no receiver"));
    const std::string receiver = "added-1";
    PlayTimes local;
    std::vector<double> cast;
    for (int i = 0; i < kCastRuns; ++i) {
        {
            Program child(binary("bench_app"), playerChild(paths, false), paths.marks);
            timePlayback(child, local);
        }
        {
            Program child(binary("bench_app"),
                          {QStringLiteral("--cast-child"), paths.origin, paths.warmData,
                           QString::fromLatin1(kCastReceiver)},
                          paths.marks);
            const auto tap = child.waitForMark(QStringLiteral("tap"), 60'000);
            const qint64 until = nowNanoseconds() + 60'000'000'000LL;
            while (tap && nowNanoseconds() < until) {
                const nlohmann::json state = receiverState(sandbox, receiver);
                if (state.is_object() && state["firstFrameAt"].is_number_integer() &&
                    state["firstFrameAt"].get<qint64>() > *tap) {
                    cast.push_back(msBetween(*tap, state["firstFrameAt"].get<qint64>()));
                    break;
                }
                idle(20);
            }
        }
        sandbox.control("POST", "/cast/receivers/" + receiver + "/stop");
    }
    sandbox.control("DELETE", "/cast/receivers/" + receiver);
    const double localStart = medianOfRuns(local.start, kCastRuns);
    report({kCastRow, medianOfRuns(cast, kCastRuns), 1.5 * localStart, "ms",
            QStringLiteral("1.5 x the app's own tap to picture, %1 ms%2")
                .arg(localStart, 0, 'f', 1)
                .arg(runsShort(cast, kCastRuns) + runsShort(local.start, kCastRuns))});
}

/// The peers on the stream the app played: their starts to picture as one line, and mpv's and
/// vlc's resident memory ten seconds into it, the median of runs.
struct Peers {
    QString starts;
    double mpvMB = kNotMeasured;
    double vlcMB = kNotMeasured;
};

Peers measurePeers(const QString& stream) {
    Peers peers;
    QStringList starts;
    for (const Peer peer : {Peer::mpv, Peer::gstPlay, Peer::vlc}) {
        if (!peerInstalled(peer)) {
            starts << QStringLiteral("%1 not installed").arg(QLatin1String(peerName(peer)));
            continue;
        }
        std::vector<double> startMsec, resident;
        for (int i = 0; i < kPlayRuns; ++i) {
            const PeerRun run = runPeer(peer, stream, peer != Peer::gstPlay);
            if (run.startMsec)
                startMsec.push_back(*run.startMsec);
            if (run.residentMB)
                resident.push_back(*run.residentMB);
        }
        starts << QStringLiteral("%1 %2 ms (runs %3%4)")
                      .arg(QLatin1String(peerName(peer)))
                      .arg(medianOfRuns(startMsec, kPlayRuns), 0, 'f', 1)
                      .arg(spread(startMsec), runsShort(startMsec, kPlayRuns));
        if (peer == Peer::mpv)
            peers.mpvMB = medianOfRuns(resident, kPlayRuns);
        if (peer == Peer::vlc)
            peers.vlcMB = medianOfRuns(resident, kPlayRuns);
    }
    peers.starts = starts.join(QStringLiteral(", "));
    return peers;
}

/// Tap to first frame, a seek and processor time while playing, against the bare player. Each of
/// the app's runs counts only when it played an entitled stream with a media token the sandbox
/// accepted, asked for in that run.
void measurePlayback(const Paths& paths, const ostrel::testing::SandboxProcess& sandbox) {
    auto notMeasured = [](const QString& why) {
        std::printf("  (%s)\n", qPrintable(why));
        reportNotMeasured(kStartRow, "ms", why);
        reportNotMeasured(kSeekRow, "ms", why);
        reportNotMeasured(kPlayingRow, "%", why);
        reportNotMeasured(kEpisodeMemoryRow, "MB", why);
    };
    if (!signIn(paths))
        return notMeasured(QStringLiteral("the provider sign-in did not finish"));
    {
        // Makes the sandbox's media and warms the app's caches; not timed.
        Program warm(binary("bench_app"), playerChild(paths, false), paths.marks);
        warm.waitForMark(QStringLiteral("first-video-frame"), 180'000);
    }
    if (lastEntitledStream(sandbox).isEmpty())
        return notMeasured(QStringLiteral("no entitled stream was played: the player did not start"));
    qint64 journalRead = 0;
    sandbox.journalSince(journalRead);
    int unauthorised = 0;
    // An app's run: its figures are kept only when it was authorised for the stream it played.
    auto appRun = [&](bool seek, auto&& measure) {
        sandbox.journalSince(journalRead); // the bare player's own requests
        Program child(binary("bench_app"), playerChild(paths, seek), paths.marks);
        measure(child);
        if (entitledStreams(sandbox, sandbox.journalSince(journalRead)).empty()) {
            ++unauthorised;
            return false;
        }
        return true;
    };
    PlayTimes bare, app;
    for (int i = 0; i < kPlayRuns; ++i) {
        {
            // The address the app played last, its token fresh (a media token lasts two hours).
            Program player(binary("bench_bare_player"),
                           {lastEntitledStream(sandbox), QString::number(kSeekToStream)}, paths.marks);
            timePlayback(player, bare);
        }
        PlayTimes run;
        if (appRun(true, [&](Program& child) { timePlayback(child, run); })) {
            app.start.insert(app.start.end(), run.start.begin(), run.start.end());
            app.seek.insert(app.seek.end(), run.seek.begin(), run.seek.end());
        }
    }
    auto refused = [&] {
        return unauthorised
                   ? QStringLiteral("; %1 of the app's runs played no authorised stream").arg(unauthorised)
                   : QString();
    };
    const double bareStart = medianOfRuns(bare.start, kPlayRuns),
                 bareSeek = medianOfRuns(bare.seek, kPlayRuns);
    report({kStartRow, medianOfRuns(app.start, kPlayRuns), bareStart, "ms",
            QStringLiteral("1.0 x bare playbin3, %1 ms%2%3")
                .arg(bareStart, 0, 'f', 1)
                .arg(runsShort(app.start, kPlayRuns) + runsShort(bare.start, kPlayRuns), refused())});
    report({kSeekRow, medianOfRuns(app.seek, kPlayRuns), 1.2 * bareSeek, "ms",
            QStringLiteral("1.2 x bare playbin3, %1 ms%2")
                .arg(bareSeek, 0, 'f', 1)
                .arg(runsShort(app.seek, kPlayRuns) + runsShort(bare.seek, kPlayRuns))});
    const Peers peers = measurePeers(lastEntitledStream(sandbox));
    std::printf("  (the same stream, each peer from its start to its first picture, medians of %d: %s; "
                "the bare player's tap to picture %.1f ms)\n",
                kPlayRuns, qPrintable(peers.starts), bareStart);
    std::vector<double> bareShares, appShares, appResident;
    std::vector<Playing> barePlaying, appPlaying;
    unauthorised = 0;
    for (int i = 0; i < kPlayingRuns; ++i) {
        {
            Program player(binary("bench_bare_player"), {lastEntitledStream(sandbox)}, paths.marks);
            if (auto playing = measurePlaying(player)) {
                bareShares.push_back(playing->share);
                barePlaying.push_back(*playing);
            }
        }
        std::optional<Playing> playing;
        if (appRun(false, [&](Program& child) { playing = measurePlaying(child); }) && playing) {
            appShares.push_back(playing->share);
            appPlaying.push_back(*playing);
            if (playing->residentMB)
                appResident.push_back(*playing->residentMB);
        }
    }
    auto all = [](const Playing& p) { return std::optional<double>(p.frames); };
    // The frames drawn say where the processor time goes: the bare player draws one a picture.
    std::printf("  (frames a second while playing, medians: bare player %s; app %s, with the controls "
                "showing or fading %s, hidden %s)\n",
                qPrintable(medianFrames(barePlaying, all)), qPrintable(medianFrames(appPlaying, all)),
                qPrintable(medianFrames(appPlaying, [](const Playing& p) { return p.framesShown; })),
                qPrintable(medianFrames(appPlaying, [](const Playing& p) { return p.framesHidden; })));
    const double bareShare = medianOfRuns(bareShares, kPlayingRuns);
    report({kPlayingRow, medianOfRuns(appShares, kPlayingRuns), 1.15 * bareShare, "%",
            QStringLiteral("1.15 x bare player, %1% of a core; runs: app %2, bare %3%4%5")
                .arg(bareShare, 0, 'f', 1)
                .arg(spread(appShares), spread(bareShares),
                     runsShort(appShares, kPlayingRuns) + runsShort(bareShares, kPlayingRuns), refused())});
    report({kEpisodeMemoryRow, medianOfRuns(appResident, kPlayingRuns), peers.mpvMB, "MB",
            QStringLiteral("mpv's on the same stream, %1 MB; vlc's %2 MB; runs: app %3%4")
                .arg(peers.mpvMB, 0, 'f', 1)
                .arg(peers.vlcMB, 0, 'f', 1)
                .arg(spread(appResident), runsShort(appResident, kPlayingRuns))});
}

/// One run of the rounds: memory after the last round against the tenth, in per cent, or not a
/// number and why the run could not finish.
struct Rounds {
    double growth = kNotMeasured;
    QString why;
};

/// A round's first steps from home: a search typed until its results show, back, then the
/// schedule until its listings show, back. Null when both came, else the step that did not.
/// Back to home from wherever the round stands: the stack popped, then home's own link.
bool backHome(InProcessApp& app) {
    auto& navigation = app.shell().navigation();
    while (navigation.depth() > 1)
        navigation.backButtonTapped();
    app.shell().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://home")));
    return app.waitFor([&] { return navigation.topDestination() == QLatin1String("home"); }, 5000);
}

const char* searchAndSchedule(InProcessApp& app, bool search, bool schedule) {
    if (search) {
        app.shell().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://search")));
        QQuickItem* field = nullptr;
        if (!app.waitFor(
                [&] { return (field = app.find(QStringLiteral("searchField"))) && field->hasActiveFocus(); },
                10'000))
            return "no search field to type in";
        // The screen comes back with the last round's words: cleared as the viewer clears them.
        if (app.find(QStringLiteral("searchClear")) &&
            !(app.tap(QStringLiteral("searchClear")) &&
              app.waitFor(
                  [&] { return field->property("text").toString().isEmpty() && field->hasActiveFocus(); },
                  5000)))
            return "the search field did not clear";
        for (const char key : {'h', 'a', 'r', 'b'})
            QTest::keyClick(app.window(), key);
        if (!app.waitFor([&] { return app.find(QStringLiteral("searchResult_0")) != nullptr; }, 10'000))
            return "no search results";
        if (!backHome(app))
            return "search did not go back home";
    }
    if (!schedule)
        return nullptr;
    app.shell().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://schedule")));
    if (!app.waitFor(
            [&] {
                return app.find(QStringLiteral("scheduleRow")) ||
                       app.find(QStringLiteral("scheduleRowOnAir"));
            },
            10'000))
        return "no schedule listings";
    if (!backHome(app))
        return "the schedule did not go back home";
    return nullptr;
}

/// While hunting what grows, `OSTREL_BENCH_ROUNDS=N` runs N rounds (memory read every tenth of
/// them, against the first tenth) and `OSTREL_BENCH_ROUND_STEPS` names the steps a round takes,
/// among "search,schedule,show,player" (the player needs the show). Neither is set by the bench.
struct RoundPlan {
    int rounds = kRounds;
    bool search = true, schedule = true, show = true, player = true;
};

RoundPlan roundPlan() {
    RoundPlan plan;
    if (const int rounds = qEnvironmentVariableIntValue("OSTREL_BENCH_ROUNDS"); rounds >= 10)
        plan.rounds = rounds;
    if (qEnvironmentVariableIsSet("OSTREL_BENCH_ROUND_STEPS")) {
        const QStringList steps = qEnvironmentVariable("OSTREL_BENCH_ROUND_STEPS").split(QLatin1Char(','));
        plan.search = steps.contains(QStringLiteral("search"));
        plan.schedule = steps.contains(QStringLiteral("schedule"));
        plan.show = steps.contains(QStringLiteral("show"));
        plan.player = plan.show && steps.contains(QStringLiteral("player"));
    }
    return plan;
}

/// The item and every item beneath it.
int itemsUnder(const QQuickItem* item) {
    int count = 1;
    for (const QQuickItem* child : item->childItems())
        count += itemsUnder(child);
    return count;
}

/// Home, a search, the schedule, a show, its player and back, a hundred times in this process.
Rounds runRounds(const Paths& paths) {
    const RoundPlan plan = roundPlan();
    InProcessApp app(paths.origin, paths.warmData);
    auto& navigation = app.shell().navigation();
    ostrel::PlaybackEngine& engine = app.shell().context().playback().engine();
    double atTen = -1, atEnd = -1;
    int done = 0, retries = 0;
    QString why;
    // Home is made beneath the splash; links are taken once the splash has gone.
    const bool onHome = app.ok() && app.waitFor([&] {
        return navigation.isReadyToNavigateToRoutes() && navigation.topDestination() == QLatin1String("home");
    });
    // The player is a page over the window, not one of the navigation stack's screens: it is
    // closed as its close button closes it, through its own controller.
    auto playerShown = [&] { return app.find(QStringLiteral("playerPage")) != nullptr; };
    auto closePlayer = [&] {
        if (QQuickItem* page = app.find(QStringLiteral("playerPage")))
            QMetaObject::invokeMethod(page->property("controller").value<QObject*>(), "close");
        return app.waitFor([&] { return !playerShown(); }, 5000);
    };
    // Each round waits for a picture of its own player, not the last round's.
    int starts = 0;
    QObject::connect(&engine, &ostrel::PlaybackEngine::started, &engine, [&] { ++starts; });
    // A tap on a tile that is still settling (moving in, or made again as the clips arrive) can
    // miss, and a viewer taps again.
    auto openPlayer = [&] {
        return app.waitFor(
            [&] {
                return app.tap(QStringLiteral("videoTile_0")) &&
                       app.waitFor([&] { return playerShown(); }, 3000);
            },
            10'000);
    };
    if (onHome) {
        // A step that does not come is noted, and the round starts again from home rather than
        // ending the run.
        auto retry = [&](int round, const char* what) {
            QQuickItem* tile = app.find(QStringLiteral("videoTile_0"));
            std::printf("  (round %d: %s; video tile %s; screen %s; player %s, %s, %llu frames)\n", round,
                        what,
                        !tile ? "not shown"
                        : tile->window()->contentItem()->contains(tile->mapToScene(QPointF(1, 1)))
                            ? "in the window"
                            : "outside the window",
                        qPrintable(navigation.topDestination()), playerShown() ? "shown" : "not shown",
                        engine.isLoaded() ? "loaded" : "not loaded",
                        static_cast<unsigned long long>(engine.framesShown()));
            closePlayer();
            backHome(app);
            why = QStringLiteral("more than ten rounds started again, the last at round %1: %2")
                      .arg(round)
                      .arg(QLatin1String(what));
            return ++retries <= 10;
        };
        for (int round = 1; round <= plan.rounds; ++round) {
            if (const char* missed = searchAndSchedule(app, plan.search, plan.schedule)) {
                if (!retry(round--, missed))
                    break;
                continue;
            }
            if (plan.show) {
                app.shell().links().enqueueOrRoute(QUrl(kShowLink));
                if (!app.waitFor([&] { return app.tap(QStringLiteral("clipsSegment")); }, 10'000)) {
                    if (!retry(round--, "no clips segment to tap"))
                        break;
                    continue;
                }
                if (plan.player) {
                    const int startsBefore = starts;
                    if (!openPlayer()) {
                        if (!retry(round--, "no player opened from the video tile"))
                            break;
                        continue;
                    }
                    // The sandbox makes the stream's media when it is first asked for.
                    if (!app.waitFor(
                            [&] {
                                return playerShown() && starts > startsBefore && engine.framesShown() > 5;
                            },
                            round == 1 ? 180'000 : 30'000)) {
                        if (!retry(round--, "no picture"))
                            break;
                        continue;
                    }
                    if (!closePlayer()) {
                        if (!retry(round--, "the player did not close"))
                            break;
                        continue;
                    }
                }
            }
            backHome(app);
            idle(300);
            done = round;
            if (round % (plan.rounds / 10) == 0) {
                // Read at rest, as memory on home is: what a closed player freed goes back to the
                // system in the moments after it closed.
                idle(1500);
                const double resident = static_cast<double>(ownResidentBytes()) / 1e6;
                const HeapUse heap = ownHeapUse();
                // Screens that never go would show as items left in the scene.
                std::printf("  (round %d: %.1f MB; heap in use %.1f MB, %d arenas; %d items in the scene)\n",
                            round, resident, heap.inUseMB, heap.arenas,
                            itemsUnder(app.window()->contentItem()));
                std::fflush(stdout);
                if (round == plan.rounds / 10)
                    atTen = resident;
            }
        }
        atEnd = static_cast<double>(ownResidentBytes()) / 1e6;
    }
    std::printf("  (%d rounds, %d started again; %.1f MB after the tenth, %.1f MB after the last)\n", done,
                retries, atTen, atEnd);
    if (!app.ok())
        return {kNotMeasured, QStringLiteral("the app did not start")};
    if (!onHome)
        return {kNotMeasured, QStringLiteral("home did not show")};
    if (done < plan.rounds || atTen <= 0)
        return {kNotMeasured,
                why.isEmpty() ? QStringLiteral("%1 of %2 rounds done").arg(done).arg(plan.rounds) : why};
    return {(atEnd - atTen) / atTen * 100.0, {}};
}

constexpr char kRoundsResult[] = "rounds-growth ";

/// A run of the rounds as a child program: its lines go to this one's output, and the last gives
/// its growth, then why it gave none.
int runRoundsChild(const Paths& paths) {
    const Rounds rounds = runRounds(paths);
    std::printf("%s%.4f %s\n", kRoundsResult, rounds.growth, qPrintable(rounds.why));
    std::fflush(stdout);
    return 0;
}

void measureRounds(const Paths& paths) {
    std::vector<double> growths;
    QString why;
    for (int run = 1; run <= kRoundRuns; ++run) {
        std::printf("  (rounds, run %d of %d)\n", run, kRoundRuns);
        std::fflush(stdout);
        const QString answer =
            runChild({QStringLiteral("--rounds-child"), paths.origin, paths.warmData}, kRoundsResult);
        const qsizetype space = answer.indexOf(QLatin1Char(' '));
        const double growth = figureOf(answer.left(space));
        const QString runWhy = answer.isEmpty() ? QStringLiteral("the run ended without a figure")
                                                : answer.mid(space + 1).trimmed();
        std::printf("  (run %d: %.2f %%%s)\n", run, growth,
                    std::isnan(growth) ? qPrintable(QStringLiteral("; ") + runWhy) : "");
        std::fflush(stdout);
        if (std::isnan(growth))
            why += QStringLiteral("; run %1: %2").arg(run).arg(runWhy);
        else
            growths.push_back(growth);
    }
    // A run that could not finish leaves the figure unmeasured.
    const double growth = static_cast<int>(growths.size()) == kRoundRuns ? median(growths) : kNotMeasured;
    QStringList runs;
    for (double g : growths)
        runs << QString::number(g, 'f', 2);
    report({kRoundsRow, growth, 2, "%",
            QStringLiteral("fixed; runs %1%2%3")
                .arg(runs.isEmpty() ? QStringLiteral("none") : runs.join(QStringLiteral(", ")),
                     runsShort(growths, kRoundRuns), why)});
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The app in this process starts as the app does: its threads share the allocator's arenas,
    // and the help pages' web engine starts as in the app.
    ostrel::shareAllocatorArenas();
    ostrel::prepareWebPages();
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--player-child"))
        return runPlayerChild(arguments[2], arguments[3], kShowLink, arguments[4].toDouble());
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--cast-child"))
        return runPlayerChild(arguments[2], arguments[3], kShowLink, -1, arguments[4]);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--idle-child"))
        return runIdleChild(arguments[2], arguments[3], kShowLink);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--sign-in-child"))
        return runSignInChild(arguments[2], arguments[3]);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--rounds-child"))
        return runRoundsChild({arguments[2], arguments[3], {}});
    if (arguments.size() == 2 && arguments[1] == QLatin1String("--scroll-child"))
        return runScrollChild();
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
        measureFrames(kScrollRow, "--scroll-child", kScrollResult, "scroll");
    if (wanted("favorites"))
        measureFrames(kFavoritesRow, "--favorites-child", kFavoritesResult, "favourites",
                      kFavoritesMemoryRow);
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
    const bool allMet =
        std::all_of(g_figures.begin(), g_figures.end(), [](const Figure& f) { return f.met(); });
    return allMet ? 0 : 1;
}
