// The app's speed against its floors, measured in one run under a display (tools/bench.sh starts
// Xvfb): each figure is the median of several runs, and each baseline is measured beside it.
#include "InProcessApp.h"
#include "Programs.h"

#include "screens/navigation/NavigationContainer.h"
#include "support/SandboxProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace bench;

namespace {

constexpr int kLaunchRuns = 7;
constexpr int kIdleRuns = 3;
const QString kShowLink = QStringLiteral("ostreltve://shows/harbour-lights");

double median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<size_t>(share * static_cast<double>(values.size())))];
}

double msBetween(qint64 from, qint64 to) {
    return static_cast<double>(to - from) / 1e6;
}

QString binary(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

/// One line of the table: what was measured, its value, and the floor it is held to.
struct Figure {
    const char* what;
    double value;
    double limit;
    const char* unit;
    QString floor;
};

std::vector<Figure> g_figures;

void report(Figure figure) {
    std::printf("  %-58s %9.2f %-4s at most %9.2f  (%s)  %s\n", figure.what, figure.value, figure.unit,
                figure.limit, qPrintable(figure.floor),
                figure.value < 0               ? "NOT MEASURED"
                : figure.value <= figure.limit ? "ok"
                                               : "MISSES");
    std::fflush(stdout);
    g_figures.push_back(std::move(figure));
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

/// Launch, splash to home, and memory on home, each against the empty window.
void measureLaunch(const Paths& paths) {
    // Two launches fill the caches: the store, the response cache and the pictures on disk.
    for (int i = 0; i < 2; ++i) {
        Program app(binary("ostrel"), appArguments(paths), paths.marks);
        app.waitForMark(QStringLiteral("home-drawn"), 60'000);
        idle(3000);
    }
    std::vector<double> emptyLaunch, appLaunch, home, emptyMemory, appMemory;
    for (int i = 0; i < kLaunchRuns; ++i) {
        {
            Program empty(binary("bench_empty_window"), {}, paths.marks);
            if (auto at = empty.waitForMark(QStringLiteral("first-frame")))
                emptyLaunch.push_back(msBetween(empty.startedAt(), *at));
            idle(1500);
            emptyMemory.push_back(static_cast<double>(empty.residentBytes()) / 1e6);
        }
        Program app(binary("ostrel"), appArguments(paths), paths.marks);
        if (auto at = app.waitForMark(QStringLiteral("first-frame")))
            appLaunch.push_back(msBetween(app.startedAt(), *at));
        const auto splash = app.waitForMark(QStringLiteral("splash-ended"));
        const auto drawn = app.waitForMark(QStringLiteral("home-drawn"));
        if (splash && drawn)
            home.push_back(msBetween(*splash, *drawn));
        idle(1500);
        appMemory.push_back(static_cast<double>(app.residentBytes()) / 1e6);
    }
    const double empty = median(emptyLaunch);
    report({"launch to first drawn frame", median(appLaunch), 1.5 * empty, "ms",
            QStringLiteral("1.5 x empty window, %1 ms").arg(empty, 0, 'f', 1)});
    report({"end of the splash to home drawn with its pictures (warm)", median(home), 100, "ms",
            QStringLiteral("fixed")});
    const double emptyMb = median(emptyMemory);
    report({"memory on home, over the empty window", median(appMemory) - emptyMb, 120, "MB",
            QStringLiteral("empty window %1 MB, app %2 MB")
                .arg(emptyMb, 0, 'f', 1)
                .arg(median(appMemory), 0, 'f', 1)});
}

/// The app left on a show page: its processor use over ten seconds, once the page has settled.
void measureIdleShowPage(const Paths& paths) {
    std::vector<double> shares;
    for (int i = 0; i < kIdleRuns; ++i) {
        Program app(binary("ostrel"), appArguments(paths, kShowLink), paths.marks);
        if (!app.waitForMark(QStringLiteral("splash-ended")))
            continue;
        idle(6000);
        const double before = app.processorSeconds();
        idle(10'000);
        shares.push_back((app.processorSeconds() - before) / 10.0 * 100.0);
    }
    report(
        {"processor use, idle on a show page", median(shares), 1, "%", QStringLiteral("of one core, fixed")});
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

/// The largest visible flickable in the window: the list being scrolled.
QQuickItem* largestFlickable(QQuickItem* item, QQuickItem* best = nullptr) {
    if (!item->isVisible())
        return best;
    if (item->inherits("QQuickFlickable") &&
        (!best || item->property("contentHeight").toDouble() > best->property("contentHeight").toDouble()))
        best = item;
    for (QQuickItem* child : item->childItems())
        best = largestFlickable(child, best);
    return best;
}

/// The list of all shows of a 5,000-show catalogue scrolled at a steady fast flick: the GUI
/// thread's processor time in each frame, taken where each frame's animations advance.
void measureScroll() {
    ostrel::testing::SandboxProcess sandbox(5000);
    QTemporaryDir data;
    std::vector<double> perFrame;
    {
        InProcessApp app(QString::fromStdString(sandbox.origin()), data.path(),
                         QStringLiteral("ostreltve://shows-all"));
        QQuickItem* grid = nullptr;
        const bool ready = app.ok() && app.waitFor([&] {
            grid = app.find(QStringLiteral("showsGrid"));
            return grid && grid->property("count").toInt() > 40;
        });
        if (ready) {
            idle(1000);
            const double step = 90; // points a frame: a quick flick at sixty frames a second
            double last = threadSeconds();
            int frames = 0;
            bool done = false;
            QObject::connect(app.window(), &QQuickWindow::afterAnimating, grid, [&] {
                const double now = threadSeconds();
                if (frames++ > 0)
                    perFrame.push_back((now - last) * 1000.0);
                last = now;
                const double y = grid->property("contentY").toDouble();
                const double end = grid->property("contentHeight").toDouble() - grid->height();
                if (frames > 2000 || y >= end) {
                    done = true;
                    return;
                }
                grid->setProperty("contentY", std::min(end, y + step));
            });
            app.window()->update();
            app.waitFor([&] { return done; }, 120'000);
            std::printf("  (scrolled %d frames to %.0f of %.0f points, %d shows)\n", frames,
                        grid->property("contentY").toDouble(), grid->property("contentHeight").toDouble(),
                        grid->property("count").toInt());
        }
    }
    report({"GUI-thread work per frame, scrolling 5,000 shows (p99)", percentile(perFrame, 0.99), 8, "ms",
            QStringLiteral("fixed; median %1 ms").arg(median(perFrame), 0, 'f', 2)});
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication application(argc, argv);
    const QStringList only = QCoreApplication::arguments().mid(1);
    auto wanted = [&](const char* name) { return only.isEmpty() || only.contains(QLatin1String(name)); };

    ostrel::testing::SandboxProcess sandbox;
    if (!sandbox.ok()) {
        std::fprintf(stderr, "bench: the sandbox did not start\n");
        return 1;
    }
    QTemporaryDir scratch;
    const Paths paths{QString::fromStdString(sandbox.origin()), scratch.filePath(QStringLiteral("app")),
                      scratch.filePath(QStringLiteral("marks"))};
    std::printf("The app against its floors (median of runs; baselines measured in this run)\n");
    if (wanted("launch"))
        measureLaunch(paths);
    if (wanted("idle"))
        measureIdleShowPage(paths);
    if (wanted("scroll"))
        measureScroll();
    const bool allMet = std::all_of(g_figures.begin(), g_figures.end(),
                                    [](const Figure& f) { return f.value >= 0 && f.value <= f.limit; });
    return allMet ? 0 : 1;
}
