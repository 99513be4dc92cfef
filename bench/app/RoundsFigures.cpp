// A hundred rounds through the app in one process, and the memory they leave behind.
#include "Scenarios.h"

#include "Figures.h"
#include "InProcessApp.h"
#include "Programs.h"

#include "app/LinkIntake.h"
#include "context/AppContext.h"
#include "nimbrel/playback/PlaybackEngine.h"
#include "nimbrel/playback/PlaybackService.h"
#include "screens/navigation/NavigationContainer.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <vector>

namespace bench {

namespace {

constexpr int kRounds = 100;
// A reading at rest moves by several megabytes from one round to the next (what the screens made
// again hold at that moment), so a single run's growth varies by a point or two: the figure is
// the median of runs, each a fresh process.
constexpr int kRoundRuns = 3;

/// One run of the rounds: memory after the last round against the tenth, in per cent, or not a
/// number and why the run could not finish.
struct Rounds {
    double growth = kNotMeasured;
    QString why;
};

/// Back to home from wherever the round stands: the stack popped, then home's own link.
bool backHome(InProcessApp& app) {
    auto& navigation = app.shell().navigation();
    while (navigation.depth() > 1)
        navigation.backButtonTapped();
    app.shell().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://home")));
    return app.waitFor([&] { return navigation.topDestination() == QLatin1String("home"); }, 5000);
}

/// A round's first steps from home: a search typed until its results show, back, then the
/// schedule until its listings show, back. Null when both came, else the step that did not.
const char* searchAndSchedule(InProcessApp& app, bool search, bool schedule) {
    if (search) {
        app.shell().links().enqueueOrRoute(QUrl(QStringLiteral("ostreltve://search")));
        QQuickItem* field = nullptr;
        if (!app.waitFor(
                [&] { return (field = app.find(QStringLiteral("searchField"))) && field->hasActiveFocus(); },
                10'000))
            return "no search field to type in";
        // The screen comes back with the last round's words: cleared as the viewer clears them.
        if (app.find(QStringLiteral("searchClear"))) {
            const bool tapped = app.tap(QStringLiteral("searchClear"));
            if (!(tapped &&
                  app.waitFor(
                      [&] { return field->property("text").toString().isEmpty() && field->hasActiveFocus(); },
                      5000))) {
                QQuickItem* focus = app.window()->activeFocusItem();
                // What the field and the window's focus stood at says whose fault it was.
                std::printf("  (the clear button %s; the field holds \"%s\", %s; the focus on %s \"%s\")\n",
                            tapped ? "tapped" : "out of reach",
                            qPrintable(field->property("text").toString()),
                            field->hasActiveFocus() ? "focused" : "not focused",
                            focus ? focus->metaObject()->className() : "nothing",
                            focus ? qPrintable(focus->objectName()) : "");
                return "the search field did not clear";
            }
        }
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

} // namespace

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

} // namespace bench
