// Each keystroke of a few words typed into the search screen, against the sandbox's index of 5,000
// shows over loopback: the answer within 50 ms of the keystroke (request, index and decoding), and
// the tiles on screen within 100 ms of the answer (the list model, the page's bindings, the frame
// that shows them). Medians of every keystroke, each text typed three times.

#include "api/ServiceManagers.h"
#include "screens/search/SearchController.h"
#include "screens/search/SearchViewModel.h"
#include "support/Floors.h"
#include "support/SandboxProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

Q_IMPORT_QML_PLUGIN(Ostrel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Ostrel_SearchPlugin)

namespace {

// Works on a copy, since sorting reorders the values. An even count takes the upper of the two
// middle values: 1, 2, 3, 4 gives index 2, so 3. No values give NaN rather than a 0 that would
// pass for a fast result.
double median(std::vector<double> values) {
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Runs the event loop until `done` or the time is up.
bool waitFor(const std::function<bool()>& done, int msecs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < msecs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more, so a condition met during the last pass of events still counts when the
    // time is up.
    return done();
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before any window renders. The basic loop renders on the GUI thread, so the
    // frame handler below shares plain variables with the typing loop without locks.
    qputenv("QSG_RENDER_LOOP", "basic");
    // Without a display the frames are drawn offscreen; the figure is the GUI thread's work either way.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ostrel::testing::SandboxProcess sandbox(5000);
    bench::Floors floors;
    if (!sandbox.ok()) {
        std::printf("the sandbox did not start\n");
        floors.atMost("search answer after a keystroke, 5,000 shows (median, ms):",
                      std::numeric_limits<double>::quiet_NaN(), 50);
        return 1;
    }
    using namespace ostrel;
    RemoteServicesManager remote(
        {std::nullopt, "bench", "sid"}, {sandbox.url("/api/v4.0.0/"), 300, QString()}, {},
        {QUrl(QString::fromStdString(sandbox.url("/search/"))), QStringLiteral("SANDBOXSEARCH"),
         QStringLiteral("sandbox-ostrel-search-key"), QStringLiteral("ostrel_shows_dev")});
    const QUrl images(QString::fromStdString(sandbox.url("/images/")));
    LocalServicesManager local(remote, [images] { return images; });
    SearchSources sources;
    sources.search = [&local](const PageServiceRequest& request, const std::string& text,
                              Completion<ShowSearchPage> done) {
        local.searchService().search(request, text, done);
    };
    SearchViewModel model(sources);
    SearchController controller(model, SearchActions{});

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(390, 844);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Ostrel/Search/SearchPage.qml")));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(&controller)}}));
    auto* page = qobject_cast<QQuickItem*>(root.get());
    if (!page) {
        std::printf("the page did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    // This sets the visual parent only; `root` still owns the page and, declared after the window,
    // is destroyed before it.
    page->setParentItem(window.contentItem());
    page->setSize(window.size());
    window.show();
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [] {});
    waitFor([&] { return window.isExposed(); });

    QElapsedTimer clock;
    clock.start();
    // All three are nanoseconds on the same clock, so they can be subtracted from each other; -1
    // means that the event has not happened for the current keystroke.
    qint64 sent = 0, answered = -1, swapped = -1;
    bool awaitingFrame = false;
    QObject::connect(&model, &SearchViewModel::didFinishLoadingResults, [&] {
        answered = clock.nsecsElapsed();
        awaitingFrame = true;
    });
    // The frame after the answer's bindings ran is the one that shows its tiles.
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        // Only the first frame after an answer is timed. The check on `answered` covers an answer
        // that came after its wait had ended: its flag may still be up when the next keystroke
        // resets the times, and a frame drawn then must not count.
        if (awaitingFrame && answered >= 0) {
            swapped = clock.nsecsElapsed();
            awaitingFrame = false;
        }
    });

    std::vector<double> answers, onScreen;
    // Typed letter by letter these make 7, 8, 9, 6 and 13 keystrokes, 43 a round and 129 in all.
    // One has a letter missing and two contain a space.
    const QStringList words{QStringLiteral("harbour"), QStringLiteral("midnight"),
                            QStringLiteral("the quiet"), QStringLiteral("skylne"),
                            QStringLiteral("desert patrol")};
    for (int round = 0; round < 3; ++round) {
        for (const QString& word : words) {
            for (int length = 1; length <= word.size(); ++length) {
                // Reset before the text is handed over, so that an answer delivered within the
                // call itself is not wiped out.
                answered = swapped = -1;
                sent = clock.nsecsElapsed();
                controller.textEdited(word.left(length));
                if (!waitFor([&] { return swapped >= 0; })) {
                    std::printf("no answer for \"%s\"\n", qPrintable(word.left(length)));
                    // A keystroke without a frame in five seconds fails the run and is left out of
                    // both lists, which therefore stay the same length.
                    floors.fail();
                    continue;
                }
                // Nanoseconds to milliseconds: 12,500,000 becomes 12.5.
                answers.push_back((answered - sent) / 1e6);
                onScreen.push_back((swapped - answered) / 1e6);
            }
            controller.clear();
            // The condition is never true, so this runs events for the full 50 ms and lets the
            // cleared search settle before the next word.
            waitFor([] { return false; }, 50);
        }
    }
    std::printf("%zu keystrokes; answers %.2f to %.2f ms, on screen %.2f to %.2f ms\n", answers.size(),
                answers.empty() ? 0 : *std::min_element(answers.begin(), answers.end()),
                answers.empty() ? 0 : *std::max_element(answers.begin(), answers.end()),
                onScreen.empty() ? 0 : *std::min_element(onScreen.begin(), onScreen.end()),
                onScreen.empty() ? 0 : *std::max_element(onScreen.begin(), onScreen.end()));
    floors.atMost("search answer after a keystroke, 5,000 shows (median, ms):", median(answers), 50);
    floors.atMost("search results on screen after the answer (median, ms):", median(onScreen), 100);
    return floors.met() ? 0 : 1;
}
