// The app's speed against its floors, measured in one run under a display (tools/bench.sh starts
// Xvfb): each figure is the median of several runs, and each baseline is measured beside it.
#include "InProcessApp.h"
#include "PlayerRun.h"
#include "Programs.h"
#include "ProviderSignIn.h"

#include "app/LinkIntake.h"
#include "context/AppContext.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "nimbrel/playback/PlaybackService.h"

#include "screens/navigation/NavigationContainer.h"
#include "support/SandboxProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

using namespace bench;

namespace {

constexpr int kLaunchRuns = 7;
constexpr int kIdleRuns = 3;
constexpr int kPlayRuns = 5;
// Processor time while playing varies by a tenth from one run to the next, with the machine's
// other work; the median of more runs, app and bare player alternating, holds steadier.
constexpr int kPlayingRuns = 7;
constexpr int kRounds = 100;
// A reading at rest moves by several megabytes from one round to the next (what the screens made
// again hold at that moment), so a single run's growth varies by a point or two: the figure is
// the median of runs, each a fresh process.
constexpr int kRoundRuns = 3;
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
QString spread(const std::vector<double>& values) {
    if (values.empty())
        return QStringLiteral("none");
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1-%2").arg(*low, 0, 'f', 1).arg(*high, 0, 'f', 1);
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
                std::isnan(figure.value)       ? "NOT MEASURED"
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

/// The shows in the list: its rows' tiles where it lists rows of tiles.
int listedShows(QQuickItem* list) {
    auto* rows = qvariant_cast<QObject*>(list->property("model"));
    auto* tiles = rows ? qvariant_cast<QObject*>(rows->property("source")) : nullptr;
    return (tiles ? tiles : list)->property("count").toInt();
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
            return grid && listedShows(grid) > 40;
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
                        listedShows(grid));
        }
    }
    report({"GUI-thread work per frame, scrolling 5,000 shows (p99)", percentile(perFrame, 0.99), 8, "ms",
            QStringLiteral("fixed; median %1 ms").arg(median(perFrame), 0, 'f', 2)});
}

QStringList playerChild(const Paths& paths, bool seek) {
    return {QStringLiteral("--player-child"), paths.origin, paths.warmData,
            QString::number(seek ? kSeekToStream : -1)};
}

/// The entitled stream the app played last, from the sandbox's journal, with the media token the
/// app was given for it: the bare player plays the same address, authorised before it starts.
QString lastEntitledStream(const ostrel::testing::SandboxProcess& sandbox) {
    const auto& journal = sandbox.journal();
    for (auto entry = journal.rbegin(); entry != journal.rend(); ++entry) {
        const QString path = QString::fromStdString(entry->path);
        const QString token = QString::fromStdString(entry->queryItem("token").value_or(""));
        if (!path.startsWith(QLatin1String("/media/vod/")) || !path.endsWith(QLatin1String("/master.m3u8")) ||
            token.isEmpty() || entry->status != 200)
            continue;
        return QString::fromStdString(sandbox.origin()) + path + QStringLiteral("?token=") +
               QString::fromLatin1(QUrl::toPercentEncoding(token));
    }
    return {};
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

void timePlayback(Program& program, PlayTimes& times) {
    const auto tap = program.waitForMark(QStringLiteral("tap"), 60'000);
    const auto first = program.waitForMark(QStringLiteral("first-video-frame"), 60'000);
    if (tap && first)
        times.start.push_back(msBetween(*tap, *first));
    const auto seek = program.waitForMark(QStringLiteral("seek"), 20'000);
    const auto drawn = program.waitForMark(QStringLiteral("seek-drawn"), 20'000);
    if (seek && drawn)
        times.seek.push_back(msBetween(*seek, *drawn));
}

/// Processor share of one core over ten seconds of playing, two seconds after the first frame.
std::optional<double> playingShare(Program& program) {
    if (!program.waitForMark(QStringLiteral("first-video-frame"), 60'000))
        return std::nullopt;
    idle(2000);
    const double before = program.processorSeconds();
    idle(10'000);
    return (program.processorSeconds() - before) / 10.0 * 100.0;
}

/// Tap to first frame, a seek and processor time while playing, against the bare player.
void measurePlayback(const Paths& paths, const ostrel::testing::SandboxProcess& sandbox) {
    if (!signIn(paths)) {
        std::printf("  (the provider sign-in did not finish)\n");
        report({"tap to first video frame", kNotMeasured, 0, "ms", QStringLiteral("1.2 x bare playbin3")});
        return;
    }
    {
        // Makes the sandbox's media and warms the app's caches; not timed.
        Program warm(binary("bench_app"), playerChild(paths, false), paths.marks);
        warm.waitForMark(QStringLiteral("first-video-frame"), 180'000);
    }
    if (lastEntitledStream(sandbox).isEmpty()) {
        std::printf("  (no entitled stream was played: the player did not start)\n");
        report({"tap to first video frame", kNotMeasured, 0, "ms", QStringLiteral("1.2 x bare playbin3")});
        return;
    }
    PlayTimes bare, app;
    for (int i = 0; i < kPlayRuns; ++i) {
        {
            // The address the app played last, its token fresh (a media token lasts two hours).
            Program player(binary("bench_bare_player"),
                           {lastEntitledStream(sandbox), QString::number(kSeekToStream)}, paths.marks);
            timePlayback(player, bare);
        }
        Program child(binary("bench_app"), playerChild(paths, true), paths.marks);
        timePlayback(child, app);
    }
    const double bareStart = median(bare.start), bareSeek = median(bare.seek);
    report({"tap to first video frame", median(app.start), 1.2 * bareStart, "ms",
            QStringLiteral("1.2 x bare playbin3, %1 ms").arg(bareStart, 0, 'f', 1)});
    report({"a seek", median(app.seek), 1.2 * bareSeek, "ms",
            QStringLiteral("1.2 x bare playbin3, %1 ms").arg(bareSeek, 0, 'f', 1)});
    std::vector<double> bareShares, appShares;
    for (int i = 0; i < kPlayingRuns; ++i) {
        {
            Program player(binary("bench_bare_player"), {lastEntitledStream(sandbox)}, paths.marks);
            if (auto share = playingShare(player))
                bareShares.push_back(*share);
        }
        Program child(binary("bench_app"), playerChild(paths, false), paths.marks);
        if (auto share = playingShare(child))
            appShares.push_back(*share);
    }
    const double bareShare = median(bareShares);
    report({"processor time while playing", median(appShares), 1.15 * bareShare, "%",
            QStringLiteral("1.15 x bare player, %1% of a core; runs: app %2, bare %3")
                .arg(bareShare, 0, 'f', 1)
                .arg(spread(appShares), spread(bareShares))});
}

/// Home, a show, its player and back, a hundred times in this process: memory after the last
/// round against the tenth, in per cent (not measured when a run could not finish).
double runRounds(const Paths& paths) {
    InProcessApp app(paths.origin, paths.warmData);
    auto& navigation = app.shell().navigation();
    ostrel::PlaybackEngine& engine = app.shell().context().playback().engine();
    double atTen = -1, atEnd = -1;
    int done = 0, retries = 0;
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
    auto backHome = [&] {
        while (navigation.depth() > 1)
            navigation.backButtonTapped();
        app.shell().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://home")));
        app.waitFor([&] { return navigation.topDestination() == QLatin1String("home"); }, 5000);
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
            backHome();
            return ++retries <= 10;
        };
        for (int round = 1; round <= kRounds; ++round) {
            app.shell().links().enqueueOrRoute(QUrl(kShowLink));
            if (!app.waitFor([&] { return app.tap(QStringLiteral("clipsSegment")); }, 10'000)) {
                if (!retry(round--, "no clips segment to tap"))
                    break;
                continue;
            }
            const int startsBefore = starts;
            if (!openPlayer()) {
                if (!retry(round--, "no player opened from the video tile"))
                    break;
                continue;
            }
            // The sandbox makes the stream's media when it is first asked for.
            if (!app.waitFor(
                    [&] { return playerShown() && starts > startsBefore && engine.framesShown() > 5; },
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
            backHome();
            idle(300);
            done = round;
            if (round % 10 == 0) {
                // Read at rest, as memory on home is: what a closed player freed goes back to the
                // system in the moments after it closed.
                idle(1500);
                const double resident = static_cast<double>(ownResidentBytes()) / 1e6;
                const HeapUse heap = ownHeapUse();
                std::printf("  (round %d: %.1f MB; heap in use %.1f MB, %d arenas)\n", round, resident,
                            heap.inUseMB, heap.arenas);
                std::fflush(stdout);
                if (round == 10)
                    atTen = resident;
            }
        }
        atEnd = static_cast<double>(ownResidentBytes()) / 1e6;
    }
    std::printf("  (%d rounds, %d started again; %.1f MB after the tenth, %.1f MB after the last)\n", done,
                retries, atTen, atEnd);
    return done == kRounds && atTen > 0 ? (atEnd - atTen) / atTen * 100.0 : kNotMeasured;
}

constexpr char kRoundsResult[] = "rounds-growth ";

/// A run of the rounds as a child program: its lines go to this one's output, and the last gives
/// its growth.
int runRoundsChild(const Paths& paths) {
    std::printf("%s%.4f\n", kRoundsResult, runRounds(paths));
    std::fflush(stdout);
    return 0;
}

void measureRounds(const Paths& paths) {
    std::vector<double> growths;
    for (int run = 1; run <= kRoundRuns; ++run) {
        std::printf("  (rounds, run %d of %d)\n", run, kRoundRuns);
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(binary("bench_app"), {QStringLiteral("--rounds-child"), paths.origin, paths.warmData});
        child.waitForFinished(-1);
        double growth = kNotMeasured;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith(kRoundsResult))
                growth = line.mid(static_cast<int>(std::strlen(kRoundsResult))).toDouble();
            else if (line.startsWith("  ("))
                std::printf("%s\n", line.constData());
        }
        std::printf("  (run %d: %.2f %%)\n", run, growth);
        std::fflush(stdout);
        if (!std::isnan(growth))
            growths.push_back(growth);
    }
    // A run that could not finish leaves the figure unmeasured.
    const double growth = static_cast<int>(growths.size()) == kRoundRuns ? median(growths) : kNotMeasured;
    QStringList runs;
    for (double g : growths)
        runs << QString::number(g, 'f', 2);
    report({"memory growth over 100 rounds, after the tenth", growth, 5, "%",
            QStringLiteral("fixed; runs %1").arg(runs.join(QStringLiteral(", ")))});
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--player-child"))
        return runPlayerChild(arguments[2], arguments[3], kShowLink, arguments[4].toDouble());
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--sign-in-child"))
        return runSignInChild(arguments[2], arguments[3]);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--rounds-child"))
        return runRoundsChild({arguments[2], arguments[3], {}});
    const QStringList only = arguments.mid(1);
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
    if (wanted("play"))
        measurePlayback(paths, sandbox);
    if (wanted("rounds"))
        measureRounds(paths);
    const bool allMet = std::all_of(g_figures.begin(), g_figures.end(), [](const Figure& f) {
        return f.value <= f.limit;
    }); // false when not measured
    return allMet ? 0 : 1;
}
